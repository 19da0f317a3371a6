// The consent controller's calls into the world's consent SDK.
#include "platform/ads/ConsentController.h"

#include <utility>

#include "platform/ads/ConsentInformation.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"

namespace lh {

LH_DEFINE_COMPONENT(ConsentController)

void ConsentController::Describe(TypeBuilder<ConsentController>& t) {
    t.Field("tagForUnderAgeOfConsent", &ConsentController::tagForUnderAgeOfConsent)
        .Field("testDeviceHashedIds", &ConsentController::testDeviceHashedIds)
        .Method("CanRequestAds", &ConsentController::CanRequestAds)
        .Method("ConsentStatusName", &ConsentController::ConsentStatusName);
}

bool ConsentController::CanRequestAds() const {
    return ConsentInformation::Of(GetWorld()).CanRequestAds();
}

void ConsentController::GatherConsent(std::function<void(std::optional<std::string> error)> onComplete) {
    ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = tagForUnderAgeOfConsent;
    parameters.testDeviceHashedIds = testDeviceHashedIds;
    ConsentInformation::Of(GetWorld()).GatherConsent(parameters, std::move(onComplete));
}

std::string ConsentController::ConsentStatusName() const {
    return ConsentInformation::StatusName(ConsentInformation::Of(GetWorld()).Status());
}

}  // namespace lh
