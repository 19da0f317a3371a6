// The game's accent colours: the Okabe-Ito set, which stays distinguishable with every common kind of
// colour blindness.
#pragma once

#include <glm/vec4.hpp>

namespace lh {

// Accent colours shared by the HUD and the world effects, so a "good" green or a "warning" orange
// means the same thing in both places.
struct Palette {
    static constexpr glm::vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};
    static constexpr glm::vec4 kOrange{0.902f, 0.624f, 0.0f, 1.0f};           // #E69F00
    static constexpr glm::vec4 kSkyBlue{0.337f, 0.706f, 0.914f, 1.0f};        // #56B4E9
    static constexpr glm::vec4 kBluishGreen{0.0f, 0.620f, 0.451f, 1.0f};      // #009E73
    static constexpr glm::vec4 kYellow{0.941f, 0.894f, 0.259f, 1.0f};         // #F0E442
    static constexpr glm::vec4 kBlue{0.0f, 0.447f, 0.698f, 1.0f};             // #0072B2
    static constexpr glm::vec4 kVermillion{0.835f, 0.369f, 0.0f, 1.0f};       // #D55E00
    static constexpr glm::vec4 kReddishPurple{0.800f, 0.475f, 0.655f, 1.0f};  // #CC79A7
};

}  // namespace lh
