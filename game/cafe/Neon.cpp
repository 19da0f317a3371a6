// The neon sign: saving and showing its colour.
#include "game/cafe/Neon.h"

#include <string>

#include "game/state/GameKeys.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/scene/GameServices.h"
#include "platform/scene/Materials.h"
#include "platform/store/SaveStore.h"

namespace lh {

// Restores the saved neon colour whenever the component is enabled and applies a newly chosen one
// at once. Both paths set `_currentColorIndex` first and then call SetColor, which checks the
// index, shows or hides the sign and tints the two materials.
LH_DEFINE_COMPONENT(Neon)

void Neon::Describe(TypeBuilder<Neon>& t) {
    t.Field("_neonSprite", &Neon::_neonSprite)
        .Field("_neonMesh", &Neon::_neonMesh)
        .State("_currentColorIndex", &Neon::_currentColorIndex)
        .Field("_neon", &Neon::_neon)
        .Field("_colors", &Neon::_colors)
        .Method("setCurrentNeon", &Neon::setCurrentNeon);
}

void Neon::OnEnable() {
    GetColor();
    // With no colour chosen, SetColor is skipped, since it would log -1 as an error; the sign then
    // stays as the scene set it.
    if (_currentColorIndex != -1) SetColor();
}

bool Neon::HasColor(int index) const {
    // The upper bound is exclusive: with 4 colours, 0 to 3 exist and 4 does not.
    return index >= 0 && index < static_cast<int>(_colors.size());
}

void Neon::GetColor() {
    const SaveStore* store = GameServices::StoreOf(*this);
    _currentColorIndex = store != nullptr ? store->GetInt(GameKeys::Key_sellectedNeon, -1) : -1;
}

void Neon::setCurrentNeon(int index) {
    if (SaveStore* store = GameServices::StoreOf(*this)) store->SetInt(GameKeys::Key_sellectedNeon, index);
    _currentColorIndex = index;
    SetColor();
}

void Neon::SetColor() {
    if (!HasColor(_currentColorIndex)) {
        LogError("neon colour " + std::to_string(_currentColorIndex) + " does not exist (there are " +
                 std::to_string(_colors.size()) + "); the neon stays dark");
        if (SceneObject* sign = _neon.Get()) sign->SetActive(false);
        return;
    }
    if (SceneObject* sign = _neon.Get()) sign->SetActive(true);
    const Color& color = _colors[static_cast<std::size_t>(_currentColorIndex)];
    // Tube and glow are separate materials, so both need the colour or they would no longer match.
    if (Materials* materials = Materials::Of(GetWorld())) {
        materials->SetColor(_neonMesh, color);
        materials->SetColor(_neonSprite, color);
    }
}

}  // namespace lh
