// Stopping the dials one after another.
#include "game/chores/ElectricCircle.h"

#include "platform/anim/Spinner.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/ui/PointerState.h"

namespace lh {

// Runs a row of spinning dials, with currentIndex as the position and canListenInput as the gate
// for releases. Start turns the first dial, StartWithDelay opens the gate a second later, and
// Update judges releases, closing the gate again whenever it moves on.
LH_DEFINE_COMPONENT(ElectricCircle)

namespace {
constexpr float kListenDelay = 1.0f;  // s after a dial starts before a release counts
}  // namespace

void ElectricCircle::Describe(TypeBuilder<ElectricCircle>& t) {
    t.Field("_tasks", &ElectricCircle::_tasks)
        .State("canListenInput", &ElectricCircle::canListenInput)
        .State("currentIndex", &ElectricCircle::currentIndex)
        .Method("StartWithDelay", &ElectricCircle::StartWithDelay)
        .Method("IsFinished", &ElectricCircle::IsFinished);
}

void ElectricCircle::Start() {
    canListenInput = false;
    currentIndex = 0;
    if (_tasks.empty()) {
        LogError("dials " + GameObject().Name() + ": no dial to turn");
        return;
    }
    Turn(0, true);
    Invoke("StartWithDelay", kListenDelay);
}

void ElectricCircle::StartWithDelay() {
    canListenInput = true;
}

void ElectricCircle::Turn(int index, bool on) {
    if (index < 0 || index >= static_cast<int>(_tasks.size()) || !_tasks[index]) return;
    if (auto* spinner = _tasks[static_cast<std::size_t>(index)]->GetComponent<Spinner>())
        spinner->SetEnabled(on);
}

void ElectricCircle::Update() {
    // The finished test also keeps currentIndex inside _tasks for the read below; an empty list
    // counts as finished at once, since 0 >= 0.
    if (!canListenInput || IsFinished()) return;
    const auto* pointer = GetWorld().GetService<PointerState>();
    if (pointer == nullptr || !pointer->PrimaryReleasedThisFrame()) return;
    SceneObject* dial = _tasks[static_cast<std::size_t>(currentIndex)].Get();
    if (dial == nullptr) return;
    const float angle = Spinner::AngleOf(*dial);
    // A miss changes nothing, so the same dial keeps turning and the next release is judged again:
    // 244 misses, while 245 and 285 both stop it.
    if (angle < kWindowFrom || angle > kWindowTo) return;
    // Closed before the next dial starts, so a quick second release is not judged against that
    // dial until the delay is over.
    canListenInput = false;
    Turn(currentIndex, false);
    ++currentIndex;
    // As many dials as there are: a shorter list finishes early instead of reading past its end.
    if (IsFinished()) return;
    Turn(currentIndex, true);
    Invoke("StartWithDelay", kListenDelay);
}

}  // namespace lh
