// The game's diagnostic log.
#include "platform/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace lh {

Log::~Log() {
    if (_file != nullptr) std::fclose(_file);
}

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}

void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    const char* tag = level == LogLevel::Error ? "error: " : "";
    if (level == LogLevel::Error) ++_errorCount;
    if (_file != nullptr) {
        const bool written =
            std::fprintf(_file, "%s%.*s\n", tag, static_cast<int>(text.size()), text.data()) >= 0;
        if (std::fflush(_file) != 0 || !written) {
            // A full disk or a device that takes nothing: said once, and the file is let go.
            _fileError = std::error_code(errno, std::generic_category()).message();
            std::fclose(_file);
            _file = nullptr;
            std::fprintf(stderr, "error: cannot write the log file %s: %s\n", _filePath.c_str(),
                         _fileError.c_str());
        }
    }
    if ((level == LogLevel::Error && !_muted) || (level == LogLevel::Info && _echoInfo)) {
        std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(text.size()), text.data());
    }
    if (_capture) {
        if (_captureLimit != 0 && _captured.size() >= _captureLimit) _captured.pop_front();
        _captured.push_back({level, std::string(text)});
    }
}

bool Log::OpenFile(const std::filesystem::path& path) {
    // The log names the player's files and folders: it is theirs alone, however it came to exist.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    struct stat info {};
    if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 077) != 0)
        ::fchmod(fd, info.st_mode & 0700);
    std::FILE* f = fd >= 0 ? ::fdopen(fd, "a") : nullptr;
    if (f == nullptr) {
        if (fd >= 0) ::close(fd);
        Error("cannot open log file " + path.string());
        return false;
    }
    if (_file != nullptr) std::fclose(_file);
    _file = f;
    _filePath = path.string();
    _fileError.clear();
    return true;
}

void Log::SetCapture(bool on) {
    _capture = on;
    if (!on) _captured.clear();
}

void Log::DropCaptured(std::size_t lines) {
    _captured.erase(_captured.begin(),
                    _captured.begin() + static_cast<std::ptrdiff_t>(std::min(lines, _captured.size())));
}

bool Log::CapturedContains(std::string_view text) const {
    for (const LogLine& line : _captured) {
        if (line.text.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace lh
