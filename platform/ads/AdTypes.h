// Small value types the simulated ad network and its ads pass around: errors, paid values, response
// information, rewards, adapter states, sizes and screen positions.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace lh {

// The kinds of ad the network serves.
enum class AdFormat { Interstitial, Rewarded, AppOpen, Banner };

// The name of an ad kind, for logs and the front end's overlay.
const char* AdFormatName(AdFormat format);

// Why a load or a show did not happen. Codes follow the usual ad-network meanings.
struct AdError {
    static constexpr int kInternal = 0;
    static constexpr int kInvalidRequest = 1;
    static constexpr int kNetwork = 2;
    static constexpr int kNoFill = 3;
    static constexpr int kAlreadyShowing = 4;
    static constexpr int kNotReady = 5;

    int code = kInternal;
    std::string message;
    std::string domain = "lanhouse.simnet";

    // The whole error as one line: what the manager writes after "… with error : ".
    std::string ToString() const;
};

// What the network tells about the answer to one request (a filled ad or a failed one).
struct ResponseInfo {
    std::string responseId;
    std::string adapter;  // the mediation adapter that answered
    std::string unitId;

    // The information as one line of text.
    std::string ToString() const;
};

// One paid event: what an impression earned.
struct AdValue {
    std::int64_t valueMicros = 0;  // millionths of the currency unit
    std::string currencyCode = "USD";
};

// What a rewarded video grants; the game only cares that it was earned.
struct Reward {
    std::string type = "reward";
    double amount = 1.0;
};

// Whether a mediation adapter finished starting up.
enum class AdapterState { NotReady, Ready };

// "NotReady" or "Ready", as the manager logs it.
const char* AdapterStateName(AdapterState state);

// One adapter's answer to initialisation.
struct AdapterStatus {
    AdapterState state = AdapterState::Ready;
    std::string description;
    int latencyMs = 0;  // how long the adapter took to start
};

// Initialisation's answer: adapter name → its status.
using InitializationStatus = std::map<std::string, AdapterStatus>;

// Settings that apply to every request of a run.
struct RequestConfiguration {
    std::vector<std::string> testDeviceIds;  // devices that get test ads
};

// One ad request. The game always sends an empty one; the fields exist because the SDK has them.
struct AdRequest {
    std::vector<std::string> keywords;
    std::map<std::string, std::string> extras;
};

// Where a banner sits on the screen.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// A banner's size in density-independent pixels; a width of kFullWidth spans the screen.
struct AdSize {
    static constexpr int kFullWidth = -1;
    int width = 320;
    int height = 50;
    bool adaptive = false;

    // The 300×250 medium rectangle.
    static AdSize MediumRectangle() { return {300, 250, false}; }
    // An anchored adaptive banner for a landscape screen of that width (kFullWidth for all of it).
    static AdSize LandscapeAnchoredAdaptive(int width) { return {width, 50, true}; }
    bool operator==(const AdSize&) const = default;
};

// The full-screen ad covering the game, as the desktop overlay draws it.
struct FullScreenAdInfo {
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    double secondsLeft = 0.0;  // real seconds until it ends by itself
    bool rewarded = false;     // closing it before the end earns nothing
};

// A banner on screen, as the desktop front end draws it.
struct BannerInfo {
    std::string unitId;
    AdSize size;
    AdPosition position = AdPosition::Bottom;
};

}  // namespace lh
