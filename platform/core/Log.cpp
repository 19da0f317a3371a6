// The game's diagnostic log.
#include "platform/core/Log.h"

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
        std::fprintf(_file, "%s%.*s\n", tag, static_cast<int>(text.size()), text.data());
        std::fflush(_file);
    }
    if ((level == LogLevel::Error && !_muted) || (level == LogLevel::Info && _echoInfo)) {
        std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(text.size()), text.data());
    }
    if (_capture) _captured.push_back({level, std::string(text)});
}

bool Log::OpenFile(const std::filesystem::path& path) {
    std::FILE* f = std::fopen(path.c_str(), "a");
    if (f == nullptr) {
        Error("cannot open log file " + path.string());
        return false;
    }
    if (_file != nullptr) std::fclose(_file);
    _file = f;
    return true;
}

void Log::SetCapture(bool on) {
    _capture = on;
    if (!on) _captured.clear();
}

bool Log::CapturedContains(std::string_view text) const {
    for (const LogLine& line : _captured) {
        if (line.text.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace lh
