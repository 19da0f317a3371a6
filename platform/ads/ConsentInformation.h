// The simulated consent SDK: whether the player allowed ads, and the gathering of that answer.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdEventQueue.h"
#include "platform/core/Service.h"

namespace lh {

class World;

// Where the player's consent stands, with the consent SDK's names.
enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

// What the simulated player does when consent is gathered.
enum class ConsentAnswer {
    Allowed,  // accepts the form: ads may be requested
    NotYet,   // closes the form without an answer: no ads yet
    Error     // the form cannot be loaded: the gathering reports an error text
};

// What a consent request carries, as the consent controller sets it.
struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    std::vector<std::string> testDeviceHashedIds;
};

// Stands in for the phone's consent SDK, one per world. Gathering answers on a later frame, after
// `latency` seconds of real time, with the answer set for the run.
class ConsentInformation : public Service {
  public:
    // The consent SDK of one world (the real-time clock comes from it).
    explicit ConsentInformation(World& world) : _world(world) {}

    // The world's consent information, added to it on first use.
    static ConsentInformation& Of(World& world);

    ConsentAnswer answer = ConsentAnswer::Allowed;        // what the next gathering ends with
    std::string errorText = "Consent form unavailable.";  // the error of ConsentAnswer::Error
    float latency = 0.2f;                                 // s of real time a gathering takes

    // True once the player allowed ads, now or in an earlier run, or when no consent is needed.
    bool CanRequestAds() const;
    // Where the consent stands now.
    ConsentStatus Status() const { return _status; }
    // Sets what an earlier run left behind (a returning player).
    void SetStatus(ConsentStatus status) { _status = status; }
    // The status's name, as logged: "Unknown", "NotRequired", "Required" or "Obtained".
    static const char* StatusName(ConsentStatus status);

    // Refreshes the consent state and shows the form when needed; the completion gets an error text or
    // nothing.
    void GatherConsent(const ConsentRequestParameters& parameters,
                       std::function<void(std::optional<std::string> error)> onComplete);
    // What the latest gathering was asked with.
    const ConsentRequestParameters& LastParameters() const { return _parameters; }
    // How many gatherings were started.
    int GatherCount() const { return _gatherCount; }

    // Delivers the answers that are due.
    void EarlyUpdate(World& world) override;

  private:
    World& _world;
    ConsentStatus _status = ConsentStatus::Unknown;
    ConsentRequestParameters _parameters;
    AdEventQueue _queue;
    int _gatherCount = 0;
};

}  // namespace lh
