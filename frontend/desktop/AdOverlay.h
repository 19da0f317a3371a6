// The simulated ad network's ads on screen: full-screen ads with a countdown and banners.
#pragma once

#include <string>

#include <glm/vec2.hpp>

namespace lh {

class UiLayer;
class World;

// Draws what the world's AdNetwork has on screen. A full-screen ad covers everything, the game's
// interface included, with its kind, a countdown to its end and a close button; closing a rewarded
// video before the countdown ends earns nothing (the network decides that; the button says so).
// Banners sit at their positions at their sizes. What the player clicks is done at once: the network
// answers on a later frame anyway.
class AdOverlay {
  public:
    // Headings use the layer's large fonts.
    explicit AdOverlay(const UiLayer& layer) : _layer(layer) {}

    // Draws this frame's ads; call inside a UI frame, after the game's interface so ads cover it.
    // Returns true while a full-screen ad covers the game.
    bool Draw(World& world, const glm::vec2& viewport);
    // True when the last Draw showed a full-screen ad.
    bool Covering() const { return _covering; }
    // True when the player closed the full-screen ad in the last Draw.
    bool ClosedThisFrame() const { return _closed; }

  private:
    const UiLayer& _layer;
    bool _covering = false;
    bool _closed = false;
    // The ad being counted down, to know its full length for the progress bar.
    std::string _showingUnit;
    int _showingCount = -1;
    double _showLength = 0.0;  // s
};

}  // namespace lh
