// Spawning the player and the in-game character stand.
#include "game/characters/CharacterSelection.h"

#include "game/characters/CharacterRoster.h"
#include "game/characters/CharacterSwaper.h"
#include "game/customers/SpawnPoint.h"
#include "game/state/CashManager.h"
#include "game/ui/UIManager.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/player/ThirdPersonCamera.h"
#include "platform/scene/GameServices.h"
#include "platform/ui/Text.h"

namespace lh {

// Creates the live player at scene start and then runs the stand that changes its character. Awake
// spawns the template and keeps its CharacterSwaper, which the browsing methods drive directly. A
// visit goes from OnTriggerEnter through the accepted pop-up to Interact, then browsing, buying or
// a video, then OnClose and, after the rest, StopInteracting. Two indexes matter throughout: the
// swapper's currentIndex is what is shown, and _selectedPlayer is what OnClose goes back to. The
// interacting flag keeps the trigger handlers quiet from Interact until the rest ends.
LH_DEFINE_COMPONENT(CharacterSelection)

void CharacterSelection::Describe(TypeBuilder<CharacterSelection>& t) {
    using C = CharacterSelection;
    t.HearsTriggersFrom({"Player"})
        .Field("_characters", &C::_characters)
        .Field("_price", &C::_price)
        .Field("_sprite", &C::_sprite)
        .State("player", &C::player)
        .State("interacting", &C::interacting)
        .State("_selectedPlayer", &C::_selectedPlayer)
        .State("purchasePlayerIndex", &C::purchasePlayerIndex)
        .State("_characterSwaper", &C::_characterSwaper)
        .State("_videoPending", &C::_videoPending)
        .State("_videoFor", &C::_videoFor)
        .Method("Next", &C::Next)
        .Method("Prev", &C::Prev)
        .Method("Purchase", &C::Purchase)
        .Method("VideoUnlock", &C::VideoUnlock)
        .Method("VideoAdPlayed", &C::VideoAdPlayed)
        .Method("OnClose", &C::OnClose)
        .Method("StopInteracting", &C::StopInteracting);
}

void CharacterSelection::Awake() {
    const SceneObject* original = _characters.Get();
    if (original == nullptr) {
        LogError("character selection: no player template to spawn");
        return;
    }
    // A root of its own, named like the template, so whatever looks for "Player" finds the live one.
    SceneObject* spawned = GetWorld().Instantiate(*original, Vector3(0.0f), IdentityRotation());
    spawned->SetActive(true);
    player = spawned;
    _characterSwaper = spawned->GetComponent<CharacterSwaper>();
    // Without a swapper the size is 0, so StoredSelection reports an error and returns 0.
    const int size = _characterSwaper ? _characterSwaper->Count() : 0;
    std::string error;
    purchasePlayerIndex = CharacterRoster::StoredSelection(GameServices::StoreOf(*this), size, error);
    if (!error.empty()) LogError(error);
    if (CharacterSwaper* swaper = _characterSwaper.Get()) swaper->Init(purchasePlayerIndex);

    for (ThirdPersonCamera* camera : GetWorld().FindObjectsOfType<ThirdPersonCamera>(true)) {
        // Cameras with no target or aimed at the template move to the spawned copy; a camera aimed
        // at something else keeps its target.
        if (camera->_target.Get() == nullptr || camera->_target.Get() == original) camera->_target = spawned;
    }
    if (auto* spawn = GetWorld().FindObjectOfType<SpawnPoint>())
        spawn->EnableAgain(spawned);
    else
        LogInfo("Spawnpoint nmot found");
}

void CharacterSelection::OnTriggerEnter(Collider& other) {
    // This also holds during the rest after closing, so a player still standing at the spot is not
    // offered the panel again at once.
    if (interacting || !other.GameObject().CompareTag("Player")) return;
    if (UIManager* ui = UIManager::i.Get()) {
        // The callback may run much later, when the pop-up is accepted, so it holds a Ref and
        // checks it instead of keeping a bare pointer to the stand.
        ui->ShowCharacterSelectionPopUp(true, [self = Ref<CharacterSelection>(this)] {
            if (self) self->Interact();
        });
    }
}

void CharacterSelection::OnTriggerExit(Collider& other) {
    if (interacting || !other.GameObject().CompareTag("Player")) return;
    if (UIManager* ui = UIManager::i.Get()) ui->ShowCharacterSelectionPopUp(false, nullptr);
}

void CharacterSelection::Interact() {
    interacting = true;
    if (SceneObject* marker = _sprite.Get()) marker->SetActive(false);
    // Takes the live character as the one to go back to. Opened on 2, browsed to 4 and closed
    // without buying, the stand shows 2 again.
    _selectedPlayer = Shown();
    UpdatePrice();
}

int CharacterSelection::Shown() const {
    const CharacterSwaper* swaper = _characterSwaper.Get();
    return swaper != nullptr ? swaper->currentIndex : 0;
}

void CharacterSelection::UpdatePrice() {
    if (Text* price = _price.Get())
        price->SetText(CharacterRoster::PriceText(GameServices::StoreOf(*this), Shown()));
}

void CharacterSelection::Next() {
    if (CharacterSwaper* swaper = _characterSwaper.Get()) swaper->ChangeCharacterNext();
    UpdatePrice();
}

void CharacterSelection::Prev() {
    if (CharacterSwaper* swaper = _characterSwaper.Get()) swaper->ChangeCharacterBack();
    UpdatePrice();
}

// Works on the character shown. An unlocked one skips the payment and is just selected; a locked
// one needs at least kPrice in stored cash, so exactly 4000 is enough and 3999 opens the
// low-balance screen with nothing changed. Moving _selectedPlayer is what makes OnClose keep the
// new character.
void CharacterSelection::Purchase() {
    SaveStore* store = GameServices::StoreOf(*this);
    const int shown = Shown();
    if (!CharacterRoster::IsUnlocked(store, shown)) {
        if (CharacterRoster::StoredCash(store) < CharacterRoster::kPrice) {
            if (UIManager* ui = UIManager::i.Get()) ui->ShowLowBallance();
            return;
        }
        if (CashManager* cash = CashManager::i.Get())
            cash->AddCash(-CharacterRoster::kPrice, false, CashKind::Character);
    }
    _selectedPlayer = shown;
    CharacterRoster::Select(store, shown);
    UpdatePrice();
}

void CharacterSelection::VideoUnlock() {
    // _videoPending and _videoFor are passed by reference: the roster sets them when it makes a
    // request, and VideoAdPlayed reads them when the video pays out.
    CharacterRoster::AskForVideo(*this, GameServices::StoreOf(*this), Shown(), _videoPending, _videoFor,
                                 AdCallback::Bind(*this, &CharacterSelection::VideoAdPlayed));
}

void CharacterSelection::VideoAdPlayed() {
    // The player may have browsed on while the video ran, so the result goes to _videoFor and not
    // to the character shown. Until the last video is counted, _selectedPlayer stays as it was.
    // The price line is refreshed either way, for whichever character is shown.
    if (CharacterRoster::VideoEarned(GameServices::StoreOf(*this), _videoPending, _videoFor))
        _selectedPlayer = _videoFor;
    UpdatePrice();
}

void CharacterSelection::OnClose() {
    // interacting stays true until this delayed call runs, which is what makes the rest work.
    Invoke("StopInteracting", kRest);
    if (UIManager* ui = UIManager::i.Get()) ui->OnHideCharacterSelection();
    CharacterSwaper* swaper = _characterSwaper.Get();
    // Init restarts the character's components, so it is skipped when the selected character is
    // already the one shown.
    if (swaper != nullptr && _selectedPlayer != swaper->currentIndex) swaper->Init(_selectedPlayer);
}

void CharacterSelection::StopInteracting() {
    interacting = false;
    if (SceneObject* marker = _sprite.Get()) marker->SetActive(true);
}

}  // namespace lh
