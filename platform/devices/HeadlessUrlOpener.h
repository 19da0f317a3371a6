// The URL opener of headless runs and tests: it writes the address to the log instead of opening it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/devices/UrlOpener.h"

namespace lh {

// Opens nothing: writes "open url: <address>" to the log, keeps the address, and reports success, so a
// scenario script can check which page the game would have shown.
class HeadlessUrlOpener : public UrlOpener {
  public:
    // Writes "open url: <address>" and reports success.
    bool Open(std::string_view url, Log& log) override;
    // Every address asked for, in order.
    const std::vector<std::string>& Opened() const { return _opened; }

  private:
    std::vector<std::string> _opened;
};

}  // namespace lh
