// The desktop's URL opener: hands web addresses to the user's browser through xdg-open.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/devices/UrlOpener.h"

namespace lh {

// Starts `xdg-open <address>` as its own process, with the address as one argument and no shell in
// between, and does not wait for the browser. Only http and https addresses are opened: the game opens
// addresses from its own settings (store page, policy page), and refusing every other scheme keeps a
// bad or tampered setting from launching local files (file:), other programs' handlers (mailto:,
// steam:, custom schemes) or anything else xdg-open would happily run.
class SystemUrlOpener : public UrlOpener {
  public:
    SystemUrlOpener() = default;
    SystemUrlOpener(const SystemUrlOpener&) = delete;
    SystemUrlOpener& operator=(const SystemUrlOpener&) = delete;
    // Collects finished xdg-open processes; browsers still starting are left to run.
    ~SystemUrlOpener() override;

    // Starts xdg-open on an openable address; a refused one is an error line and starts nothing.
    bool Open(std::string_view url, Log& log) override;

    // True when the address may be opened: http:// or https:// (any letter case), a host, at most
    // 2048 characters, and no spaces or control characters. Otherwise false with the reason.
    static bool IsOpenable(std::string_view url, std::string& whyNot);

  private:
    // Collects xdg-open processes that have finished, so none linger as zombies.
    void ReapFinished();

    std::vector<int> _children;  // process ids of xdg-open runs not yet collected
};

}  // namespace lh
