// The save store: the player's settings and progress as typed key/value prefs in one SQLite file.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "platform/core/Log.h"

struct sqlite3;
struct sqlite3_stmt;

namespace lh {

enum class PrefType { Int, Float, String };

// Keeps every pref in memory so the game can read them every frame, and writes each change straight
// through to disk so a crash or a kill never loses a change the game was told had been made. Nothing in
// here throws or gives up: a damaged file is set aside, and when the disk refuses a write the game goes
// on with the value in memory. Used from the game's main thread only.
class SaveStore {
  public:
    // One pref as the inspector shows it; only the field matching the type is meaningful.
    struct Entry {
        std::string key;
        PrefType type = PrefType::Int;
        int intValue = 0;
        float floatValue = 0.0f;
        std::string stringValue;
    };

    // Opens (or creates) the store at path and never fails: an unusable file is set aside for a fresh one,
    // and when no file can be used at all the store keeps the prefs in memory only.
    static std::unique_ptr<SaveStore> Open(const std::filesystem::path& path, Log& log);
    // Where the game keeps its save: $XDG_DATA_HOME/lanhouse/save.db, else ~/.local/share/lanhouse/save.db.
    static std::filesystem::path DefaultPath();

    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;
    // Retries anything still unsaved, folds the write-ahead log into the file and closes it.
    ~SaveStore();

    // The stored int, or defaultValue when the key is absent or holds another type.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    // The stored float, or defaultValue when the key is absent or holds another type.
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    // The stored string, or defaultValue when the key is absent or holds another type.
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    // True when the key holds a value of any type.
    bool HasKey(std::string_view key) const;

    // Stores the value (replacing one of any type) and has it on disk by the time this returns.
    void SetInt(std::string_view key, int value);
    // Stores the value like SetInt; NaN is refused with an error line, keeping the previous value.
    void SetFloat(std::string_view key, float value);
    // Stores the value like SetInt; any bytes are kept as they are.
    void SetString(std::string_view key, std::string_view value);

    // Every stored entry, sorted by key (for `print prefs` and the debug inspector).
    std::vector<Entry> Entries() const;
    // The type the key holds, or nothing when it is absent.
    std::optional<PrefType> TypeOf(std::string_view key) const;

    // Folds the write-ahead log into the save file without waiting on anyone; for quiet moments (scene
    // load, pause, quit). While the game writes, a thread of the store's own folds the log whenever it
    // passes about a megabyte, so it stays a few megabytes at most.
    void Checkpoint();
    // Set when the file found at open was unusable and has been set aside, for the desktop to tell the
    // player where the old file went.
    std::optional<std::string> RecoveryNotice() const { return _recoveryNotice; }
    // The file this store reads and writes, made absolute at open.
    const std::filesystem::path& Path() const { return _path; }

  private:
    using Value = std::variant<int, float, std::string>;

    // Lets the map be searched with a string_view so reads never allocate.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };
    using ValueMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

    // How far opening the file got: usable, bad bytes to set aside, or out of reach for now.
    enum class Connection { Ready, Unusable, Unavailable };

    SaveStore(std::filesystem::path path, Log& log);

    void OpenFile();
    Connection Connect(bool loadValues, std::string& problem);
    Connection CheckShape(std::string& problem, bool& fresh);
    Connection LoadValues(std::string& problem);
    bool SetAside(const std::string& problem);
    void Disconnect();
    void FallBackToMemory(std::string_view why);
    void LoadWithoutWriting();

    bool SetAsideForeignLog(std::string& problem);
    // After each commit: asks for a fold once the log has grown.
    static int OnCommit(void* self, sqlite3* db, const char* schema, int pages);

    void Persist(const std::string& key, const Value& value);
    int Upsert(const std::string& key, const Value& value);
    void RetryUnsaved();
    bool ReconnectIfWritable();

    std::filesystem::path _path;
    Log& _log;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    // The connection was opened read-only because the file was; writes reconnect once it is writable.
    bool _readOnly = false;
    ValueMap _values;
    // Keys whose last write did not reach the disk; retried with the next write that does.
    std::unordered_set<std::string, KeyHash, std::equal_to<>> _unsaved;
    std::optional<std::string> _recoveryNotice;
    // PRAGMA user_version of the open file.
    int _schemaVersion = 0;
    class LogFolder;
    std::unique_ptr<LogFolder> _folder;  // folds the log on its own thread; none while read-only
};

}  // namespace lh
