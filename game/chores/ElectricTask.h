// The wiring repair: a board of loose wire ends to drag onto the sockets of their colour.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class Image;
class MovePoint;

// Opens the wiring board in place of the player's view and controls, and judges each point the
// pointer enters during a drag: the second point with the held point's tag is its connection. Three
// connections repair the electricity, bring the normal view back and complete the wiring task, once.
class ElectricTask : public Component {
    LH_COMPONENT(ElectricTask, Component)
  public:
    Ref<SceneObject> _electricTask;  // the wiring board
    Ref<SceneObject> _playerCam;     // the player's camera
    Ref<SceneObject> _playerCanvas;  // the normal game controls
    Ref<Image> _touchImage;          // the touch area that turns the camera
    Ref<MovePoint> _movePoint1;      // the point the current connection started from
    Ref<MovePoint> _movePoint2;
    std::string _tag;             // the tag of `_movePoint1`
    int count = 0;                // connections made
    bool completeIsCall = false;  // the repair is done

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<ElectricTask>& t);

    // Opens the board (nothing once the repair is done).
    void Init();
    // The pointer entered a point: it starts a connection or, with the held one's tag, makes it.
    void CheckForType(MovePoint* point, std::string tag);
    // A drag ended on a point: if it was the held one, the connection is let go.
    void OnRelase(MovePoint* point);
    // The repair is done: the normal view, and the task completes, once.
    void ElectricTaskComplete();
};

}  // namespace lh
