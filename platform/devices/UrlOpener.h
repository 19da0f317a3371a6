// How the game opens a web address outside itself (the store page, the privacy policy).
#pragma once

#include <string_view>

namespace lh {

class Log;

// Opens a web address somewhere outside the game: a browser on the desktop, a log line headless.
class UrlOpener {
  public:
    virtual ~UrlOpener();
    // Opens the address; false (with an error line) when it was refused or could not be opened.
    virtual bool Open(std::string_view url, Log& log) = 0;
};

}  // namespace lh
