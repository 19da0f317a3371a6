// Checking web addresses and starting xdg-open on them without a shell.
#include "platform/devices/SystemUrlOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/core/Log.h"

extern char** environ;

namespace lh {

namespace {
constexpr std::size_t kMaxUrlLength = 2048;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t k = 0; k < prefix.size(); ++k) {
        if (std::tolower(static_cast<unsigned char>(text[k])) != prefix[k]) return false;
    }
    return true;
}
}  // namespace

bool SystemUrlOpener::IsOpenable(std::string_view url, std::string& whyNot) {
    std::size_t schemeLength = 0;
    if (StartsWithNoCase(url, "https://"))
        schemeLength = 8;
    else if (StartsWithNoCase(url, "http://"))
        schemeLength = 7;
    else
        return whyNot = "only http and https addresses are opened", false;
    if (url.size() > kMaxUrlLength) return whyNot = "longer than 2048 characters", false;
    for (char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) return whyNot = "contains a space or a control character", false;
    }
    const std::string_view rest = url.substr(schemeLength);
    const std::size_t hostEnd = rest.find_first_of("/?#");
    if (rest.substr(0, hostEnd).empty()) return whyNot = "has no host", false;
    return true;
}

void SystemUrlOpener::ReapFinished() {
    std::erase_if(_children, [](int pid) {
        int status = 0;
        const pid_t done = waitpid(static_cast<pid_t>(pid), &status, WNOHANG);
        return done != 0;  // finished, or not ours to wait for any more
    });
}

SystemUrlOpener::~SystemUrlOpener() {
    ReapFinished();
}

bool SystemUrlOpener::Open(std::string_view url, Log& log) {
    ReapFinished();
    std::string whyNot;
    if (!IsOpenable(url, whyNot)) {
        log.Error("open url refused (" + whyNot + "): " + std::string(url.substr(0, 200)));
        return false;
    }
    std::string program = "xdg-open";
    std::string argument(url);
    char* argv[] = {program.data(), argument.data(), nullptr};

    // The browser must not read the game's terminal input.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        log.Error("open url: could not start xdg-open: " + std::string(std::strerror(rc)));
        return false;
    }
    _children.push_back(static_cast<int>(pid));
    log.Info("open url: " + argument);
    return true;
}

}  // namespace lh
