// Gathering consent in the simulated consent SDK.
#include "platform/ads/ConsentInformation.h"

#include <algorithm>
#include <utility>

#include "platform/core/World.h"

namespace lh {

ConsentInformation& ConsentInformation::Of(World& world) {
    if (auto* consent = world.GetService<ConsentInformation>()) return *consent;
    return world.AddService<ConsentInformation>(world);
}

bool ConsentInformation::CanRequestAds() const {
    return _status == ConsentStatus::Obtained || _status == ConsentStatus::NotRequired;
}

const char* ConsentInformation::StatusName(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown:
            return "Unknown";
        case ConsentStatus::NotRequired:
            return "NotRequired";
        case ConsentStatus::Required:
            return "Required";
        case ConsentStatus::Obtained:
            return "Obtained";
    }
    return "Unknown";
}

void ConsentInformation::GatherConsent(const ConsentRequestParameters& parameters,
                                       std::function<void(std::optional<std::string> error)> onComplete) {
    ++_gatherCount;
    _parameters = parameters;
    const double due = _world.GetTime().realtimeSinceStartup + std::max(latency, 0.0f);
    _queue.Post(due, [this, done = std::move(onComplete)] {
        std::optional<std::string> error;
        switch (answer) {
            case ConsentAnswer::Allowed:
                _status = ConsentStatus::Obtained;
                break;
            case ConsentAnswer::NotYet:
                // A player who consented in an earlier run keeps that answer.
                if (_status != ConsentStatus::Obtained) _status = ConsentStatus::Required;
                break;
            case ConsentAnswer::Error:
                error = errorText;
                break;
        }
        if (done) done(std::move(error));
    });
}

void ConsentInformation::EarlyUpdate(World& world) {
    _queue.RunDue(world.GetTime().realtimeSinceStartup);
}

}  // namespace lh
