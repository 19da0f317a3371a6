// Things in the world drawn over it on screen: standing texts and world-space bars.
#pragma once

namespace lh {

class Camera;
class UiLayer;
class World;

// Projects the world's Text3D labels (the cafe's sign, prices over shelves) and its world-space Image
// bars (an Image outside every UIPanel: patience, a fire's strength) onto the screen with the camera,
// and draws them under every window. Labels keep their world size, shrinking with distance; bars keep
// a readable screen size. Both hide behind walls (a solid collider between them and the eye) and when
// behind the eye.
class WorldOverlay {
  public:
    explicit WorldOverlay(const UiLayer& layer) : _layer(layer) {}

    // Draws this frame's labels and bars; call inside a UI frame.
    void Draw(World& world, const Camera& camera);

    // What the last Draw put on screen.
    int LabelsDrawn() const { return _labels; }
    int BarsDrawn() const { return _bars; }

    // How tall, in viewport units, something of `worldSize` metres looks at `distance` metres from the
    // eye.
    static float ScreenSize(const Camera& camera, float worldSize, float distance);

  private:
    const UiLayer& _layer;
    int _labels = 0;
    int _bars = 0;
};

}  // namespace lh
