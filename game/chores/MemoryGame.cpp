// Showing and checking the memory sequence.
#include "game/chores/MemoryGame.h"

#include <algorithm>

#include "game/chores/NPCItem.h"
#include "game/chores/PuzzleButtons.h"
#include "game/state/VfxManager.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace lh {

LH_DEFINE_COMPONENT(MemoryGame)

namespace {
constexpr float kStartDelay = 3.0f;
constexpr double kLitSeconds = 1.0;
constexpr int kButtonsUsed = 6;

void Say(const Ref<Text>& line, const char* text, const Color& color) {
    if (Text* t = line.Get()) {
        t->SetText(text);
        t->color = color;
    }
}

void Show(const Ref<SceneObject>& object, bool shown) {
    if (SceneObject* o = object.Get()) o->SetActive(shown);
}
}  // namespace

void MemoryGame::Describe(TypeBuilder<MemoryGame>& t) {
    t.Field("_imageButtons", &MemoryGame::_imageButtons)
        .Field("_helpText", &MemoryGame::_helpText)
        .Field("_retryPanel", &MemoryGame::_retryPanel)
        .Field("_completePanel", &MemoryGame::_completePanel)
        .Field("_blockImage", &MemoryGame::_blockImage)
        .State("_gameTurns", &MemoryGame::_gameTurns)
        .Field("_totalTurns", &MemoryGame::_totalTurns)
        .State("_numbersSelected", &MemoryGame::_numbersSelected)
        .State("_numbersInput", &MemoryGame::_numbersInput)
        .Method("StartGame", &MemoryGame::StartGame)
        .Method("CheckResult", &MemoryGame::CheckResult)
        .Method("Retry", &MemoryGame::Retry)
        .Method("OnComplete", &MemoryGame::OnComplete)
        .Method("Init", &MemoryGame::Init);
}

void MemoryGame::OnEnable() {
    // Covered from the moment it shows: the last round's open buttons must not take presses meanwhile.
    Cover(_blockImage, true);
    Invoke("StartGame", kStartDelay);
}

void MemoryGame::StartGame() {
    // One sequence at a time: a second start while one is shown would share its lists.
    StopCoroutine("Init");
    PaintButtons(_imageButtons, kPuzzleWhite);
    StartCoroutine("Init");
    Cover(_blockImage, true);
    Say(_helpText, "wait for sequnce to complete", kPuzzleRed);
}

Routine MemoryGame::Init() {
    _numbersSelected.clear();
    _numbersInput.clear();
    Show(_retryPanel, false);
    Show(_completePanel, false);
    _gameTurns = _totalTurns;
    const int choices = std::min(kButtonsUsed, static_cast<int>(_imageButtons.size()));
    while (_gameTurns > 0) {
        // Drawn among the buttons not yet lit, so the sequence never repeats and the draw always ends.
        std::vector<int> unused;
        for (int n = 0; n < choices; ++n) {
            if (std::find(_numbersSelected.begin(), _numbersSelected.end(), n) == _numbersSelected.end())
                unused.push_back(n);
        }
        if (unused.empty()) break;
        const int pick = unused[static_cast<std::size_t>(
            GetWorld().GetRandom().Range(0, static_cast<int>(unused.size()) - 1))];
        _numbersSelected.push_back(pick);
        PaintButton(_imageButtons, pick, kPuzzleGreen);
        co_await WaitForSeconds(kLitSeconds);
        PaintButton(_imageButtons, pick, kPuzzleWhite);
        --_gameTurns;
        if (VfxManager* vfx = VfxManager::i.Get()) vfx->PlaySfx();
    }
    Cover(_blockImage, false);
    Say(_helpText, "repeat the sequence", kPuzzleGreen);
    _gameTurns = static_cast<int>(_numbersSelected.size());
}

void MemoryGame::CheckResult(int n) {
    // The cover takes presses while the sequence shows, after a miss and once solved; a press past
    // the sequence's end has nothing to be judged against.
    if (Covered(_blockImage) || IsRunningCoroutine("Init") || _numbersSelected.empty()) return;
    if (_numbersInput.size() >= _numbersSelected.size()) return;
    _numbersInput.push_back(n);
    --_gameTurns;
    const std::size_t p = _numbersInput.size() - 1;
    VfxManager* vfx = VfxManager::i.Get();
    if (_numbersInput[p] == _numbersSelected[p]) {
        PaintButton(_imageButtons, n, kPuzzleGreen);
        if (_gameTurns <= 0) {
            Cover(_blockImage, true);
            if (vfx != nullptr) vfx->PlayWiningEffect();
            Show(_completePanel, true);
        } else if (vfx != nullptr) {
            vfx->PlaySFXofCorrect();
        }
        LogInfo("Correct Input");
    } else {
        LogInfo("Wrong Input");
        PaintButton(_imageButtons, n, kPuzzleRed);
        Cover(_blockImage, true);
        Show(_retryPanel, true);
        if (vfx != nullptr) vfx->PlaySFXofWrong();
    }
}

void MemoryGame::Retry() {
    StartGame();
    Show(_retryPanel, false);
}

void MemoryGame::OnComplete() {
    if (auto* item = GetComponent<NPCItem>()) item->OnPlayerFound();
    GameObject().SetActive(false);
}

}  // namespace lh
