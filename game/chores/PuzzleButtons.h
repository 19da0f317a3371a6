// What the memory and number puzzles share: their button colours and painting a row of buttons.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"

namespace lh {

// Neutral, lit or right, and wrong.
inline const Color kPuzzleWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline const Color kPuzzleGreen{0.2f, 0.8f, 0.2f, 1.0f};
inline const Color kPuzzleRed{0.8f, 0.2f, 0.2f, 1.0f};

// Paints button n, if there is one.
inline void PaintButton(const std::vector<Ref<Image>>& buttons, int n, const Color& color) {
    if (n < 0 || n >= static_cast<int>(buttons.size())) return;
    if (Image* image = buttons[static_cast<std::size_t>(n)].Get()) image->color = color;
}

// Paints every button.
inline void PaintButtons(const std::vector<Ref<Image>>& buttons, const Color& color) {
    for (int n = 0; n < static_cast<int>(buttons.size()); ++n) PaintButton(buttons, n, color);
}

// Switches a cover image on or off, if there is one.
inline void Cover(const Ref<Image>& cover, bool on) {
    if (Image* image = cover.Get()) image->SetEnabled(on);
}

// True while a cover image takes the presses.
inline bool Covered(const Ref<Image>& cover) {
    const Image* image = cover.Get();
    return image != nullptr && image->IsEnabled();
}

}  // namespace lh
