// The main menu's character browser.
#include "game/characters/PlayerSelection.h"

#include "game/characters/CharacterRoster.h"
#include "game/state/CashManager.h"
#include "platform/core/TypeBuilder.h"
#include "platform/scene/GameServices.h"
#include "platform/ui/Text.h"

namespace lh {

// Lets the player browse display models and pick, buy or earn a character. _playerEnable follows
// the model on display and _selectedPlayer the character picked; they start equal in Awake and
// drift apart while browsing. Locks, prices and the saved pick are read and written through
// CharacterRoster, so UpdatePrice has to run after a change of either the displayed index or the
// store.
LH_DEFINE_COMPONENT(PlayerSelection)

void PlayerSelection::Describe(TypeBuilder<PlayerSelection>& t) {
    using C = PlayerSelection;
    t.Field("_players", &C::_players)
        .Field("_vfx", &C::_vfx)
        .State("_selectedPlayer", &C::_selectedPlayer)
        .State("_playerEnable", &C::_playerEnable)
        .Field("_price", &C::_price)
        .State("_videoPending", &C::_videoPending)
        .State("_videoFor", &C::_videoFor)
        .Method("EnableCharacter", &C::EnableCharacter)
        .Method("HidePlayer", &C::HidePlayer)
        .Method("OnNext", &C::OnNext)
        .Method("OnPrevious", &C::OnPrevious)
        .Method("Purchase", &C::Purchase)
        .Method("VideoUnlock", &C::VideoUnlock)
        .Method("VideoAdPlayed", &C::VideoAdPlayed)
        .Method("StopVfx", &C::StopVfx);
}

void PlayerSelection::Awake() {
    std::string error;
    _selectedPlayer = CharacterRoster::StoredSelection(GameServices::StoreOf(*this), Count(), error);
    if (!error.empty()) LogError(error);
    _playerEnable = _selectedPlayer;
}

void PlayerSelection::OnEnable() {
    UpdatePrice();
}

// Ignores an index outside the list, so callers may pass a stored index even when no models are
// set.
void PlayerSelection::ShowModel(int index, bool shown) {
    if (index < 0 || index >= Count()) return;
    if (SceneObject* model = _players[static_cast<std::size_t>(index)].Get()) model->SetActive(shown);
}

void PlayerSelection::PlayVfx() {
    SceneObject* vfx = _vfx.Get();
    if (vfx == nullptr) return;
    // From its start again, like a particle burst.
    vfx->SetActive(false);
    vfx->SetActive(true);
    // Drops the hide left from an earlier model. Without this, a second press 0.5 s after the
    // first would lose its sparkle after 0.3 s instead of the full 0.8 s.
    CancelInvoke("StopVfx");
    Invoke("StopVfx", kVfxShown);
}

void PlayerSelection::StopVfx() {
    if (SceneObject* vfx = _vfx.Get()) vfx->SetActive(false);
}

void PlayerSelection::EnableCharacter() {
    ShowModel(_selectedPlayer, true);
    PlayVfx();
}

void PlayerSelection::HidePlayer() {
    ShowModel(_selectedPlayer, false);
    ShowModel(_playerEnable, false);
}

void PlayerSelection::OnNext() {
    if (Count() == 0) return;
    // Hidden before the next one is shown: with a single model both indices are 0, and the
    // opposite order would leave it hidden.
    ShowModel(_playerEnable, false);
    // Wraps at the end: with 4 models, index 3 gives 3 + 1 >= 4 and so 0.
    const int next = _playerEnable + 1 >= Count() ? 0 : _playerEnable + 1;
    ShowModel(next, true);
    PlayVfx();
    _playerEnable = next;
    UpdatePrice();
}

void PlayerSelection::OnPrevious() {
    // With an empty list the wrap below would yield Count() - 1 = -1 as the displayed index.
    if (Count() == 0) return;
    const int previous = _playerEnable - 1 < 0 ? Count() - 1 : _playerEnable - 1;
    ShowModel(_playerEnable, false);
    ShowModel(previous, true);
    _playerEnable = previous;
    UpdatePrice();
}

void PlayerSelection::UpdatePrice() {
    Text* price = _price.Get();
    if (price == nullptr) return;
    const SaveStore* store = GameServices::StoreOf(*this);
    price->SetText(CharacterRoster::PriceText(store, _playerEnable));
    const auto& children = price->GameObject().Children();
    // The icon shows just while the displayed character is locked.
    if (!children.empty()) children.front()->SetActive(!CharacterRoster::IsUnlocked(store, _playerEnable));
}

// An unlocked character skips the payment and is simply picked. For a locked one, both early
// returns come before the selection is touched, so a failed purchase changes nothing; cash exactly
// equal to the price is enough.
void PlayerSelection::Purchase() {
    SaveStore* store = GameServices::StoreOf(*this);
    if (!CharacterRoster::IsUnlocked(store, _playerEnable)) {
        // Short of cash: nothing on this screen.
        if (CharacterRoster::StoredCash(store) < CharacterRoster::kPrice) return;
        CashManager* cash = CashManager::i.Get();
        if (cash == nullptr) {
            LogError("player selection: no cash ledger in the menu; the character is not bought");
            return;
        }
        cash->AddCash(-CharacterRoster::kPrice, false, CashKind::Character);
    }
    _selectedPlayer = _playerEnable;
    CharacterRoster::Select(store, _playerEnable);
    UpdatePrice();
}

void PlayerSelection::VideoUnlock() {
    CharacterRoster::AskForVideo(*this, GameServices::StoreOf(*this), _playerEnable, _videoPending, _videoFor,
                                 AdCallback::Bind(*this, &PlayerSelection::VideoAdPlayed));
}

void PlayerSelection::VideoAdPlayed() {
    // Uses the character remembered at the request, since the player may have browsed on during
    // the video: asked for at 2 and now showing 3, an unlock selects 2 while the price is
    // refreshed for 3.
    if (CharacterRoster::VideoEarned(GameServices::StoreOf(*this), _videoPending, _videoFor))
        _selectedPlayer = _videoFor;
    UpdatePrice();
}

}  // namespace lh
