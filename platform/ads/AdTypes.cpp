// Text forms of the ad network's value types.
#include "platform/ads/AdTypes.h"

#include <fmt/format.h>

namespace lh {

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "Interstitial";
        case AdFormat::Rewarded:
            return "Rewarded";
        case AdFormat::AppOpen:
            return "AppOpen";
        case AdFormat::Banner:
            return "Banner";
    }
    return "Unknown";
}

const char* AdapterStateName(AdapterState state) {
    return state == AdapterState::Ready ? "Ready" : "NotReady";
}

std::string AdError::ToString() const {
    return fmt::format("Code: {}, Message: {}, Domain: {}", code, message, domain);
}

std::string ResponseInfo::ToString() const {
    return fmt::format("ResponseId: {}, Adapter: {}, Unit: {}", responseId, adapter, unitId);
}

}  // namespace lh
