// The roster's stored unlocks, selection and video counts.
#include "game/characters/CharacterRoster.h"

#include "game/services/AdsManger.h"
#include "game/state/GameKeys.h"
#include "platform/core/Component.h"
#include "platform/store/SaveStore.h"

namespace lh {

namespace {
// Keeps the roster's progress in the save store and holds nothing in memory itself. Per-character
// values use a key with the index appended, so character 3 has its own unlock flag and its own
// video count, while the selection and the cash are single values. A video passes through
// AskForVideo, which notes the request in the caller's pending and videoFor, then through
// VideoEarned, which clears pending and lets CountVideo count down towards Select.
std::string Keyed(std::string_view key, int index) {
    return std::string(key) + std::to_string(index);
}
}  // namespace

int CharacterRoster::StoredSelection(const SaveStore* store, int size, std::string& error) {
    const int stored = store != nullptr ? store->GetInt(GameKeys::Key_PlayerSelectedUnlocked, 0) : 0;
    // With 6 characters a stored 5 is returned and a stored 6 is refused. A size of 0 refuses
    // every index, so the caller gets 0 together with an error.
    if (stored >= 0 && stored < size) return stored;
    // A save from a longer roster, or an edited one, must not index past the models.
    error = "character roster: stored character " + std::to_string(stored) + " is outside the roster of " +
            std::to_string(size) + "; using character 0";
    return 0;
}

bool CharacterRoster::IsUnlocked(const SaveStore* store, int index) {
    if (index == 0) return true;
    return store != nullptr && store->GetInt(Keyed(GameKeys::Key_PlayerUnlocked, index), 0) != 0;
}

const char* CharacterRoster::PriceText(const SaveStore* store, int index) {
    return IsUnlocked(store, index) ? kSelectText : kPriceText;
}

void CharacterRoster::Select(SaveStore* store, int index) {
    if (store == nullptr) return;
    store->SetInt(Keyed(GameKeys::Key_PlayerUnlocked, index), 1);
    store->SetInt(GameKeys::Key_PlayerSelectedUnlocked, index);
}

int CharacterRoster::VideosNeeded(const SaveStore* store, int index) {
    return store != nullptr ? store->GetInt(Keyed(GameKeys::Key_PlayerUnlockedVideo, index), kVideos)
                            : kVideos;
}

bool CharacterRoster::CountVideo(SaveStore* store, int index) {
    if (store == nullptr) return false;
    // Starting from 4, successive videos leave 3, 2, 1 and 0, and the fourth one selects the
    // character.
    const int left = VideosNeeded(store, index) - 1;
    if (left <= 0) Select(store, index);
    store->SetInt(Keyed(GameKeys::Key_PlayerUnlockedVideo, index), left);
    return left <= 0;
}

void CharacterRoster::AskForVideo(const Component& screen, const SaveStore* store, int index, bool& pending,
                                  int& videoFor, AdCallback onEarned) {
    if (IsUnlocked(store, index) || VideosNeeded(store, index) <= 0) return;
    screen.LogInfo("Playe Not unlocked");
    AdsManger* ads = AdsManger::instance.Get();
    if (ads == nullptr) return;
    // videoFor and the new onEarned are left alone here, so browsing to another character and
    // pressing again does not move the waiting video to it.
    if (pending) {
        ads->ShowReward();
        return;
    }
    pending = true;
    videoFor = index;
    ads->ShowReward(std::move(onEarned));
}

bool CharacterRoster::VideoEarned(SaveStore* store, bool& pending, int videoFor) {
    pending = false;
    return CountVideo(store, videoFor);
}

int CharacterRoster::StoredCash(const SaveStore* store) {
    return store != nullptr ? store->GetInt(GameKeys::Key_Cash, 0) : 0;
}

}  // namespace lh
