// Dealing and checking the number grid.
#include "game/chores/NumberGame.h"

#include <algorithm>
#include <string>

#include "game/chores/NPCItem.h"
#include "game/chores/PuzzleButtons.h"
#include "game/state/VfxManager.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace lh {

// Deals the numbers 1 to 12 at random over a row of buttons and judges presses against a rising
// counter. Enabling raises the cover and schedules the deal; the deal resets the counter, fills
// the list of numbers by button position and lowers the cover. A right press advances the counter,
// while a wrong press or the twelfth right one raises the cover again, which then stays up until
// the next deal.
LH_DEFINE_COMPONENT(NumberGame)

namespace {
constexpr float kStartDelay = 3.0f;
constexpr int kNumbers = 12;

void Show(const Ref<SceneObject>& object, bool shown) {
    if (SceneObject* o = object.Get()) o->SetActive(shown);
}
}  // namespace

void NumberGame::Describe(TypeBuilder<NumberGame>& t) {
    t.Field("_imageButtons", &NumberGame::_imageButtons)
        .Field("_retryPanel", &NumberGame::_retryPanel)
        .Field("_completePanel", &NumberGame::_completePanel)
        .Field("_blockImage", &NumberGame::_blockImage)
        .State("_numbersSelected", &NumberGame::_numbersSelected)
        .State("_numbersInput", &NumberGame::_numbersInput)
        .State("numberCheck", &NumberGame::numberCheck)
        .Method("StartGame", &NumberGame::StartGame)
        .Method("Init", &NumberGame::Init)
        .Method("CheckResult", &NumberGame::CheckResult)
        .Method("Retry", &NumberGame::Retry)
        .Method("OnComplete", &NumberGame::OnComplete);
}

void NumberGame::OnEnable() {
    Cover(_blockImage, true);
    // The string must match the method name registered in Describe.
    Invoke("StartGame", kStartDelay);
}

void NumberGame::StartGame() {
    PaintButtons(_imageButtons, kPuzzleWhite);
    Init();
}

void NumberGame::Init() {
    _numbersSelected.clear();
    _numbersInput.clear();
    Show(_retryPanel, false);
    Show(_completePanel, false);
    numberCheck = 1;
    // Drawn among the numbers not yet dealt, so the deal always ends.
    std::vector<int> left;
    for (int v = 1; v <= kNumbers; ++v) left.push_back(v);
    for (int k = 0; k < kNumbers; ++k) {
        // The index picks from what is left, not a number directly: if the first draw is 4, button
        // 0 gets 5, and index 4 then means 6.
        const int at = GetWorld().GetRandom().Range(0, static_cast<int>(left.size()) - 1);
        const int value = left[static_cast<std::size_t>(at)];
        left.erase(left.begin() + at);
        _numbersSelected.push_back(value);
        // The number is recorded even where a button is missing, so list positions and button
        // positions stay in step.
        if (k < static_cast<int>(_imageButtons.size()) && _imageButtons[static_cast<std::size_t>(k)]) {
            SceneObject* label = _imageButtons[static_cast<std::size_t>(k)]->GameObject().Child(0);
            if (auto* text = label != nullptr ? label->GetComponent<Text>() : nullptr)
                text->SetText(std::to_string(value));
        }
    }
    Cover(_blockImage, false);
}

void NumberGame::CheckResult(int n) {
    // The empty list turns presses away before the first deal, even with no cover image set.
    if (Covered(_blockImage) || _numbersSelected.empty()) return;
    // The answer is a position, not a number: with 7, 1, 4 on the first buttons and the counter at
    // 1, only n = 1 is right.
    const auto at = std::find(_numbersSelected.begin(), _numbersSelected.end(), numberCheck);
    const int correct = at == _numbersSelected.end() ? -1 : static_cast<int>(at - _numbersSelected.begin());
    VfxManager* vfx = VfxManager::i.Get();
    if (n == correct) {
        PaintButton(_imageButtons, n, kPuzzleGreen);
        ++numberCheck;
        // Already advanced here: pressing 11 leaves 12 and play goes on, pressing 12 leaves 13 and
        // ends it.
        if (numberCheck < kNumbers + 1) {
            if (vfx != nullptr) vfx->PlaySFXofCorrect();
        } else {
            Cover(_blockImage, true);
            Show(_completePanel, true);
            if (vfx != nullptr) vfx->PlayWiningEffect();
        }
    } else {
        PaintButton(_imageButtons, n, kPuzzleRed);
        Cover(_blockImage, true);
        Show(_retryPanel, true);
        if (vfx != nullptr) vfx->PlaySFXofWrong();
    }
}

// Init leaves the colours alone, so the green and red of the failed try are wiped here.
void NumberGame::Retry() {
    PaintButtons(_imageButtons, kPuzzleWhite);
    Init();
    Show(_retryPanel, false);
}

void NumberGame::OnComplete() {
    if (auto* item = GetComponent<NPCItem>()) item->OnPlayerFound();
    GameObject().SetActive(false);
}

}  // namespace lh
