// The consent controller that sits on the ad manager's scene object.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace lh {

template <class T>
class TypeBuilder;

// The game's handle on the consent SDK: answers whether ads may be requested and gathers consent with
// the request settings of its scene object.
class ConsentController : public Component {
    LH_COMPONENT(ConsentController, Component)
  public:
    bool tagForUnderAgeOfConsent = false;          // the player is treated as under the age of consent
    std::vector<std::string> testDeviceHashedIds;  // devices that see the consent form in test mode

    // True when ads may be requested now.
    bool CanRequestAds() const;
    // Asks the consent SDK for the player's answer; the completion gets an error text or nothing.
    void GatherConsent(std::function<void(std::optional<std::string> error)> onComplete);
    // The name of the consent status now ("Obtained", "Required", …).
    std::string ConsentStatusName() const;

    // Lists the scene fields and the methods callable by name.
    static void Describe(TypeBuilder<ConsentController>& t);
};

}  // namespace lh
