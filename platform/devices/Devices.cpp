// The simulated device: reachability, focus and opening addresses.
#include "platform/devices/Devices.h"

#include "platform/core/World.h"
#include "platform/devices/HeadlessUrlOpener.h"

namespace lh {

Devices::Devices(Log& log) : _log(&log), _logGiven(true), _opener(std::make_unique<HeadlessUrlOpener>()) {}

Devices::Devices() : _log(&_ownLog), _opener(std::make_unique<HeadlessUrlOpener>()) {}

void Devices::UseLogOf(World& world) {
    if (!_logGiven) {
        _log = &world.GetLog();
        _logGiven = true;
    }
}

void Devices::EarlyUpdate(World& world) {
    UseLogOf(world);
}

void Devices::OnSceneLoaded(World& world, int /*sceneId*/) {
    UseLogOf(world);
}

Devices::~Devices() = default;

void Devices::SetApplicationFocus(World& world, bool hasFocus) {
    UseLogOf(world);
    _focused = hasFocus;
    world.SendApplicationFocus(hasFocus);
    world.SendApplicationPause(!hasFocus);
}

bool Devices::OpenUrl(std::string_view url) {
    return _opener->Open(url, *_log);
}

void Devices::SetUrlOpener(std::unique_ptr<UrlOpener> opener) {
    _opener = opener != nullptr ? std::move(opener) : std::make_unique<HeadlessUrlOpener>();
}

}  // namespace lh
