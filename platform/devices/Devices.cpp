// The simulated device: reachability, focus and opening addresses.
#include "platform/devices/Devices.h"

#include "platform/core/World.h"
#include "platform/devices/HeadlessUrlOpener.h"

namespace lh {

Devices::Devices(Log& log) : _log(log), _opener(std::make_unique<HeadlessUrlOpener>()) {}

Devices::~Devices() = default;

void Devices::SetApplicationFocus(World& world, bool hasFocus) {
    _focused = hasFocus;
    world.SendApplicationFocus(hasFocus);
    world.SendApplicationPause(!hasFocus);
}

bool Devices::OpenUrl(std::string_view url) {
    return _opener->Open(url, _log);
}

void Devices::SetUrlOpener(std::unique_ptr<UrlOpener> opener) {
    _opener = opener != nullptr ? std::move(opener) : std::make_unique<HeadlessUrlOpener>();
}

}  // namespace lh
