// The dial sequence of the wiring board: each dial turns until the player stops it in its window.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"

namespace lh {

// The dials turn one at a time; releasing the pointer while the turning dial stands between 245 and
// 285 degrees (inclusive) stops it and, a second later, starts the next. After the last dial the
// sequence is finished. Each dial turns through a Spinner on its object.
class ElectricCircle : public Component {
    LH_COMPONENT(ElectricCircle, Component)
  public:
    static constexpr float kWindowFrom = 245.0f;  // degrees, inclusive
    static constexpr float kWindowTo = 285.0f;

    std::vector<Ref<SceneObject>> _tasks;  // the dials in order
    bool canListenInput = false;           // a release now is judged
    int currentIndex = 0;                  // the dial turning

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<ElectricCircle>& t);
    // Starts the first dial and listens a second later.
    void Start() override;
    // Judges a release of the pointer against the turning dial.
    void Update() override;
    // True once every dial was stopped.
    bool IsFinished() const { return currentIndex >= static_cast<int>(_tasks.size()); }

  private:
    // Starts listening.
    void StartWithDelay();
    // Switches a dial's turning on or off.
    void Turn(int index, bool on);
};

}  // namespace lh
