// The device the game runs on, as the game sees it: internet reachability, application focus, and
// opening web addresses.
#pragma once

#include <memory>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/core/Service.h"
#include "platform/devices/UrlOpener.h"

namespace lh {

class Log;
class World;

// Stands in for the phone or computer. Headless runs and tests set reachability and focus by hand;
// the desktop feeds them from the machine (see ReachabilityProbe) and swaps in a real URL opener.
class Devices : public Service {
  public:
    // Starts online and focused, opening addresses into the log (HeadlessUrlOpener).
    explicit Devices(Log& log);
    // The same, writing to the log of the world the service is added to, from its first frame (or
    // focus change) on; lines written before that go to standard error only when they are errors.
    Devices();
    ~Devices() override;

    // Whether the internet can be reached (ads load, the store opens); starts true.
    bool IsInternetReachable() const { return _reachable; }
    void SetInternetReachable(bool reachable) { _reachable = reachable; }

    // Tells every live component the application gained or lost focus, then that it was resumed or
    // paused (OnApplicationFocus(hasFocus), then OnApplicationPause(!hasFocus)), as phones do.
    void SetApplicationFocus(World& world, bool hasFocus);
    // True unless the last focus change took focus away.
    bool HasFocus() const { return _focused; }

    // Opens a web address through the opener in use; false when it refused or failed.
    bool OpenUrl(std::string_view url);
    // Swaps the opener (null = the headless one again).
    void SetUrlOpener(std::unique_ptr<UrlOpener> opener);
    // The opener in use.
    UrlOpener& Opener() { return *_opener; }

    // Picks up the world's log when none was given.
    void EarlyUpdate(World& world) override;
    void OnSceneLoaded(World& world, int sceneId) override;

  private:
    void UseLogOf(World& world);

    Log _ownLog;  // until the world's log is known
    Log* _log;    // the log lines go to
    bool _logGiven = false;
    std::unique_ptr<UrlOpener> _opener;
    bool _reachable = true;
    bool _focused = true;
};

}  // namespace lh
