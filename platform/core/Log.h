// The game's diagnostic log: ordinary and error lines, an optional file, and a capture for tests.
#pragma once

#include <cstddef>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lh {

enum class LogLevel { Info, Error };

// One line written to the log.
struct LogLine {
    LogLevel level;
    std::string text;
};

// Where the game's diagnostic lines go. Nothing in the game reads them back; tests and scripts do,
// through the capture.
class Log {
  public:
    Log() = default;
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;
    ~Log();

    // Writes an ordinary line.
    void Info(std::string_view text);
    // Writes an error line.
    void Error(std::string_view text);
    // Writes a line at the given level.
    void Write(LogLevel level, std::string_view text);

    // Appends every following line to a file; returns false (and keeps logging elsewhere) when it cannot
    // be opened.
    // The file is made (or left) mode 0600. A write the file refuses (a full disk) is said once on standard
    // error and the file is closed; FileError then says why.
    bool OpenFile(const std::filesystem::path& path);
    // Why the log file stopped taking lines; empty while it takes them (or when there is none).
    const std::string& FileError() const { return _fileError; }
    // Copies ordinary lines to standard error when on (error lines always go there unless muted).
    void SetEcho(bool echoInfo) { _echoInfo = echoInfo; }
    // Keeps error lines off standard error (tests that provoke errors on purpose).
    void SetMuted(bool muted) { _muted = muted; }

    // Starts or stops keeping lines in memory.
    void SetCapture(bool on);
    // Keeps at most this many lines, dropping the oldest beyond it (0: no limit), so a long run's capture
    // stays bounded.
    void SetCaptureLimit(std::size_t lines) { _captureLimit = lines; }
    // The lines kept since capture started or since the last ClearCaptured, oldest first.
    const std::deque<LogLine>& Captured() const { return _captured; }
    void ClearCaptured() { _captured.clear(); }
    // Forgets the oldest `lines` kept lines.
    void DropCaptured(std::size_t lines);
    // True when a kept line contains the text.
    bool CapturedContains(std::string_view text) const;

    // How many error lines were written since start.
    int ErrorCount() const { return _errorCount; }

  private:
    std::FILE* _file = nullptr;
    std::string _filePath;   // the file's name, for the error when it stops taking lines
    std::string _fileError;  // why it stopped
    bool _echoInfo = false;
    bool _muted = false;
    bool _capture = false;
    int _errorCount = 0;
    std::size_t _captureLimit = 0;
    std::deque<LogLine> _captured;
};

}  // namespace lh
