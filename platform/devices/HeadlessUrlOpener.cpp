// Writing opened addresses to the log.
#include "platform/devices/HeadlessUrlOpener.h"

#include "platform/core/Log.h"

namespace lh {

bool HeadlessUrlOpener::Open(std::string_view url, Log& log) {
    _opened.emplace_back(url);
    log.Info("open url: " + std::string(url));
    return true;
}

}  // namespace lh
