// Tests for the save store: round trips, odd keys, damaged files set aside, failed writes caught up.
#include "platform/store/SaveStore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <random>

namespace lh {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) return {};
    std::string bytes(size, '\0');
    std::ifstream(path, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string RandomBytes(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xff);
    return bytes;
}

// Runs SQL on the file through a connection of its own, as another program would.
void Exec(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The first column of the first row, or -1 when the query fails.
int QueryInt(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    int result = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            result = sqlite3_column_int(stmt, 0);
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

// The game's table, as another program would make it, in rollback mode.
constexpr const char* kPrefsTableForTests =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK(type = 'int' OR type = "
    "'float' OR type = 'string'), value ANY NOT NULL) STRICT, WITHOUT ROWID";

int ModeOf(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
}

// Floats compare by bits so -0 and 0 are told apart.
void ExpectStored(const SaveStore& store, const SaveStore::Entry& want) {
    SCOPED_TRACE("key " + want.key);
    ASSERT_EQ(store.TypeOf(want.key), want.type);
    switch (want.type) {
        case PrefType::Int:
            EXPECT_EQ(store.GetInt(want.key, -1), want.intValue);
            break;
        case PrefType::Float:
            EXPECT_EQ(std::bit_cast<std::uint32_t>(store.GetFloat(want.key, -1.0f)),
                      std::bit_cast<std::uint32_t>(want.floatValue));
            break;
        case PrefType::String:
            EXPECT_EQ(store.GetString(want.key, "?"), want.stringValue);
            break;
    }
}

class SaveStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::path(::testing::TempDir()) / "lanhouse-store-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
        _log.SetCapture(true);
        _log.SetMuted(true);
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(_dir, fs::perms::owner_all, ec);
        fs::permissions(Save(), fs::perms::owner_read | fs::perms::owner_write, ec);
        fs::remove_all(_dir, ec);
    }

    fs::path Save() const { return _dir / "save.db"; }
    std::unique_ptr<SaveStore> Open() { return SaveStore::Open(Save(), _log); }

    // Files in the folder whose name starts with prefix.
    std::vector<fs::path> FilesStartingWith(std::string_view prefix) const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(_dir)) {
            if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
        }
        return found;
    }

    // With store open and its writes failing, checks the game carries on from memory with one error line
    // per write, and that everything reaches the file once unblock() has run.
    void ExpectFailedWritesCatchUp(std::unique_ptr<SaveStore> store, const std::function<void()>& unblock) {
        const int errorsBefore = _log.ErrorCount();
        store->SetInt("a", 2);
        EXPECT_EQ(store->GetInt("a"), 2);
        EXPECT_EQ(_log.ErrorCount(), errorsBefore + 1);
        EXPECT_TRUE(_log.CapturedContains("'a'"));
        store->SetString("b", "kept");
        EXPECT_EQ(store->GetString("b"), "kept");
        EXPECT_EQ(_log.ErrorCount(), errorsBefore + 2);
        EXPECT_TRUE(_log.CapturedContains("'b'"));

        unblock();
        store->SetInt("c", 4);
        EXPECT_EQ(_log.ErrorCount(), errorsBefore + 2);
        store.reset();
        store = Open();
        EXPECT_EQ(store->GetInt("a"), 2);
        EXPECT_EQ(store->GetString("b"), "kept");
        EXPECT_EQ(store->GetInt("c"), 4);
    }

    // File and folder modes bind everyone but root: run as root, the body runs in a child process as an
    // ordinary user that owns the test's folder.
    void AsOrdinaryUser(const std::function<void()>& body) {
        if (::geteuid() != 0) {
            body();
            return;
        }
        constexpr uid_t kNobody = 65534;
        EXPECT_EXIT(
            {
                if (::chown(_dir.c_str(), kNobody, kNobody) != 0 || ::setgid(kNobody) != 0 ||
                    ::setuid(kNobody) != 0) {
                    std::_Exit(3);
                }
                body();
                std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
            },
            ::testing::ExitedWithCode(0), "");
    }

    fs::path _dir;
    Log _log;
};

TEST_F(SaveStoreTest, ValuesRoundTripAndSurviveReopen) {
    using E = SaveStore::Entry;
    const std::vector<E> entries = {
        {"float.denormal", PrefType::Float, 0, std::numeric_limits<float>::denorm_min(), ""},
        {"float.half", PrefType::Float, 0, 0.5f, ""},
        {"float.infinity", PrefType::Float, 0, std::numeric_limits<float>::infinity(), ""},
        {"float.max", PrefType::Float, 0, std::numeric_limits<float>::max(), ""},
        {"float.negative_zero", PrefType::Float, 0, -0.0f, ""},
        {"float.third", PrefType::Float, 0, 1.0f / 3.0f, ""},
        {"float.whole", PrefType::Float, 0, 3.0f, ""},
        {"int.max", PrefType::Int, std::numeric_limits<int>::max(), 0, ""},
        {"int.min", PrefType::Int, std::numeric_limits<int>::min(), 0, ""},
        {"int.zero", PrefType::Int, 0, 0, ""},
        {"retyped", PrefType::String, 0, 0, "was an int"},
        {"string.bytes", PrefType::String, 0, 0, "\xff\xfe not utf-8"},
        {"string.decimal", PrefType::String, 0, 0, "3.50"},
        {"string.empty", PrefType::String, 0, 0, ""},
        {"string.long", PrefType::String, 0, 0, std::string(100000, 'x')},
        {"string.nul", PrefType::String, 0, 0, std::string("a\0b", 3)},
        {"string.sql", PrefType::String, 0, 0, "'); DROP TABLE prefs; --"},
        {"string.zeros", PrefType::String, 0, 0, "007"},
    };
    auto store = Open();
    store->SetInt("retyped", 12);
    store->SetFloat("float.negative_zero", 0.0f);
    for (const E& entry : entries) {
        switch (entry.type) {
            case PrefType::Int:
                store->SetInt(entry.key, entry.intValue);
                break;
            case PrefType::Float:
                store->SetFloat(entry.key, entry.floatValue);
                break;
            case PrefType::String:
                store->SetString(entry.key, entry.stringValue);
                break;
        }
    }
    for (const E& entry : entries) ExpectStored(*store, entry);

    store.reset();
    store = Open();
    for (const E& entry : entries) ExpectStored(*store, entry);
    const std::vector<E> listed = store->Entries();
    ASSERT_EQ(listed.size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(listed[i].key, entries[i].key);
    EXPECT_EQ(_log.ErrorCount(), 0);
}

TEST_F(SaveStoreTest, AbsentKeyOrOtherTypeYieldsTheCallersDefault) {
    auto store = Open();
    store->SetInt("i", 7);
    store->SetFloat("f", 1.5f);
    store->SetString("s", "text");
    // Keys are case-sensitive, so "I" is as absent as "missing".
    for (const std::string key : {"i", "f", "s", "I", "missing"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(store->GetInt(key, -9), key == "i" ? 7 : -9);
        EXPECT_EQ(store->GetFloat(key, -9.5f), key == "f" ? 1.5f : -9.5f);
        EXPECT_EQ(store->GetString(key, "dflt"), key == "s" ? "text" : "dflt");
        EXPECT_EQ(store->HasKey(key), key == "i" || key == "f" || key == "s");
    }
    EXPECT_EQ(store->GetInt("missing"), 0);
    EXPECT_EQ(store->GetFloat("missing"), 0.0f);
    EXPECT_EQ(store->GetString("missing"), "");
    EXPECT_EQ(store->TypeOf("missing"), std::nullopt);
}

TEST_F(SaveStoreTest, KeysAreKeptByteForByte) {
    const std::vector<std::string> keys = {
        "it's",   "say \"hi\"", "semi;colon", "'); DROP TABLE prefs; --",     "with space",  "Volume",
        "volume", "",           "nul",        std::string("nul\0inside", 10), "line\nbreak", "caf\xc3\xa9",
    };
    auto store = Open();
    for (size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], static_cast<int>(i) + 1);
    store.reset();

    store = Open();
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store->GetInt(keys[i]), static_cast<int>(i) + 1) << i;
    EXPECT_EQ(store->Entries().size(), keys.size());
    store.reset();
    EXPECT_EQ(QueryInt(Save(), "SELECT count(*) FROM prefs"), static_cast<int>(keys.size()));
}

TEST_F(SaveStoreTest, UnusableFileIsSetAsideAndAFreshSaveStarted) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const std::vector<Case> cases = {
        {"random bytes, with a log beside them",
         [](const fs::path& save) {
             WriteBytes(save, RandomBytes(3 * 4096, 1));
             WriteBytes(fs::path(save) += "-wal", RandomBytes(5000, 2));
             WriteBytes(fs::path(save) += "-shm", RandomBytes(32768, 3));
         }},
        {"a page scribbled over",
         [this](const fs::path& save) {
             auto store = SaveStore::Open(save, _log);
             for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(100, 'v'));
             store.reset();
             std::fstream file(save, std::ios::in | std::ios::out | std::ios::binary);
             file.seekp(2 * 4096);
             file.write(RandomBytes(4096, 4).data(), 4096);
         }},
        {"someone else's prefs table",
         [](const fs::path& save) {
             Exec(save,
                  "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT); INSERT INTO prefs VALUES('a','b')");
         }},
        {"a plain prefs table whose value column turns \"007\" into 7",
         [](const fs::path& save) {
             Exec(save,
                  "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value ANY NOT NULL)"
                  " WITHOUT ROWID");
         }},
        // The table is right, but every write would lose the player's keys behind the game's back.
        {"a trigger that deletes what is written",
         [this](const fs::path& save) {
             SaveStore::Open(save, _log)->SetInt("cash", 500);
             Exec(save, "CREATE TRIGGER wipe AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END");
         }},
        {"a view over the prefs",
         [this](const fs::path& save) {
             SaveStore::Open(save, _log)->SetInt("cash", 500);
             Exec(save, "CREATE VIEW cash AS SELECT value FROM prefs WHERE key = 'cash'");
         }},
        {"a database without prefs",
         [](const fs::path& save) { Exec(save, "CREATE TABLE scores(name, points)"); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        fs::remove_all(_dir);
        fs::create_directory(_dir);
        test.make(Save());
        const std::string original = ReadBytes(Save());
        const bool hadLog = fs::exists(fs::path(Save()) += "-wal");
        const std::string originalLog = ReadBytes(fs::path(Save()) += "-wal");
        _log.ClearCaptured();

        auto store = Open();
        const std::vector<fs::path> kept = FilesStartingWith("save.db.corrupt-");
        std::vector<fs::path> keptMain;
        for (const fs::path& path : kept) {
            if (!path.string().ends_with("-wal") && !path.string().ends_with("-shm"))
                keptMain.push_back(path);
        }
        ASSERT_EQ(keptMain.size(), 1u);
        const fs::path& aside = keptMain[0];
        EXPECT_EQ(ReadBytes(aside), original);
        if (hadLog) {
            EXPECT_EQ(ReadBytes(fs::path(aside) += "-wal"), originalLog);
        }

        bool namedBoth = false;
        for (const LogLine& line : _log.Captured()) {
            namedBoth = namedBoth || (line.level == LogLevel::Error &&
                                      line.text.find(Save().string()) != std::string::npos &&
                                      line.text.find(aside.string()) != std::string::npos);
        }
        EXPECT_TRUE(namedBoth);
        ASSERT_TRUE(store->RecoveryNotice().has_value());
        EXPECT_NE(store->RecoveryNotice()->find(aside.string()), std::string::npos);

        EXPECT_TRUE(store->Entries().empty());
        store->SetString("fresh", "start");
        store.reset();
        store = Open();
        EXPECT_EQ(store->GetString("fresh"), "start");
        EXPECT_FALSE(store->RecoveryNotice().has_value());
    }
}

// Saves made by hand or by tools from the documented schema, and the game's own from before schema
// versions, are read as they are and brought to the current version with their values.
TEST_F(SaveStoreTest, OtherFormsOfThePrefsTableAreAcceptedAndVersioned) {
    struct Case {
        const char* name;
        const char* table;
    };
    const Case cases[] = {
        {"the documented schema, not strict",
         "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK(type = 'int' OR type = "
         "'float' OR type = 'string'), value NOT NULL)"},
        {"an unversioned save with the IN check",
         "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK(type IN "
         "('int','float','string')), value ANY NOT NULL) STRICT, WITHOUT ROWID"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(_dir);
        fs::create_directory(_dir);
        Exec(Save(), std::string(c.table) +
                         "; INSERT INTO prefs VALUES ('cash', 'int', 1200), ('name', 'string', '007'),"
                         " ('volume', 'float', 0.5)");
        _log.ClearCaptured();
        auto store = Open();
        EXPECT_FALSE(store->RecoveryNotice().has_value());
        EXPECT_EQ(store->GetInt("cash"), 1200);
        EXPECT_EQ(store->GetString("name"), "007");
        EXPECT_EQ(store->GetFloat("volume"), 0.5f);
        store->SetString("name", "008");
        store.reset();
        EXPECT_EQ(_log.ErrorCount(), 0);
        EXPECT_EQ(QueryInt(Save(), "PRAGMA user_version"), 1);
        EXPECT_EQ(QueryInt(Save(), "SELECT count(*) FROM sqlite_schema WHERE sql LIKE '% IN (%'"), 0);
        store = Open();
        EXPECT_EQ(store->GetString("name"), "008");
        EXPECT_EQ(store->GetInt("cash"), 1200);
    }
    // A fresh save is made at the current version.
    fs::remove_all(_dir);
    fs::create_directory(_dir);
    Open()->SetInt("a", 1);
    EXPECT_EQ(QueryInt(Save(), "PRAGMA user_version"), 1);
}

// A log left from another database (a save deleted or replaced by hand) must not be folded into the one
// now at the path; it is moved aside intact.
TEST_F(SaveStoreTest, LogOfAnotherDatabaseIsNeverReplayed) {
    const fs::path strayLog = _dir / "stray-wal";
    {
        auto other = Open();
        other->SetInt("theirs", 7);
        fs::copy_file(fs::path(Save()) += "-wal", strayLog);
    }
    struct Case {
        const char* name;
        std::function<void()> make;
        bool keepsMine;
    };
    const Case cases[] = {
        {"no save beside it", [] {}, false},
        {"a save in rollback mode beside it",
         [this] {
             Exec(Save(), std::string(kPrefsTableForTests) + "; INSERT INTO prefs VALUES ('mine', 'int', 3)");
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(_dir)) {
            if (entry.path() != strayLog) fs::remove(entry.path());
        }
        c.make();
        fs::copy_file(strayLog, fs::path(Save()) += "-wal");
        _log.ClearCaptured();
        auto store = Open();
        EXPECT_FALSE(store->HasKey("theirs"));
        EXPECT_EQ(store->GetInt("mine", -1), c.keepsMine ? 3 : -1);
        const std::vector<fs::path> aside = FilesStartingWith("save.db.orphan-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), ReadBytes(strayLog));
        EXPECT_TRUE(_log.CapturedContains(aside[0].string()));
        store->SetInt("after", 1);
        store.reset();
        EXPECT_EQ(Open()->GetInt("after"), 1);
    }
}

TEST_F(SaveStoreTest, BadRowsAreSkippedWithAnErrorNamingTheKey) {
    SaveStore::Open(Save(), _log)->SetInt("good", 1);
    Exec(Save(),
         "PRAGMA ignore_check_constraints = 1;"
         "INSERT INTO prefs VALUES ('bad.type', 'bool', 1), ('bad.int_as_text', 'int', '12'),"
         " ('bad.int_range', 'int', 4294967296), ('bad.string_as_int', 'string', 7),"
         " ('bad.float_as_text', 'float', '1.5'), ('bad.string_as_blob', 'string', x'00ff'),"
         " ('bad.float_range', 'float', 1e300)");
    const std::vector<std::string> bad = {"bad.type",          "bad.int_as_text",   "bad.int_range",
                                          "bad.string_as_int", "bad.float_as_text", "bad.string_as_blob",
                                          "bad.float_range"};

    auto store = Open();
    EXPECT_EQ(store->GetInt("good"), 1);
    EXPECT_FALSE(store->RecoveryNotice().has_value());
    for (const std::string& key : bad) {
        EXPECT_FALSE(store->HasKey(key)) << key;
        EXPECT_TRUE(_log.CapturedContains("'" + key + "'")) << key;
    }
    EXPECT_EQ(_log.ErrorCount(), static_cast<int>(bad.size()));

    // Setting a skipped key replaces its bad row.
    store->SetString("bad.type", "fixed");
    store.reset();
    _log.ClearCaptured();
    store = Open();
    EXPECT_EQ(store->GetString("bad.type"), "fixed");
    EXPECT_FALSE(_log.CapturedContains("'bad.type'"));
}

TEST_F(SaveStoreTest, NanIsRefusedAndThePreviousValueKept) {
    auto store = Open();
    store->SetFloat("volume", 0.25f);
    store->SetFloat("volume", std::nanf(""));
    store->SetFloat("fresh", std::nanf(""));
    EXPECT_EQ(store->GetFloat("volume"), 0.25f);
    EXPECT_FALSE(store->HasKey("fresh"));
    EXPECT_TRUE(_log.CapturedContains("'volume'"));
    store->SetInt("after", 1);
    store.reset();
    store = Open();
    EXPECT_EQ(store->GetFloat("volume"), 0.25f);
    EXPECT_EQ(store->GetInt("after"), 1);
}

TEST_F(SaveStoreTest, WriteToLockedSaveKeepsTheValueAndCatchesUpLater) {
    SaveStore::Open(Save(), _log)->SetInt("a", 1);
    auto store = Open();
    // Another program holding the write lock: SQLite answers "database is locked".
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(Save().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    ExpectFailedWritesCatchUp(std::move(store), [&] {
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    });
}

TEST_F(SaveStoreTest, WriteToReadOnlySaveKeepsTheValueAndCatchesUpLater) {
    AsOrdinaryUser([this] {
        SaveStore::Open(Save(), _log)->SetInt("a", 1);
        fs::permissions(Save(), fs::perms::owner_read);
        auto store = Open();
        EXPECT_EQ(store->GetInt("a"), 1);
        ExpectFailedWritesCatchUp(std::move(store), [&] {
            fs::permissions(Save(), fs::perms::owner_read | fs::perms::owner_write);
        });
    });
}

TEST_F(SaveStoreTest, UnreachableFileKeepsPrefsInMemory) {
    struct Case {
        const char* name;
        fs::path path;
        std::function<void()> make;
    };
    const std::vector<Case> cases = {
        {"folder is a file", _dir / "blocker" / "save.db",
         [this] { WriteBytes(_dir / "blocker", "not a folder"); }},
        {"file is a folder", _dir / "save.db", [this] { fs::create_directory(_dir / "save.db"); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        test.make();
        const int errorsBefore = _log.ErrorCount();
        auto store = SaveStore::Open(test.path, _log);
        EXPECT_EQ(_log.ErrorCount(), errorsBefore + 1);
        EXPECT_TRUE(_log.CapturedContains(test.path.string()));
        EXPECT_FALSE(store->RecoveryNotice().has_value());
        store->SetInt("level", 3);
        store->Checkpoint();
        EXPECT_EQ(store->GetInt("level"), 3);
        EXPECT_EQ(_log.ErrorCount(), errorsBefore + 1);
        EXPECT_TRUE(FilesStartingWith("save.db.corrupt").empty());
    }
}

// Without a writable folder SQLite can make neither log nor index: the save is read, the game goes on from
// memory, and that is said once, not with a reconnect and an error line on every write.
TEST_F(SaveStoreTest, SaveInReadOnlyFolderIsReadAndSaidOnce) {
    AsOrdinaryUser([this] {
        SaveStore::Open(Save(), _log)->SetInt("level", 5);
        // As a killed game leaves it: the log and its index still beside the save.
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(Save().c_str(), &other), SQLITE_OK);
        sqlite3_db_config(other, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        ASSERT_EQ(
            sqlite3_exec(other, "UPDATE prefs SET value = 6 WHERE key = 'level'", nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(other);
        ASSERT_TRUE(fs::exists(fs::path(Save()) += "-wal"));
        const std::string before = ReadBytes(Save());
        fs::permissions(_dir, fs::perms::owner_read | fs::perms::owner_exec);
        const int errorsBefore = _log.ErrorCount();
        auto store = Open();
        EXPECT_GE(store->GetInt("level"), 5);
        EXPECT_EQ(_log.ErrorCount(), errorsBefore + 1);
        EXPECT_TRUE(_log.CapturedContains(Save().string()));
        for (int level = 7; level <= 30; ++level) store->SetInt("level", level);
        EXPECT_EQ(store->GetInt("level"), 30);
        EXPECT_EQ(_log.ErrorCount(), errorsBefore + 1);
        store.reset();
        EXPECT_EQ(ReadBytes(Save()), before);
    });
}

// However the save came to exist, it and its log are the player's own once the game has opened it.
TEST_F(SaveStoreTest, SaveMadeAnyWayEndsUpPrivate) {
    const mode_t oldMask = ::umask(022);
    struct Case {
        const char* name;
        std::function<fs::path()> make;  // returns the path to open
        fs::path file;                   // where the bytes end up
    };
    const Case cases[] = {
        {"a save left 0644",
         [this] {
             Exec(Save(), std::string(kPrefsTableForTests));
             fs::permissions(Save(), fs::perms(0644));
             return Save();
         },
         Save()},
        {"a symlink to a save not made yet",
         [this] {
             fs::create_symlink(_dir / "real.db", _dir / "link.db");
             return _dir / "link.db";
         },
         _dir / "real.db"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = c.make();
        auto store = SaveStore::Open(path, _log);
        store->SetInt("volume", 8);
        EXPECT_EQ(ModeOf(c.file), 0600);
        EXPECT_EQ(ModeOf(fs::path(c.file) += "-wal"), 0600);
    }
    ::umask(oldMask);
}

TEST_F(SaveStoreTest, MissingFoldersAndFilesAreCreatedPrivate) {
    const mode_t oldMask = ::umask(0);
    const fs::path save = _dir / "data" / "lanhouse" / "save.db";
    auto store = SaveStore::Open(save, _log);
    store->SetInt("volume", 8);
    EXPECT_EQ(ModeOf(save), 0600);
    EXPECT_EQ(ModeOf(fs::path(save) += "-wal"), 0600);
    EXPECT_EQ(ModeOf(save.parent_path()), 0700);
    EXPECT_EQ(ModeOf(save.parent_path().parent_path()), 0700);
    ::umask(oldMask);
    EXPECT_EQ(store->Path(), save);
}

// The log is folded into the file while the game writes, so it stays a few megabytes however long the
// game runs. A log that is folded starts again from its beginning with the next write, which is then the
// first write that doesn't make the file longer.
TEST_F(SaveStoreTest, LogStaysBoundedWhileWritesGoOn) {
    auto store = Open();
    const fs::path wal = fs::path(Save()) += "-wal";
    std::uintmax_t largest = 0;
    int value = 0;
    for (int round = 0; round < 4; ++round) {
        // About 4 MB of log each round were it never folded.
        for (int i = 0; i < 1000; ++i) store->SetInt("key" + std::to_string(i), ++value);
        bool restarted = false;
        for (int poll = 0; poll < 1000 && !restarted; ++poll) {
            const std::uintmax_t before = fs::file_size(wal);
            store->SetInt("poll", ++value);
            restarted = fs::file_size(wal) == before;
            largest = std::max(largest, fs::file_size(wal));
            if (!restarted) ::usleep(5000);
        }
        EXPECT_TRUE(restarted) << "round " << round;
    }
    EXPECT_LT(largest, 8u << 20);
    EXPECT_EQ(_log.ErrorCount(), 0);

    store->Checkpoint();
    const fs::path copy = _dir / "copy.db";
    fs::copy_file(Save(), copy);
    EXPECT_EQ(QueryInt(copy, "SELECT count(*) FROM prefs"), 1001);
    store.reset();
    EXPECT_TRUE(!fs::exists(wal) || fs::file_size(wal) == 0);
    EXPECT_EQ(QueryInt(Save(), "SELECT value FROM prefs WHERE key = 'poll'"), value);
}

TEST(SaveStoreDefaultPath, FollowsXdgDataHomeElseHome) {
    struct Case {
        const char* xdgDataHome;  // nullptr: unset
        const char* expected;
    };
    const Case cases[] = {
        {"/data/player", "/data/player/lanhouse/save.db"},
        {nullptr, "/home/player/.local/share/lanhouse/save.db"},
        {"", "/home/player/.local/share/lanhouse/save.db"},
        {"relative/data", "/home/player/.local/share/lanhouse/save.db"},
    };
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    const std::string savedXdg = oldXdg != nullptr ? oldXdg : "";
    const std::string savedHome = oldHome != nullptr ? oldHome : "";
    ::setenv("HOME", "/home/player", 1);
    for (const Case& test : cases) {
        if (test.xdgDataHome != nullptr) {
            ::setenv("XDG_DATA_HOME", test.xdgDataHome, 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
        EXPECT_EQ(SaveStore::DefaultPath(), fs::path(test.expected))
            << (test.xdgDataHome ? test.xdgDataHome : "unset");
    }
    oldXdg != nullptr ? ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    oldHome != nullptr ? ::setenv("HOME", savedHome.c_str(), 1) : ::unsetenv("HOME");
}

}  // namespace
}  // namespace lh
