// Kills a writing process again and again and checks the save keeps every write it had acknowledged.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <random>

#include "platform/store/SaveStore.h"

namespace lh {
namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 100;
constexpr int kKeys = 48;

// Write number seq goes to one of kKeys keys; odd keys hold strings of varying length so rows move
// between pages, even keys hold the number itself.
std::string KeyOf(std::int32_t seq) {
    return "key." + std::to_string(seq % kKeys);
}
bool HoldsString(std::int32_t seq) {
    return seq % kKeys % 2 == 1;
}
std::string TextOf(std::int32_t seq) {
    return std::to_string(seq) + std::string(static_cast<size_t>(seq % 700), '~');
}

// The writer: stores write after write and tells the parent the number of each one that returned.
[[noreturn]] void Write(const fs::path& save, std::int32_t first, int ackFd) {
    Log log;
    log.SetMuted(true);
    auto store = SaveStore::Open(save, log);
    for (std::int32_t seq = first;; ++seq) {
        if (HoldsString(seq)) {
            store->SetString(KeyOf(seq), TextOf(seq));
        } else {
            store->SetInt(KeyOf(seq), seq);
        }
        // Now and then the kill lands in a checkpoint instead.
        if (seq % 61 == 0) store->Checkpoint();
        // Four bytes to a pipe arrive whole or not at all.
        if (::write(ackFd, &seq, sizeof seq) != static_cast<ssize_t>(sizeof seq)) ::_exit(3);
    }
}

bool StoreHolds(const SaveStore& store, std::int32_t seq) {
    return HoldsString(seq) ? store.GetString(KeyOf(seq)) == TextOf(seq)
                            : store.GetInt(KeyOf(seq), -1) == seq;
}

std::string IntegrityCheck(const fs::path& save) {
    sqlite3* db = nullptr;
    std::string verdict;
    if (sqlite3_open_v2(save.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        // Leave the log as the kill left it, for the store to open.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                verdict += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            }
        }
        sqlite3_finalize(stmt);
    }
    if (verdict.empty()) verdict = sqlite3_errmsg(db);
    sqlite3_close(db);
    return verdict;
}

TEST(SaveStoreKill, AcknowledgedWritesSurviveSigkill) {
    std::string pattern = (fs::path(::testing::TempDir()) / "lanhouse-kill-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const fs::path save = dir / "save.db";

    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> delayMicros(1000, 12000);
    // Per key, the last write known to have landed.
    std::map<std::string, std::int32_t> landed;
    std::int32_t first = 0;
    int roundsWithWrites = 0;
    long acknowledged = 0;

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            Write(save, first, fds[1]);
        }
        ::close(fds[1]);

        std::string bytes;
        char buffer[4096];
        const auto drain = [&](int timeoutMs) {
            pollfd poller{fds[0], POLLIN, 0};
            if (::poll(&poller, 1, timeoutMs) <= 0) return true;
            const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
            if (got > 0) bytes.append(buffer, static_cast<size_t>(got));
            return got > 0;
        };
        // One round in four counts its delay from the fork, so some kills land while the store opens;
        // the others from the first acknowledged write, so a busy machine (the writer slow to start)
        // still has most kills land among the writes.
        if (round % 4 != 0) {
            const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (bytes.size() < sizeof(std::int32_t) && std::chrono::steady_clock::now() < patience) {
                if (!drain(100)) break;
            }
        }
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::microseconds(delayMicros(random));
        for (auto now = std::chrono::steady_clock::now(); now < deadline;
             now = std::chrono::steady_clock::now()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
            if (!drain(static_cast<int>(left))) break;
        }
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "writer ended by itself: " << status;
        while (drain(-1)) {
        }
        ::close(fds[0]);

        const size_t count = bytes.size() / sizeof(std::int32_t);
        std::optional<std::int32_t> last;
        for (size_t i = 0; i < count; ++i) {
            std::int32_t seq = 0;
            std::memcpy(&seq, bytes.data() + i * sizeof seq, sizeof seq);
            ASSERT_EQ(seq, first + static_cast<std::int32_t>(i));
            landed[KeyOf(seq)] = seq;
            last = seq;
        }
        acknowledged += static_cast<long>(count);
        if (count > 0) ++roundsWithWrites;
        // The write after the last acknowledged one may or may not have landed.
        const std::int32_t inFlight = last ? *last + 1 : first;
        first = inFlight + 1;

        // Killed before the store made its file: nothing was written, so there is nothing to check.
        if (!fs::exists(save)) {
            ASSERT_EQ(count, 0u);
            continue;
        }
        ASSERT_EQ(IntegrityCheck(save), "ok");
        Log log;
        log.SetCapture(true);
        log.SetMuted(true);
        auto store = SaveStore::Open(save, log);
        EXPECT_FALSE(store->RecoveryNotice().has_value());
        EXPECT_EQ(log.ErrorCount(), 0) << (log.Captured().empty() ? "" : log.Captured().front().text);
        if (StoreHolds(*store, inFlight)) landed[KeyOf(inFlight)] = inFlight;
        for (const auto& [key, seq] : landed)
            EXPECT_TRUE(StoreHolds(*store, seq)) << key << " lost write " << seq;
        if (::testing::Test::HasFailure()) break;
    }
    std::printf("%d rounds, %d with acknowledged writes, %ld writes acknowledged\n", kRounds,
                roundsWithWrites, acknowledged);
    // Kills that all land before the store has opened would prove nothing.
    EXPECT_GE(roundsWithWrites, kRounds / 2);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace lh
