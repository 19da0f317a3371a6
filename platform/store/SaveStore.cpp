// The save store: opening and checking the save file, setting a damaged one aside, and write-through.
#include "platform/store/SaveStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <system_error>

namespace lh {

namespace {

// STRICT keeps a string that looks like a number as text (an ANY column in a plain table would turn
// "007" into 7). WITHOUT ROWID keeps the rows in the key's own b-tree, so an upsert touches one tree.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK(type IN ('int','float','string')),"
    " value ANY NOT NULL) STRICT, WITHOUT ROWID";

constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"
    " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

// What kCreateTable makes, as PRAGMA table_xinfo reports it. The CHECK on type cannot be read back this
// way; rows with an unknown type are skipped when loading instead.
struct ColumnShape {
    std::string_view name;
    std::string_view type;
    int notNull;
    int primaryKey;
};
constexpr ColumnShape kColumns[] = {{"key", "TEXT", 1, 1}, {"type", "TEXT", 1, 0}, {"value", "ANY", 1, 0}};

// The files SQLite keeps beside a database; they belong to it and move with it.
constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

// Opening waits a little for another process (a second copy of the game, a backup tool); writes never
// wait, since a stalled frame is worse than a retry on the next write.
constexpr int kOpenBusyMs = 1000;

// The variant's alternatives are listed in PrefType's order.
constexpr const char* kTypeNames[] = {"int", "float", "string"};

using StatementPtr = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

StatementPtr Prepare(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    return StatementPtr(stmt, &sqlite3_finalize);
}

std::string_view ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    if (text == nullptr) return {};
    return {text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))};
}

std::string_view StorageClassName(int storageClass) {
    switch (storageClass) {
        case SQLITE_INTEGER:
            return "an integer";
        case SQLITE_FLOAT:
            return "a real";
        case SQLITE_TEXT:
            return "text";
        case SQLITE_BLOB:
            return "a blob";
        default:
            return "null";
    }
}

constexpr char kHex[] = "0123456789abcdef";

// Keys are any bytes; control bytes are escaped so one key stays on one log line.
std::string Quoted(std::string_view key) {
    std::string out = "'";
    for (char c : key) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        } else {
            out += c;
        }
    }
    out += "'";
    return out;
}

std::string ErrnoText() {
    return std::error_code(errno, std::generic_category()).message();
}

// Creates each missing folder with mode 0700, as the XDG base directory rules ask for data folders.
bool EnsureDirectory(const std::filesystem::path& dir, std::string& problem) {
    if (dir.empty()) return true;
    std::error_code ec;
    const auto status = std::filesystem::status(dir, ec);
    if (std::filesystem::exists(status)) {
        if (std::filesystem::is_directory(status)) return true;
        problem = dir.string() + " is not a folder";
        return false;
    }
    if (!EnsureDirectory(dir.parent_path(), problem)) return false;
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        problem = "cannot create folder " + dir.string() + ": " + ErrnoText();
        return false;
    }
    return true;
}

// SQLite would create the file 0644; the save is the player's own business, so it is made 0600 first,
// and SQLite gives its -wal and -shm files the same mode. The chmod covers an unusual umask.
void CreatePrivateFileIfMissing(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return;  // already there, or SQLite will report why it cannot be made
    ::fchmod(fd, 0600);
    ::close(fd);
}

bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path out = path;
    out += std::string(suffix);
    return out;
}

std::string LocalTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &local);
    return text;
}

}  // namespace

std::unique_ptr<SaveStore> SaveStore::Open(const std::filesystem::path& path, Log& log) {
    std::unique_ptr<SaveStore> store(new SaveStore(path, log));
    store->OpenFile();
    return store;
}

std::filesystem::path SaveStore::DefaultPath() {
    std::filesystem::path base;
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && std::filesystem::path(dataHome).is_absolute()) {
        base = dataHome;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || *home == '\0') {
            const passwd* entry = ::getpwuid(::getuid());
            home = entry != nullptr ? entry->pw_dir : nullptr;
        }
        if (home != nullptr) base = std::filesystem::path(home) / ".local" / "share";
    }
    return base / "lanhouse" / "save.db";
}

SaveStore::SaveStore(std::filesystem::path path, Log& log) : _path(std::move(path)), _log(log) {
    // SQLite reads a name starting with "file:" as a URI; an absolute path never does.
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(_path, ec);
    if (!ec) _path = std::move(absolute);
}

SaveStore::~SaveStore() {
    Checkpoint();
    if (!_unsaved.empty()) {
        std::string keys;
        for (const std::string& key : _unsaved) keys += " " + Quoted(key);
        _log.Error("save: " + std::to_string(_unsaved.size()) + " change(s) never reached " + _path.string() +
                   ":" + keys);
    }
    Disconnect();
}

void SaveStore::OpenFile() {
    std::string problem;
    if (!EnsureDirectory(_path.parent_path(), problem)) {
        FallBackToMemory(problem);
        return;
    }
    Connection connection = Connect(true, problem);
    if (connection == Connection::Unusable) {
        Disconnect();
        _values.clear();
        if (!SetAside(problem)) return;
        connection = Connect(true, problem);
    }
    if (connection != Connection::Ready) {
        FallBackToMemory(problem);
        LoadWithoutWriting();
    }
}

// In a folder the game may not write, SQLite cannot make the -wal and -shm it needs even to read a WAL
// file. The save is still there, so the prefs are read straight from the file, leaving it untouched.
void SaveStore::LoadWithoutWriting() {
    if (!Exists(_path) || ::access(_path.parent_path().c_str(), W_OK) == 0) return;
    // Only the URI form can ask for an immutable file; '%', '?', '#' and odd bytes must be escaped in it.
    std::string uri = "file:";
    for (char c : _path.native()) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7f || c == '%' || c == '?' || c == '#') {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0xf];
        } else {
            uri += c;
        }
    }
    uri += "?immutable=1";
    constexpr int kFlags =
        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    std::string problem;
    bool fresh = false;
    if (sqlite3_open_v2(uri.c_str(), &_db, kFlags, nullptr) == SQLITE_OK &&
        CheckShape(problem, fresh) == Connection::Ready && !fresh) {
        if (LoadValues(problem) == Connection::Ready) {
            _log.Info("save: read " + std::to_string(_values.size()) + " prefs from " + _path.string() +
                      " without writing to it");
        } else {
            _values.clear();
        }
    }
    Disconnect();
}

SaveStore::Connection SaveStore::Connect(bool loadValues, std::string& problem) {
    CreatePrivateFileIfMissing(_path);
    constexpr int kFlags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    int rc = sqlite3_open_v2(_path.c_str(), &_db, kFlags, nullptr);
    // Only these two say the bytes themselves are bad; anything else (locked, no permission, I/O) is
    // about the circumstances, and the file must be left exactly where it is.
    const auto classify = [&](int code) {
        problem = _db != nullptr ? sqlite3_errmsg(_db) : sqlite3_errstr(code);
        const int primary = code & 0xff;
        return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Connection::Unusable
                                                                     : Connection::Unavailable;
    };
    if (rc != SQLITE_OK) return classify(rc);

    // Until the file has passed its checks, closing must not fold its log into it.
    sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_db_config(_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_busy_timeout(_db, kOpenBusyMs);

    // A row that breaks the CHECK on type is the loader's to skip by key, not a reason to set the whole
    // file aside; quick_check leaves CHECK constraints alone while they are ignored.
    sqlite3_exec(_db, "PRAGMA ignore_check_constraints=ON", nullptr, nullptr, nullptr);
    StatementPtr check = Prepare(_db, "PRAGMA quick_check", rc);
    if (rc != SQLITE_OK) return classify(rc);
    std::string verdict;
    while ((rc = sqlite3_step(check.get())) == SQLITE_ROW) {
        if (!verdict.empty()) verdict += "; ";
        verdict += ColumnText(check.get(), 0);
    }
    if (rc != SQLITE_DONE) return classify(rc);
    check.reset();
    sqlite3_exec(_db, "PRAGMA ignore_check_constraints=OFF", nullptr, nullptr, nullptr);
    if (verdict != "ok") {
        problem = "quick_check says " + verdict;
        return Connection::Unusable;
    }

    bool fresh = false;
    const Connection shape = CheckShape(problem, fresh);
    if (shape != Connection::Ready) return shape;

    _readOnly = sqlite3_db_readonly(_db, "main") == 1;
    if (fresh && _readOnly) {
        problem = "the file is empty and read-only";
        return Connection::Unavailable;
    }
    StatementPtr journal = Prepare(_db, "PRAGMA journal_mode=WAL", rc);
    if (rc == SQLITE_OK) rc = sqlite3_step(journal.get());
    if (rc != SQLITE_ROW || ColumnText(journal.get(), 0) != "wal") {
        _log.Error("save: " + _path.string() + " cannot use a write-ahead log; writes will be slower");
    }
    journal.reset();
    // NORMAL in WAL mode: a commit is in the log once the write returns, which survives the game being
    // killed; only a power cut can lose the last few. Checkpoints happen at quiet moments, never in a write.
    rc = sqlite3_exec(_db, "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0", nullptr, nullptr,
                      nullptr);
    if (rc == SQLITE_OK && fresh) rc = sqlite3_exec(_db, kCreateTable, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return classify(rc);

    if (loadValues) {
        const Connection loaded = LoadValues(problem);
        if (loaded != Connection::Ready) return loaded;
    }
    sqlite3_stmt* upsert = nullptr;
    rc = sqlite3_prepare_v3(_db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
    if (rc != SQLITE_OK) return classify(rc);
    _upsert = upsert;

    sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_busy_timeout(_db, 0);
    if (_readOnly) {
        _log.Error("save: " + _path.string() +
                   " is read-only; changes stay in memory until it can be written");
    }
    return Connection::Ready;
}

SaveStore::Connection SaveStore::CheckShape(std::string& problem, bool& fresh) {
    const auto failed = [&](int code) {
        problem = sqlite3_errmsg(_db);
        const int primary = code & 0xff;
        return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Connection::Unusable
                                                                     : Connection::Unavailable;
    };
    int rc = 0;
    StatementPtr count = Prepare(_db, "SELECT count(*) FROM sqlite_schema", rc);
    if (rc == SQLITE_OK) rc = sqlite3_step(count.get());
    if (rc != SQLITE_ROW) return failed(rc);
    if (sqlite3_column_int(count.get(), 0) == 0) {
        fresh = true;
        return Connection::Ready;
    }

    problem = "its prefs table is not the one the game makes";
    StatementPtr table = Prepare(
        _db, "SELECT type, ncol, wr, strict FROM pragma_table_list('prefs') WHERE schema = 'main'", rc);
    if (rc != SQLITE_OK) return failed(rc);
    rc = sqlite3_step(table.get());
    if (rc == SQLITE_DONE) {
        problem = "it has no prefs table";
        return Connection::Unusable;
    }
    if (rc != SQLITE_ROW) return failed(rc);
    if (ColumnText(table.get(), 0) != "table" || sqlite3_column_int(table.get(), 1) != std::ssize(kColumns) ||
        sqlite3_column_int(table.get(), 2) != 1 || sqlite3_column_int(table.get(), 3) != 1) {
        return Connection::Unusable;
    }

    StatementPtr columns = Prepare(
        _db, "SELECT name, type, \"notnull\", pk, hidden FROM pragma_table_xinfo('prefs', 'main')", rc);
    if (rc != SQLITE_OK) return failed(rc);
    size_t index = 0;
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
        if (index == std::size(kColumns)) return Connection::Unusable;
        const ColumnShape& want = kColumns[index++];
        const std::string_view type = ColumnText(columns.get(), 1);
        if (ColumnText(columns.get(), 0) != want.name || type.size() != want.type.size() ||
            sqlite3_strnicmp(type.data(), want.type.data(), static_cast<int>(type.size())) != 0 ||
            sqlite3_column_int(columns.get(), 2) != want.notNull ||
            sqlite3_column_int(columns.get(), 3) != want.primaryKey ||
            sqlite3_column_int(columns.get(), 4) != 0) {
            return Connection::Unusable;
        }
    }
    if (rc != SQLITE_DONE) return failed(rc);
    if (index != std::size(kColumns)) return Connection::Unusable;
    return Connection::Ready;
}

SaveStore::Connection SaveStore::LoadValues(std::string& problem) {
    int rc = 0;
    StatementPtr rows = Prepare(_db, "SELECT key, type, value FROM prefs", rc);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(rows.get());
        if (rc != SQLITE_ROW) break;
        sqlite3_stmt* row = rows.get();
        // The storage class must be read before any conversion of the same column.
        const int storageClass = sqlite3_column_type(row, 2);
        std::string key(ColumnText(row, 0));
        const std::string type(ColumnText(row, 1));
        std::string why;
        Value value;
        if (type == "int" && storageClass == SQLITE_INTEGER) {
            const sqlite3_int64 number = sqlite3_column_int64(row, 2);
            if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()) {
                value = static_cast<int>(number);
            } else {
                why = "int out of range";
            }
        } else if (type == "float" && storageClass == SQLITE_FLOAT) {
            // Only floats are ever written; a double beyond float range would be undefined to narrow.
            const double number = sqlite3_column_double(row, 2);
            if (std::isfinite(number) && std::abs(number) > std::numeric_limits<float>::max()) {
                why = "float out of range";
            } else {
                value = static_cast<float>(number);
            }
        } else if (type == "string" && storageClass == SQLITE_TEXT) {
            value = std::string(ColumnText(row, 2));
        } else if (type == "int" || type == "float" || type == "string") {
            why = type + " stored as " + std::string(StorageClassName(storageClass));
        } else {
            why = "unknown type " + Quoted(type);
        }
        if (!why.empty()) {
            _log.Error("save: skipped " + Quoted(key) + " in " + _path.string() + ": " + why);
            continue;
        }
        _values.insert_or_assign(std::move(key), std::move(value));
    }
    if (rc == SQLITE_DONE) return Connection::Ready;
    problem = sqlite3_errmsg(_db);
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Connection::Unusable
                                                                 : Connection::Unavailable;
}

bool SaveStore::SetAside(const std::string& problem) {
    const std::string stamp = LocalTimestamp();
    std::filesystem::path target;
    for (int attempt = 1;; ++attempt) {
        target = WithSuffix(_path, ".corrupt-" + stamp + (attempt > 1 ? "-" + std::to_string(attempt) : ""));
        bool taken = Exists(target);
        for (const char* sidecar : kSidecars) taken = taken || Exists(WithSuffix(target, sidecar));
        if (!taken) break;
    }
    std::error_code ec;
    std::filesystem::rename(_path, target, ec);
    // Its -wal must go too: left behind, SQLite would replay it into the fresh save.
    for (const char* sidecar : kSidecars) {
        if (ec) break;
        const std::filesystem::path from = WithSuffix(_path, sidecar);
        if (Exists(from)) std::filesystem::rename(from, WithSuffix(target, sidecar), ec);
    }
    if (ec) {
        FallBackToMemory(problem + "; could not move it aside to " + target.string() + ": " + ec.message());
        return false;
    }
    _log.Error("save: " + _path.string() + " could not be used (" + problem + "); moved it to " +
               target.string() + " and started a fresh save");
    _recoveryNotice =
        "The save file could not be read, so a fresh one was started. The old file was kept as " +
        target.string() + ".";
    return true;
}

void SaveStore::Disconnect() {
    sqlite3_finalize(_upsert);
    _upsert = nullptr;
    sqlite3_close(_db);
    _db = nullptr;
    _readOnly = false;
}

void SaveStore::FallBackToMemory(std::string_view why) {
    Disconnect();
    _unsaved.clear();
    _log.Error("save: cannot use " + _path.string() + " (" + std::string(why) +
               "); prefs are kept in memory only until the game quits");
}

int SaveStore::GetInt(std::string_view key, int defaultValue) const {
    const auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

float SaveStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    const float* value = std::get_if<float>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

std::string SaveStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = _values.find(key);
    const std::string* value = it != _values.end() ? std::get_if<std::string>(&it->second) : nullptr;
    return value != nullptr ? *value : std::string(defaultValue);
}

bool SaveStore::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

std::optional<PrefType> SaveStore::TypeOf(std::string_view key) const {
    const auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    return static_cast<PrefType>(it->second.index());
}

// A value the file already holds is not written again: menus re-apply every setting when they close, and
// the log should not grow for nothing. A key whose last write failed is always written.
void SaveStore::SetInt(std::string_view key, int value) {
    auto it = _values.find(key);
    if (it == _values.end()) {
        it = _values.emplace(std::string(key), value).first;
    } else {
        const int* old = std::get_if<int>(&it->second);
        if (old != nullptr && *old == value && !_unsaved.contains(key)) return;
        it->second = value;
    }
    Persist(it->first, it->second);
}

void SaveStore::SetFloat(std::string_view key, float value) {
    // SQLite stores NaN as NULL, which the table refuses; a NaN setting is a bug upstream anyway.
    if (std::isnan(value)) {
        _log.Error("save: refused NaN for " + Quoted(key) + "; it keeps its previous value");
        return;
    }
    auto it = _values.find(key);
    if (it == _values.end()) {
        it = _values.emplace(std::string(key), value).first;
    } else {
        // Bitwise, so that -0 replaces 0.
        const float* old = std::get_if<float>(&it->second);
        if (old != nullptr && std::bit_cast<std::uint32_t>(*old) == std::bit_cast<std::uint32_t>(value) &&
            !_unsaved.contains(key)) {
            return;
        }
        it->second = value;
    }
    Persist(it->first, it->second);
}

void SaveStore::SetString(std::string_view key, std::string_view value) {
    auto it = _values.find(key);
    if (it == _values.end()) {
        it = _values.emplace(std::string(key), std::string(value)).first;
    } else if (std::string* old = std::get_if<std::string>(&it->second)) {
        if (*old == value && !_unsaved.contains(key)) return;
        old->assign(value);
    } else {
        it->second.emplace<std::string>(value);
    }
    Persist(it->first, it->second);
}

std::vector<SaveStore::Entry> SaveStore::Entries() const {
    std::vector<Entry> entries;
    entries.reserve(_values.size());
    for (const auto& [key, value] : _values) {
        Entry entry;
        entry.key = key;
        entry.type = static_cast<PrefType>(value.index());
        if (const int* i = std::get_if<int>(&value)) entry.intValue = *i;
        if (const float* f = std::get_if<float>(&value)) entry.floatValue = *f;
        if (const std::string* s = std::get_if<std::string>(&value)) entry.stringValue = *s;
        entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return entries;
}

void SaveStore::Checkpoint() {
    RetryUnsaved();
    if (_db == nullptr || _readOnly) return;
    // PASSIVE never waits for readers; whatever it cannot fold now waits for the next quiet moment.
    const int rc = sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK)
        _log.Error("save: checkpoint of " + _path.string() + " failed: " + sqlite3_errmsg(_db));
}

void SaveStore::Persist(const std::string& key, const Value& value) {
    if (_readOnly) ReconnectIfWritable();
    if (_db == nullptr) return;  // memory only; said so once already
    const int rc = Upsert(key, value);
    if (rc != SQLITE_OK) {
        _log.Error("save: could not write " + Quoted(key) + " to " + _path.string() + ": " +
                   sqlite3_errmsg(_db) + "; keeping it in memory and trying again with the next write");
        _unsaved.insert(key);
        if ((rc & 0xff) == SQLITE_READONLY) _readOnly = true;
        return;
    }
    if (!_unsaved.empty()) {
        _unsaved.erase(key);
        RetryUnsaved();
    }
}

int SaveStore::Upsert(const std::string& key, const Value& value) {
    // SQLITE_STATIC: key and value outlive the step, and nothing steps the statement without rebinding.
    sqlite3_bind_text(_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(_upsert, 2, kTypeNames[value.index()], -1, SQLITE_STATIC);
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(_upsert, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_double(_upsert, 3, static_cast<double>(*f));
    } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_text(_upsert, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    const int rc = sqlite3_step(_upsert);
    sqlite3_reset(_upsert);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void SaveStore::RetryUnsaved() {
    if (_unsaved.empty()) return;
    if (_readOnly) ReconnectIfWritable();
    if (_db == nullptr || _readOnly) return;
    for (auto it = _unsaved.begin(); it != _unsaved.end();) {
        const auto value = _values.find(*it);
        if (value != _values.end() && Upsert(value->first, value->second) != SQLITE_OK) return;
        it = _unsaved.erase(it);
    }
}

bool SaveStore::ReconnectIfWritable() {
    if (::access(_path.c_str(), W_OK) != 0) return false;
    Disconnect();
    // SQLite gave the -wal and -shm it made while the save was read-only the save's mode back then; left
    // that way they would keep the new connection read-only too.
    struct stat save {};
    if (::stat(_path.c_str(), &save) == 0) {
        for (const char* sidecar : {"-wal", "-shm"}) {
            const std::filesystem::path path = WithSuffix(_path, sidecar);
            if (Exists(path) && ::access(path.c_str(), W_OK) != 0) ::chmod(path.c_str(), save.st_mode & 0777);
        }
    }
    std::string problem;
    if (Connect(false, problem) != Connection::Ready) {
        FallBackToMemory(problem);
        return false;
    }
    return true;
}

}  // namespace lh
