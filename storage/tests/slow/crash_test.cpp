// Drafts surviving a killed process, and concurrent keeps.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "storage/store.h"
#include "storage/tests/temp_folder.h"
#include "testing/log/test_log.h"

namespace storage {
namespace {

using testing::TempFolder;

constexpr int PAGES = 40;

std::string content_for(std::uint64_t revision)
{
    return fmt::format(R"({{"content":"revision {} {}"}})", revision, std::string(2000 + revision % 997, 'w'));
}

drafts::Draft draft_for(std::uint64_t revision)
{
    return drafts::Draft{fmt::format("page-{}", revision % PAGES), "project", revision, content_for(revision),
                         drafts::Time(std::chrono::seconds(1'700'000'000 + static_cast<std::int64_t>(revision)))};
}

void write_all(int fd, void const* data, std::size_t size)
{
    auto const* bytes = static_cast<char const*>(data);
    while (size > 0) {
        ssize_t const n = ::write(fd, bytes, size);
        if (n <= 0) {
            _exit(3);  // the parent is gone
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
}

// Starts this test program again as a child in one of the roles below, with `fd` as its report
// pipe. A fresh program rather than a bare fork: the parent's SQLite state (its open files and the
// locks it believes it holds) must not leak into the child, as it would across a fork.
pid_t start_child(char const* role, std::filesystem::path const& file, int fd, std::string const& extra = "0")
{
    std::string const fd_text = std::to_string(fd);
    pid_t const child = fork();
    if (child == 0) {
        execl("/proc/self/exe", "storage_slow_tests", role, file.c_str(), fd_text.c_str(), extra.c_str(), nullptr);
        _exit(127);
    }
    return child;
}

// Role "--keep-drafts": keeps drafts as fast as it can and reports each revision once its keep
// has returned, until it is killed.
int keep_drafts(std::filesystem::path const& file, int fd)
{
    auto store = Store::open(file);
    if (!store) {
        return 2;
    }
    for (std::uint64_t revision = 1;; ++revision) {
        if (!store->keep_draft("user", draft_for(revision))) {
            return 2;
        }
        write_all(fd, &revision, sizeof revision);
    }
}

// Role "--hold-lock": takes the write lock, says so, holds it for the given milliseconds, commits.
int hold_lock(std::filesystem::path const& file, int fd, std::chrono::milliseconds held)
{
    auto connection = Store::connect(file);
    if (!connection || !connection->execute("BEGIN IMMEDIATE") ||
        !connection->execute("INSERT INTO settings (key, value) VALUES ('theme', 'dark')")) {
        return 2;
    }
    char const locked = 'L';
    write_all(fd, &locked, 1);
    std::this_thread::sleep_for(held);
    return connection->execute("COMMIT") ? 0 : 4;
}

// The child keeps drafts as fast as it can and reports each revision once its keep has returned;
// the parent kills it mid-stream. Every reported keep must be in the file afterwards, which must
// open and check as a sound database.
TEST(CrashSafety, EveryDraftWhoseKeepReturnedSurvivesAKill)
{
    TempFolder temp;
    auto const file = temp / "orlith.sqlite";
    auto store = Store::open(file);
    ASSERT_TRUE(store) << store.error().debug();

    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    pid_t const child = start_child("--keep-drafts", file, pipe_fds[1]);
    ASSERT_GT(child, 0);
    close(pipe_fds[1]);

    std::map<std::string, std::uint64_t> returned;  // page -> the last revision whose keep returned
    std::uint64_t revision = 0;
    std::size_t count = 0;
    auto read_one = [&] { return read(pipe_fds[0], &revision, sizeof revision) == sizeof revision; };
    while (count < 1000 && read_one()) {
        returned[draft_for(revision).page_id] = revision;
        ++count;
    }
    ASSERT_EQ(count, 1000u) << "the child stopped early";
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // Reports written before the kill are still in the pipe.
    while (read_one()) {
        returned[draft_for(revision).page_id] = revision;
    }
    close(pipe_fds[0]);

    auto reopened = Store::open(file);
    ASSERT_TRUE(reopened) << reopened.error().debug();
    EXPECT_EQ(testing::query_text(file, "PRAGMA integrity_check"), "ok");
    for (auto const& [page, last] : returned) {
        SCOPED_TRACE(page);
        auto kept = reopened->draft("user", page);
        ASSERT_TRUE(kept && *kept) << (kept ? "no draft" : kept.error().debug());
        // A keep that finished but was not reported yet may be newer; never older.
        EXPECT_GE((*kept)->base_revision, last);
        EXPECT_EQ((*kept)->content, content_for((*kept)->base_revision));
    }
}

// A child holds the write lock for a while; the parent's keep waits for it instead of failing,
// and fails with the busy error only once the lock outlasts the 5-second time-out.
TEST(Concurrency, AnotherProcessHoldingTheLockIsWaitedFor)
{
    struct Case {
        std::chrono::milliseconds held;
        bool kept;
    };
    for (Case const c : {Case{std::chrono::milliseconds(1500), true}, Case{std::chrono::milliseconds(6500), false}}) {
        SCOPED_TRACE(c.held.count());
        TempFolder temp;
        auto const file = temp / "orlith.sqlite";
        auto store = Store::open(file);
        ASSERT_TRUE(store);

        int pipe_fds[2];
        ASSERT_EQ(pipe(pipe_fds), 0);
        pid_t const child = start_child("--hold-lock", file, pipe_fds[1], std::to_string(c.held.count()));
        ASSERT_GT(child, 0);
        close(pipe_fds[1]);
        char signal = 0;
        ASSERT_EQ(read(pipe_fds[0], &signal, 1), 1);
        close(pipe_fds[0]);

        auto const started = std::chrono::steady_clock::now();
        auto kept = store->keep_draft("user", draft_for(1));
        auto const waited = std::chrono::steady_clock::now() - started;
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

        if (c.kept) {
            ASSERT_TRUE(kept) << kept.error().debug();
            EXPECT_GE(waited, std::chrono::seconds(1));
            EXPECT_EQ(store->settings()->at("theme"), "dark");
        } else {
            ASSERT_FALSE(kept);
            EXPECT_EQ(kept.error().kind(), StorageError::Kind::Sqlite);
            EXPECT_EQ(kept.error().database_error().code & 0xff, 5) << kept.error().debug();  // SQLITE_BUSY
            EXPECT_GE(waited, std::chrono::seconds(5));
        }
    }
}

// Keeps of one page from many threads at once, each on its own connection: SQLite serialises them
// and every keep receives its own write counter.
TEST(Concurrency, KeepsFromManyThreadsGetDistinctWrites)
{
    TempFolder temp;
    auto store = Store::open(temp / "orlith.sqlite");
    ASSERT_TRUE(store);
    constexpr int THREADS = 6;
    constexpr int KEEPS = 25;
    std::vector<std::vector<std::int64_t>> writes(THREADS);
    std::vector<std::string> failures(THREADS);
    {
        std::vector<std::jthread> threads;
        for (int t = 0; t < THREADS; ++t) {
            threads.emplace_back([&, t] {
                Store const copy = *store;
                for (int i = 0; i < KEEPS; ++i) {
                    auto write = copy.keep_draft("user", drafts::Draft{"page", "project", 1, "x", {}});
                    if (!write) {
                        failures[t] = write.error().debug();
                        return;
                    }
                    writes[t].push_back(write->value);
                }
            });
        }
    }
    std::set<std::int64_t> all;
    for (int t = 0; t < THREADS; ++t) {
        EXPECT_EQ(failures[t], "");
        all.insert(writes[t].begin(), writes[t].end());
    }
    EXPECT_EQ(all.size(), std::size_t{THREADS * KEEPS});
    EXPECT_EQ(*all.rbegin(), THREADS * KEEPS);
}

}  // namespace
}  // namespace storage

int main(int argc, char** argv)
{
    if (argc == 5 && std::string_view(argv[1]) == "--keep-drafts") {
        return storage::keep_drafts(argv[2], std::atoi(argv[3]));
    }
    if (argc == 5 && std::string_view(argv[1]) == "--hold-lock") {
        return storage::hold_lock(argv[2], std::atoi(argv[3]), std::chrono::milliseconds(std::atoi(argv[4])));
    }
    ::testing::InitGoogleTest(&argc, argv);
    test_log::start();
    return RUN_ALL_TESTS();
}
