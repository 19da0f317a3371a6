// The cafe's walls, paint, name and the comments customers make about it.
#include "game/cafe/InternetCafeManager.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "game/cafe/AllCafeProps.h"
#include "game/cafe/ReviewsCenter.h"
#include "game/cafe/UsersReviews.h"
#include "game/progress/TaskManager.h"
#include "game/state/GameKeys.h"
#include "platform/core/Random.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/nav/NavigationService.h"
#include "platform/scene/GameServices.h"
#include "platform/scene/Materials.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Text3D.h"

namespace lh {

// Keeps the cafe's look and its list of shortcomings in step with the save, and turns those
// shortcomings into customer comments. Start restores walls, paint, sign and the lack flags from
// the store; later purchases change the store and the scene or flags together. GetRandomBadComent
// draws a subject, tests it against the flags and leaves the outcome in `_itemtoComentAbout`, from
// which GetComentNow picks a text and passes it with its verdict to the ReviewsCenter.
// CheckForItems has to run before the first draw, because the flags begin as false, which reads as
// a cafe that lacks nothing.
LH_DEFINE_COMPONENT(InternetCafeManager)

namespace {
constexpr const char* kDefaultName = "Quorvane";
// Reward tasks of the first, second and third enlargement.
constexpr std::array<int, 3> kWallTasks = {11, 12, 13};
// The comment texts come in blocks of this many per subject.
constexpr int kBlock = 5;

std::string Key(std::string_view a, std::string_view b) {
    std::string key(a);
    key += b;
    return key;
}

// The first comment index of a subject's block; -1 for subjects without texts.
int BlockStart(CafeItems subject) {
    // The text list has to follow this order: praise at 0 to 4, then one block per kind. Flowers
    // start at 20 and so use 20 to 24, and the last block, for paintings, ends at 29, so the list
    // needs 30 entries for every draw to find a text.
    switch (subject) {
        case CafeItems::Null:
            return 0;
        case CafeItems::AC:
            return 5;
        case CafeItems::HangingLights:
            return 10;
        case CafeItems::NeonLight:
            return 15;
        case CafeItems::Flowers:
            return 20;
        case CafeItems::Painting:
            return 25;
        case CafeItems::Size:
        case CafeItems::WallPaint:
            break;
    }
    return -1;
}
}  // namespace

void InternetCafeManager::Describe(TypeBuilder<InternetCafeManager>& t) {
    t.Field("_wall1", &InternetCafeManager::_wall1)
        .Field("_wall2", &InternetCafeManager::_wall2)
        .Field("_wall3", &InternetCafeManager::_wall3)
        .Field("_wallMain", &InternetCafeManager::_wallMain)
        .Field("_dirtyWallTex", &InternetCafeManager::_dirtyWallTex)
        .Field("_wallTex", &InternetCafeManager::_wallTex)
        .Field("_cafeName", &InternetCafeManager::_cafeName)
        .State("_itemtoComentAbout", &InternetCafeManager::_itemtoComentAbout)
        .Field("_coments", &InternetCafeManager::_coments)
        .State("light", &InternetCafeManager::light)
        .State("ac", &InternetCafeManager::ac)
        .State("neonlight", &InternetCafeManager::neonlight)
        .State("painting", &InternetCafeManager::painting)
        .State("flowers", &InternetCafeManager::flowers)
        .State("size", &InternetCafeManager::size)
        .Method("onPurchaseIsMade", &InternetCafeManager::onPurchaseIsMade)
        .Method("UpdateWallLevel", &InternetCafeManager::UpdateWallLevel)
        .Method("setWallTexture", &InternetCafeManager::setWallTexture)
        .Method("setCafeName", &InternetCafeManager::setCafeName)
        .Method("GetRandomBadComent", &InternetCafeManager::GetRandomBadComent);
}

void InternetCafeManager::Start() {
    DisableWalls();
    const SaveStore* store = GameServices::StoreOf(*this);
    // -1 stands for no paint chosen, both when the key was never written and when there is no
    // store; CheckDefualtStatus turns it into the dirty walls.
    const int status = store != nullptr ? store->GetInt(GameKeys::Key_TextureStatus, -1) : -1;
    LogInfo("Wall Texture is " + std::to_string(status));
    CheckDefualtStatus(status);
    CheckCafeName();
    CheckForItems();
}

void InternetCafeManager::DisableWalls() {
    const SaveStore* store = GameServices::StoreOf(*this);
    if (store == nullptr) return;
    // The index k ties three things together: the wall, the saved enlargement entry and the reward
    // task. For k = 1 that is `_wall2`, entry 1 of kind `Size` and task 12, so the three lists
    // must keep the same order.
    const std::array<const Ref<SceneObject>*, 3> walls = {&_wall1, &_wall2, &_wall3};
    bool opened = false;
    for (std::size_t k = 0; k < walls.size(); ++k) {
        // Only a stored 1 counts as bought; the default of -1 covers an entry that was never
        // saved.
        if (store->GetInt(AllCafeProps::PropKey(CafeItems::Size, static_cast<int>(k)), -1) != 1) continue;
        // A wall that is already hidden does not set `opened`, so calling this again after one
        // more purchase rebuilds the navigation only for a wall that really disappears now.
        if (SceneObject* wall = walls[k]->Get(); wall != nullptr && wall->ActiveSelf()) {
            wall->SetActive(false);
            opened = true;
        }
        // This stands outside the wall check, so the task is reported on every pass for each
        // bought enlargement, also when its wall was hidden earlier or is not set in the scene.
        if (TaskManager* tasks = TaskManager::i.Get()) tasks->TaskIsComplete(kWallTasks[k]);
    }
    // Walls are obstacles of the navigation mesh: without a rebuild no one would walk through the gap.
    if (opened) {
        if (auto* nav = GetWorld().GetService<NavigationService>()) nav->Rebuild(GetWorld());
    }
}

void InternetCafeManager::UpdateWallLevel() {
    DisableWalls();
}

void InternetCafeManager::CheckDefualtStatus(int status) {
    if (status == -1) return ShowWallTexture(_dirtyWallTex);
    // The list of paints comes from the scene while the index comes from the save, so the two can
    // disagree. With 4 paints, 0 to 3 are accepted and 4 falls back to the dirty texture; the
    // saved value itself is left as it was.
    if (status < 0 || status >= static_cast<int>(_wallTex.size())) {
        LogError("stored \"" + std::string(GameKeys::Key_TextureStatus) + "\" = " + std::to_string(status) +
                 " names no wall paint (there are " + std::to_string(_wallTex.size()) +
                 "); the walls stay dirty");
        return ShowWallTexture(_dirtyWallTex);
    }
    ShowWallTexture(_wallTex[static_cast<std::size_t>(status)]);
}

void InternetCafeManager::setWallTexture(int index) {
    // An unknown index leaves both the shown paint and the saved choice untouched, unlike a bad
    // saved index at start, which shows the dirty walls.
    if (index < 0 || index >= static_cast<int>(_wallTex.size())) {
        LogError("wall paint " + std::to_string(index) + " does not exist (there are " +
                 std::to_string(_wallTex.size()) + ")");
        return;
    }
    ShowWallTexture(_wallTex[static_cast<std::size_t>(index)]);
    if (SaveStore* store = GameServices::StoreOf(*this)) store->SetInt(GameKeys::Key_TextureStatus, index);
}

// The paint is set on the material named by `_wallMain`, not on single wall objects. Without a
// Materials service nothing happens and nothing is logged; an error is logged only when the
// service refuses the name.
void InternetCafeManager::ShowWallTexture(const std::string& texture) {
    Materials* materials = Materials::Of(GetWorld());
    if (materials != nullptr && !materials->SetMainTexture(_wallMain, texture))
        LogError("no material " + _wallMain + " for the cafe's walls");
}

void InternetCafeManager::CheckCafeName() {
    const SaveStore* store = GameServices::StoreOf(*this);
    std::string name =
        store != nullptr ? store->GetString(GameKeys::Key_CafeName, kDefaultName) : kDefaultName;
    if (Text3D* sign = _cafeName.Get()) sign->SetText(std::move(name));
}

void InternetCafeManager::setCafeName(std::string name) {
    // Saving comes first because CheckCafeName reads the name back from the store to fill the
    // sign.
    if (SaveStore* store = GameServices::StoreOf(*this)) store->SetString(GameKeys::Key_CafeName, name);
    CheckCafeName();
}

void InternetCafeManager::CheckForItems() {
    const SaveStore* store = GameServices::StoreOf(*this);
    // A kind is lacking when its key is absent or 0. Without a store everything counts as lacking.
    const auto lacking = [store](std::string_view key) {
        return store == nullptr || store->GetInt(key, 0) == 0;
    };
    size = lacking(GameKeys::Key_WallLevel);
    ac = lacking(Key(GameKeys::Key_CafeItem, CafeItemName(CafeItems::AC)));
    light = lacking(Key(GameKeys::Key_CafeItem, CafeItemName(CafeItems::HangingLights)));
    neonlight = lacking(Key(GameKeys::Key_CafeItem, CafeItemName(CafeItems::NeonLight)));
    flowers = lacking(Key(GameKeys::Key_CafeItem, CafeItemName(CafeItems::Flowers)));
    painting = lacking(Key(GameKeys::Key_CafeItem, CafeItemName(CafeItems::Painting)));
}

void InternetCafeManager::onPurchaseIsMade(CafeItems _type) {
    SaveStore* store = GameServices::StoreOf(*this);
    // Saves under the same key that CheckForItems reads at the next start, and clears the flag at
    // once so that comments drawn in this session already respect the purchase. The flag is
    // cleared even without a store.
    const auto mark = [&](bool& flag) {
        if (store != nullptr) store->SetInt(Key(GameKeys::Key_CafeItem, CafeItemName(_type)), 1);
        flag = false;
    };
    switch (_type) {
        case CafeItems::AC:
            return mark(ac);
        case CafeItems::Painting:
            return mark(painting);
        case CafeItems::Flowers:
            return mark(flowers);
        case CafeItems::NeonLight:
            return mark(neonlight);
        case CafeItems::HangingLights:
            return mark(light);
        case CafeItems::Size:
            // Enlargements have a key of their own, which only records that at least one was
            // bought; which walls are gone is read from the separate entries in DisableWalls.
            if (store != nullptr) store->SetInt(GameKeys::Key_WallLevel, 1);
            size = false;
            return;
        case CafeItems::Null:
        case CafeItems::WallPaint:
            return;
    }
}

bool InternetCafeManager::Lacks(CafeItems item) const {
    switch (item) {
        case CafeItems::Size:
            return size;
        case CafeItems::AC:
            return ac;
        case CafeItems::HangingLights:
            return light;
        case CafeItems::NeonLight:
            return neonlight;
        case CafeItems::Flowers:
            return flowers;
        case CafeItems::Painting:
            return painting;
        // These two are never lacking, so they can never become the subject of a complaint.
        case CafeItems::Null:
        case CafeItems::WallPaint:
            break;
    }
    return false;
}

void InternetCafeManager::GetRandomBadComent() {
    // The draw, by number: 2 keeps the previous subject, the others each ask about one thing.
    static constexpr std::array<CafeItems, 7> kSubjects = {
        CafeItems::Size,      CafeItems::AC,      CafeItems::Null,    CafeItems::HangingLights,
        CafeItems::NeonLight, CafeItems::Flowers, CafeItems::Painting};
    // The bounds are the first and last index of `kSubjects`. Adding a subject means widening the
    // range and keeping `Null` at position 2, which the test below relies on.
    const int r = GetWorld().GetRandom().Range(0, 6);
    const CafeItems drawn = kSubjects[static_cast<std::size_t>(r)];
    if (r == 2) {
        // The previous subject again; but something bought since is no longer a thing to complain of.
        if (_itemtoComentAbout != CafeItems::Null && !Lacks(_itemtoComentAbout))
            _itemtoComentAbout = CafeItems::Null;
    } else {
        // Drawing something the cafe already has turns into praise: a draw of 4 with a neon light
        // bought gives `Null`, without one it gives `NeonLight`. The more the cafe owns, the more
        // draws end as praise.
        _itemtoComentAbout = Lacks(drawn) ? drawn : CafeItems::Null;
    }
    GetComentNow();
}

void InternetCafeManager::GetComentNow() {
    const CafeItems subject = _itemtoComentAbout;
    // `Null` means there is nothing to complain about, so it alone makes the comment a good one.
    const bool good = subject == CafeItems::Null;
    std::string_view text;
    // A missing enlargement has no text block, so its complaint goes out with an empty text and
    // still counts against the rating.
    if (const int start = BlockStart(subject); start >= 0) {
        // For `HangingLights` the block starts at 10, so the draw runs from 10 to 14.
        const int index = GetWorld().GetRandom().Range(start, start + kBlock - 1);
        const UsersReviews* texts = _coments.Get();
        if (texts != nullptr && index < static_cast<int>(texts->_coments.size())) {
            text = texts->_coments[static_cast<std::size_t>(index)];
        } else {
            LogError("no comment text " + std::to_string(index) + " for " +
                     std::string(CafeItemName(subject)));
        }
    }
    // `text` is a view into the list held by `_coments`, valid for this call; OnUserComent copies
    // it into its own string.
    if (auto* reviews = GetWorld().FindObjectOfType<ReviewsCenter>()) reviews->OnUserComent(text, good);
}

}  // namespace lh
