// Things in the world drawn over it on screen: standing texts, world-space bars, markers' signs, and
// the toasts that confirm a purchase or say why nothing happened.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "frontend/desktop/SceneFeed.h"

namespace lh {

class Camera;
class Marker;
class UiLayer;
class World;

// Projects the world's Text3D labels (the cafe's sign, prices over shelves) and its world-space Image
// bars (an Image outside every UIPanel: patience, a fire's strength) onto the screen with the camera,
// and draws them under every window. Labels keep their world size, shrinking with distance; bars keep
// a readable screen size. A live Marker's text is a sign of its colour over its object, of a readable
// screen size too. All of them hide behind walls (a solid collider between them and the eye) and when
// behind the eye.
class WorldOverlay {
  public:
    explicit WorldOverlay(const UiLayer& layer) : _layer(layer) {}

    // Draws this frame's labels, bars and (unless `signs` is false, as under a dialog) markers' signs;
    // call inside a UI frame.
    void Draw(World& world, const Camera& camera, bool signs = true);

    // Draws the feed's toasts, newest lowest, above the bottom of a screen of `viewport` points, over
    // every window; call inside a UI frame.
    void DrawToasts(const std::vector<SceneFeed::Toast>& toasts, double clock, const glm::vec2& viewport);

    // What the last Draw put on screen.
    int LabelsDrawn() const { return _labels; }
    int BarsDrawn() const { return _bars; }
    int SignsDrawn() const { return _signs; }
    // The last sign drawn for each marker, as its text's box (interface points: left, top, right,
    // bottom); for tests.
    struct Sign {
        const Marker* marker = nullptr;
        float left = 0.0f;
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
    };
    const std::vector<Sign>& Signs() const { return _shownSigns; }

    // How tall, in viewport units, something of `worldSize` metres looks at `distance` metres from the
    // eye.
    static float ScreenSize(const Camera& camera, float worldSize, float distance);

  private:
    const UiLayer& _layer;
    int _labels = 0;
    int _bars = 0;
    int _signs = 0;
    std::vector<Sign> _shownSigns;
};

}  // namespace lh
