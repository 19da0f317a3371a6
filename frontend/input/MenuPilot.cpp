// Pressing through the title menu.
#include "frontend/input/MenuPilot.h"

#include <algorithm>

#include "frontend/input/InputLayer.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/TypeInfo.h"
#include "platform/core/World.h"
#include "platform/scene/Session.h"
#include "platform/ui/Button.h"

namespace lh {

namespace {
Button* ShownButtonCalling(World& world, const std::string& type, const std::string& method) {
    for (Button* button : world.FindObjectsOfType<Button>()) {
        if (!button->IsPressable()) continue;
        for (const Binding& binding : button->onClick) {
            const Component* target = binding.target.Get();
            if (target != nullptr && binding.method == method && target->GetType().name == type)
                return button;
        }
    }
    return nullptr;
}
}  // namespace

void MenuPilot::Step(World& world, InputLayer& inputs) {
    // Under the opening ad the menu can't be seen; it is looked at afresh once the ad has gone.
    if (AdCovers(world)) {
        _shownSince = -1.0;
        return;
    }
    const double now = world.GetTime().time;
    // The furthest of the menu's buttons that is up (Start over Play once the browser is open); a menu
    // shown again, left for from the game, starts over from its first button.
    for (std::size_t k = _steps.size(); k-- > 0;) {
        Button* button = ShownButtonCalling(world, _steps[k].type, _steps[k].method);
        if (button == nullptr) continue;
        // A pressed button may stay up while what it started runs (the scene loading): once is enough.
        if (_pressedUp && _watching == k) return;
        if (_shownSince < 0.0 || _watching != k) {
            _watching = k;
            _shownSince = now;
            _pressedUp = false;
        }
        if (now - _shownSince + 1e-9 < kLook) return;
        world.GetLog().Info("headless: pressing the menu's " + _steps[k].method + " button");
        inputs.ApplyTo(input::Press{button->GameObject().Path()}, button);
        _next = std::max(_next, k + 1);
        _pressedUp = true;
        return;
    }
    _shownSince = -1.0;
    _pressedUp = false;
}

bool MenuPilot::AdCovers(World& world) {
    const AdNetwork* ads = world.GetService<AdNetwork>();
    return ads != nullptr && ads->CurrentFullScreenAd().has_value();
}

bool MenuPilot::InMenu(Session& session) {
    // One look-up of the menu's type rather than a walk over every button, as the bot asks each step.
    const TypeInfo* menu = session.Registry().Find("MainMenu");
    return menu != nullptr && !session.GetWorld().ComponentsOfType(*menu).empty();
}

}  // namespace lh
