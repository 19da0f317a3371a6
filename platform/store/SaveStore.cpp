// The save store: opening and checking the save file, setting a damaged one aside, and write-through.
#include "platform/store/SaveStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <limits>
#include <stop_token>
#include <system_error>
#include <thread>

namespace lh {

namespace {

// STRICT keeps a string that looks like a number as text (an ANY column in a plain table would turn
// "007" into 7). WITHOUT ROWID keeps the rows in the key's own b-tree, so an upsert touches one tree.
// The CHECK is written with ORs: an IN list makes SQLite build two ephemeral tables on every upsert.
constexpr const char* kPrefsColumns =
    "(key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK(type = 'int' OR type = 'float' OR type = 'string'),"
    " value ANY NOT NULL) STRICT, WITHOUT ROWID";

// The schema version in PRAGMA user_version. 0 is a save from before versions were kept (its table may
// carry the slow CHECK); it is rebuilt as version 1 when it is opened for writing. A higher one comes
// from a newer game: it is read, never written.
constexpr int kSchemaVersion = 1;

std::string CreateTableSql() {
    return std::string("CREATE TABLE prefs") + kPrefsColumns +
           "; PRAGMA user_version = " + std::to_string(kSchemaVersion);
}

// Rows the table refuses (an unknown type) were skipped when loading and are left out.
std::string RebuildTableSql() {
    return std::string("BEGIN IMMEDIATE; CREATE TABLE prefs_rebuilt") + kPrefsColumns +
           "; INSERT OR IGNORE INTO prefs_rebuilt(key, type, value) SELECT key, type, value FROM prefs;"
           " DROP TABLE prefs; ALTER TABLE prefs_rebuilt RENAME TO prefs; PRAGMA user_version = " +
           std::to_string(kSchemaVersion) + "; COMMIT";
}

// How every SQLite database file begins.
constexpr std::string_view kDatabaseMagic{"SQLite format 3\0", 16};

// Once the log holds this many pages (4 KiB each) after a commit, the folder thread folds it into the
// file at the next pause in the writes; the next write then starts the log again from its beginning, so
// it stays near this size.
constexpr int kFoldPages = 256;
// A fold only lets the log start again if it caught up with every write, and writes that never pause get
// no fold from the thread: past this many pages the writer folds itself, so the log stays under about
// 4 MB however fast the writes come.
constexpr int kFoldNowPages = 960;

constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"
    " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

// What the game makes (kPrefsColumns), as PRAGMA table_xinfo reports it. The CHECK on type cannot be read
// back this way; rows with an unknown type are skipped when loading instead. A plain (not STRICT) table of
// the same shape is accepted when its value column has no type, so that nothing converts what it holds; saves
// written by hand or by tools from the documented schema look like that.
struct ColumnShape {
    std::string_view name;
    std::string_view type;
    std::string_view plainType;  // the type in a table that is not STRICT
    int notNull;
    int primaryKey;
};
constexpr ColumnShape kColumns[] = {
    {"key", "TEXT", "TEXT", 1, 1}, {"type", "TEXT", "TEXT", 1, 0}, {"value", "ANY", "", 1, 0}};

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
// and SQLite gives its -wal and -shm files the same mode. MakePrivate covers an unusual umask.
void CreatePrivateFileIfMissing(const std::filesystem::path& path) {
    // Without O_EXCL a symlink to a file not made yet is followed, so the file it names starts private too.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;  // already there and read-only, or SQLite will report why it cannot be made
    ::close(fd);
}

// A save or log that came to exist some other way (made by SQLite through a symlink, copied in, an older
// game's) loses its group and other bits; only regular files, so a device named instead is left alone.
void MakePrivate(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || (info.st_mode & 077) == 0) return;
    ::chmod(path.c_str(), info.st_mode & 0700);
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

// Folds the log into the save through a connection of its own on a thread of its own: a passive fold
// never takes the write lock, so the game's writes go on while it copies pages, and no frame waits on it.
// A fold syncs the log and the file to disk, and a write made meanwhile is several times slower than one
// made alone: so the thread waits for a quiet moment (no write for a few milliseconds, the game's usual
// pace) before it starts. Writes that never pause leave the fold to the writer, once the log is long.
class SaveStore::LogFolder {
  public:
    explicit LogFolder(std::filesystem::path path)
        : _path(std::move(path)), _thread([this](const std::stop_token& stop) { Run(stop); }) {}
    LogFolder(const LogFolder&) = delete;
    LogFolder& operator=(const LogFolder&) = delete;
    ~LogFolder() {
        _thread.request_stop();
        _thread.join();
    }

    // Counts a commit, so the thread can tell when writes have paused.
    void Committed() { _commits.fetch_add(1, std::memory_order_relaxed); }

    // Asks for a fold at the next quiet moment; never waits. While one is asked for or under way, asking
    // again costs a load: the writer asks after every commit past the mark, and a wake-up each time would
    // cost more than the write itself.
    void Ask() {
        if (_pending.exchange(true, std::memory_order_acq_rel)) return;
        {
            const std::lock_guard<std::mutex> lock(_mutex);
            _asked = true;
        }
        _wake.notify_one();
    }

  private:
    void Run(const std::stop_token& stop) {
        sqlite3* db = nullptr;
        while (true) {
            {
                std::unique_lock<std::mutex> lock(_mutex);
                if (!_wake.wait(lock, stop, [this] { return _asked; })) break;
                _asked = false;
            }
            if (!AwaitQuiet(stop)) break;
            if (db == nullptr) {
                constexpr int kFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
                if (sqlite3_open_v2(_path.c_str(), &db, kFlags, nullptr) != SQLITE_OK) {
                    sqlite3_close(db);
                    db = nullptr;
                    _pending.store(false, std::memory_order_release);
                    continue;
                }
                // The game's own connection does the last fold when it closes.
                sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
                sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
                // A connection knows the file is in WAL mode only once it has read from it.
                sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
            }
            // Busy (a fold already running elsewhere) is fine: the next ask tries again.
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            _pending.store(false, std::memory_order_release);
        }
        sqlite3_close(db);
    }

    // Returns once no commit came for kQuiet; false when the store is closing.
    bool AwaitQuiet(const std::stop_token& stop) {
        constexpr auto kQuiet = std::chrono::milliseconds(3);
        std::uint64_t seen = _commits.load(std::memory_order_relaxed);
        while (!stop.stop_requested()) {
            std::this_thread::sleep_for(kQuiet);
            const std::uint64_t now = _commits.load(std::memory_order_relaxed);
            if (now == seen) return true;
            seen = now;
        }
        return false;
    }

    std::filesystem::path _path;
    std::mutex _mutex;
    std::condition_variable_any _wake;
    bool _asked = false;
    std::atomic<bool> _pending{false};  // asked and not yet done
    std::atomic<std::uint64_t> _commits{0};
    std::jthread _thread;  // last, so it starts once everything it uses exists
};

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
    _folder.reset();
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
    } else if (_schemaVersion > kSchemaVersion) {
        FallBackToMemory("it was written by a newer version of the game (schema " +
                         std::to_string(_schemaVersion) + "); its prefs are read but never written");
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
    _schemaVersion = 0;
    // Without a writable folder SQLite can't make the log or its index, and every write would fail after
    // a full reconnect and check; seen once here, the game goes on from memory.
    if (Exists(_path) && ::access(_path.parent_path().c_str(), W_OK) != 0) {
        problem = "its folder " + _path.parent_path().string() + " is read-only";
        return Connection::Unavailable;
    }
    if (!SetAsideForeignLog(problem)) return Connection::Unavailable;
    CreatePrivateFileIfMissing(_path);
    MakePrivate(_path);
    for (const char* sidecar : {"-wal", "-shm"}) MakePrivate(WithSuffix(_path, sidecar));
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
    if (rc == SQLITE_OK && fresh) rc = sqlite3_exec(_db, CreateTableSql().c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return classify(rc);
    if (fresh) _schemaVersion = kSchemaVersion;

    if (loadValues) {
        const Connection loaded = LoadValues(problem);
        if (loaded != Connection::Ready) return loaded;
    }
    if (_schemaVersion == 0 && !_readOnly) {
        // A failed rebuild leaves the old table, which works, only slower.
        if (sqlite3_exec(_db, RebuildTableSql().c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) {
            _schemaVersion = kSchemaVersion;
        } else {
            _log.Error("save: could not bring " + _path.string() + " to schema version " +
                       std::to_string(kSchemaVersion) + ": " + sqlite3_errmsg(_db));
            sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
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
    } else if (_schemaVersion <= kSchemaVersion) {
        if (!_folder) _folder = std::make_unique<LogFolder>(_path);
        sqlite3_wal_hook(_db, &SaveStore::OnCommit, this);
    }
    return Connection::Ready;
}

int SaveStore::OnCommit(void* self, sqlite3* db, const char* /*schema*/, int pages) {
    auto* store = static_cast<SaveStore*>(self);
    if (store->_folder) store->_folder->Committed();
    if (pages >= kFoldNowPages) {
        // Writes that never leave the folder thread a quiet moment (never the game's pace) fold here,
        // between two writes, where nothing can add to the log meanwhile; busy means the thread is at it.
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    } else if (pages >= kFoldPages && store->_folder) {
        store->_folder->Ask();
    }
    return SQLITE_OK;
}

bool SaveStore::SetAsideForeignLog(std::string& problem) {
    const std::filesystem::path wal = WithSuffix(_path, "-wal");
    std::error_code ec;
    if (!Exists(wal) || std::filesystem::file_size(wal, ec) == 0 || ec) return true;
    // Switching a file to WAL mode marks its header (bytes 18 and 19 are 2) before any log is written, so
    // a log beside a file without the mark (or beside no file) was written for another database; left
    // there, SQLite would replay its pages into this one.
    // Bytes that are no database at all are set aside with their log by the checks that follow.
    char header[20] = {};
    {
        std::ifstream file(_path, std::ios::binary);
        file.read(header, sizeof header);
        const std::streamsize got = file.gcount();
        const auto compared = std::min(static_cast<size_t>(got), kDatabaseMagic.size());
        if (got > 0 && std::string_view(header, compared) != kDatabaseMagic.substr(0, compared)) return true;
        if (got == sizeof header && header[18] == 2 && header[19] == 2) return true;
    }
    const std::filesystem::path target = WithSuffix(_path, ".orphan-" + LocalTimestamp());
    for (const char* sidecar : {"-wal", "-shm"}) {
        const std::filesystem::path from = WithSuffix(_path, sidecar);
        if (Exists(from)) std::filesystem::rename(from, WithSuffix(target, sidecar), ec);
        if (ec) {
            problem =
                wal.string() + " belongs to another database and could not be moved aside: " + ec.message();
            return false;
        }
    }
    _log.Error("save: " + wal.string() + " does not belong to " + _path.string() + "; moved it to " +
               WithSuffix(target, "-wal").string() + " instead of replaying it");
    return true;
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
    if (ColumnText(table.get(), 0) != "table" || sqlite3_column_int(table.get(), 1) != std::ssize(kColumns)) {
        return Connection::Unusable;
    }
    const bool strict = sqlite3_column_int(table.get(), 3) == 1;
    table.reset();

    StatementPtr columns = Prepare(
        _db, "SELECT name, type, \"notnull\", pk, hidden FROM pragma_table_xinfo('prefs', 'main')", rc);
    if (rc != SQLITE_OK) return failed(rc);
    size_t index = 0;
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
        if (index == std::size(kColumns)) return Connection::Unusable;
        const ColumnShape& want = kColumns[index++];
        const std::string_view type = ColumnText(columns.get(), 1);
        const std::string_view wantType = strict ? want.type : want.plainType;
        if (ColumnText(columns.get(), 0) != want.name || type.size() != wantType.size() ||
            sqlite3_strnicmp(type.data(), wantType.data(), static_cast<int>(type.size())) != 0 ||
            sqlite3_column_int(columns.get(), 2) != want.notNull ||
            sqlite3_column_int(columns.get(), 3) != want.primaryKey ||
            sqlite3_column_int(columns.get(), 4) != 0) {
            return Connection::Unusable;
        }
    }
    if (rc != SQLITE_DONE) return failed(rc);
    if (index != std::size(kColumns)) return Connection::Unusable;
    columns.reset();

    // The table's shape is not enough: a trigger could rewrite or delete the player's keys behind every
    // write, and the game's own save has neither triggers nor views.
    StatementPtr extras =
        Prepare(_db, "SELECT type, name FROM sqlite_schema WHERE type IN ('trigger', 'view') LIMIT 1", rc);
    if (rc != SQLITE_OK) return failed(rc);
    rc = sqlite3_step(extras.get());
    if (rc == SQLITE_ROW) {
        problem = "it holds a " + std::string(ColumnText(extras.get(), 0)) + " " +
                  Quoted(ColumnText(extras.get(), 1)) + ", which the game never makes";
        return Connection::Unusable;
    }
    if (rc != SQLITE_DONE) return failed(rc);
    extras.reset();

    StatementPtr version = Prepare(_db, "PRAGMA user_version", rc);
    if (rc == SQLITE_OK) rc = sqlite3_step(version.get());
    if (rc != SQLITE_ROW) return failed(rc);
    _schemaVersion = sqlite3_column_int(version.get(), 0);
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
    if (_db != nullptr) sqlite3_wal_hook(_db, nullptr, nullptr);
    sqlite3_finalize(_upsert);
    _upsert = nullptr;
    sqlite3_close(_db);
    _db = nullptr;
    _readOnly = false;
}

void SaveStore::FallBackToMemory(std::string_view why) {
    _folder.reset();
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
    // Busy: the folder thread is at it already.
    if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY)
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
