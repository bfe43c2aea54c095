// The companion's find_files and read_file on a home folder of the test's own: the consent, the
// refusals with their codes, the windows of a long text, the recent list, and the folders' note.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <fmt/format.h>

#include "storage/tests/store_fixture.h"
#include "workspace/vael/computer/files.h"
#include "workspace/vael/computer/permitted.h"

namespace workspace::vael::computer {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using api::vael::command::FindFiles;
using api::vael::command::ReadFile;

// Gives each test an empty home folder under the temporary directory, points HOME and the data
// folder at it and switches reading on. The tests call the commands directly, without the
// dispatcher or a background job, and compare summaries, codes and files. Each local() opens a
// store over the fixture's one database, so a value kept by one call is seen by the next. The
// destructor puts HOME back and deletes the folder.
class Files : public storage::testing::StoreTest {
protected:
    // The process id keeps test processes that run side by side out of each other's folders.
    Files() : home_(fs::temp_directory_path() / ("vael-files-" + std::to_string(::getpid())))
    {
        // Clears what an interrupted run with the same process id may have left.
        fs::remove_all(home_);
        fs::create_directories(home_ / "Documents");
        // Copied into a string before HOME is changed, since the pointer from getenv may not
        // survive setenv. An unset HOME becomes an empty string, as a null pointer can't build
        // one.
        saved_home_ = std::getenv("HOME") ? std::getenv("HOME") : "";
        ::setenv("HOME", home_.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home_ / ".local/share").c_str(), 1);
        ::unsetenv("XDG_CONFIG_HOME");
        consent("on");
    }
    ~Files() override
    {
        ::setenv("HOME", saved_home_.c_str(), 1);
        ::unsetenv("XDG_DATA_HOME");
        fs::remove_all(home_);
    }

    local::LocalStore local() const { return local::LocalStore::open(store()); }
    // An ASSERT needs a function that returns void, and on failure it leaves this helper only, not
    // the calling test.
    void consent(std::string value) const { ASSERT_TRUE(local().keep_setting("desktop:vael-reads-files", std::move(value))); }
    fs::path write(std::string const& name, std::string const& text) const
    {
        auto const path = home_ / name;
        fs::create_directories(path.parent_path());
        // Binary mode writes the bytes exactly as given. The stream is a temporary, so the file is
        // flushed and closed before the path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::string refusal_code(actions::Carried const& carried) const
    {
        // A success also gives an empty code, so comparing with an expected code fails for it too.
        return carried ? "" : carried.error()->result.error_code.value_or("");
    }

    fs::path home_;
    std::string saved_home_;
};

TEST_F(Files, ReadingPagesThroughALongTextByOffset)
{
    // The text starts with a three-byte UTF-8 byte order mark, yet the expected length is 50000:
    // the mark isn't counted as a character.
    write("Documents/long.txt", "\xEF\xBB\xBF" + std::string(50000, 'a'));
    auto const first = read_file(local(), ReadFile{"~/Documents/long.txt", 0});
    ASSERT_TRUE(first);
    EXPECT_EQ(first->summary, "Read ~/Documents/long.txt to character 32000 of 50000.");
    EXPECT_EQ(first->file->text.size(), 32000u);
    EXPECT_EQ(first->file->length, 50000u);

    // The doubled slash must reach the same file and be shown with a single one. The offset
    // continues where the first window ended: 32000 + 18000 = 50000.
    auto const rest = read_file(local(), ReadFile{"~//Documents/long.txt", 32000});
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->summary, "Read ~/Documents/long.txt.");
    EXPECT_EQ(rest->file->text.size(), 18000u);
    EXPECT_EQ(rest->file->offset, 32000u);

    // An offset beyond the end is brought back to 50000 and gives an empty text, not a refusal.
    // The window's end then equals the length, so the summary has no "to character" part. The
    // absolute path is still shown with a tilde.
    auto const past = read_file(local(), ReadFile{(home_ / "Documents/long.txt").native(), 90000});
    ASSERT_TRUE(past);
    EXPECT_EQ(past->file->offset, 50000u);
    EXPECT_EQ(past->file->text, "");
    EXPECT_EQ(past->summary, "Read ~/Documents/long.txt.");
}

TEST_F(Files, RefusalsCarryTheirSentenceAndCode)
{
    write("Documents/x.txt", "x");
    // One byte more than 16 MiB.
    write("big.txt", std::string(16 * 1024 * 1024 + 1, 'x'));
    struct Case {
        std::string path;
        std::string code;
        std::string sentence;
    };
    // The second path names a file that exists under home, so its refusal comes from the form of
    // the path alone. "~" passes that check and is refused later, for its kind.
    Case const cases[] = {
        {"~", "unreadable_file", "Vael couldn't do that: Vael doesn't read this kind of file."},
        {"Documents/x.txt", "unreadable_file", "Vael couldn't do that: the path must start with / or ~/."},
        {"~ada/x.txt", "unreadable_file", "Vael couldn't do that: the path must start with / or ~/."},
        {"", "unreadable_file", "Vael couldn't do that: the path must start with / or ~/."},
        {"~/missing.md", "file_not_found", "Vael couldn't do that: the file couldn't be read: No such file or directory."},
        {"~/big.txt", "file_too_large", "Vael couldn't do that: the file is too large to read."},
        {"~/old.doc", "unsupported", "Vael couldn't do that: this computer can't do that yet."},
    };
    // Written before the loop, which reads every path in the table.
    write("old.doc", "x");
    for (auto const& c : cases) {
        auto const carried = read_file(local(), ReadFile{c.path, 0});
        // Stops the test here on a success, since error() may not be called on a result that holds
        // a value.
        ASSERT_FALSE(carried) << c.path;
        EXPECT_EQ(refusal_code(carried), c.code) << c.path;
        EXPECT_EQ(carried.error()->result.summary, c.sentence) << c.path;
    }
}

TEST_F(Files, NothingIsReadOrFoundWithoutTheWritersOn)
{
    write("Documents/x.txt", "x");
    // "yes" is refused just like "off": the switch must hold exactly "on".
    for (auto const* value : {"off", "yes", ""}) {
        consent(value);
        auto const read = read_file(local(), ReadFile{"~/Documents/x.txt", 0});
        EXPECT_EQ(refusal_code(read), "reading_off") << value;
        EXPECT_EQ(read.error()->result.summary, "The writer turned Files and notes off in Settings › Vael › Computer use.");
        EXPECT_EQ(refusal_code(find_files(local(), FindFiles{"x"}, std::chrono::system_clock::now())), "reading_off");
    }
}

TEST_F(Files, FindingByQueryAndByRecentUse)
{
    write("Documents/Chapter one.docx", "x");
    write("Documents/Letters.rtf", "{\\rtf1 Dear}");
    // One fixed time serves the finds on this page of the test, so they don't depend on how long
    // it runs.
    auto const now = std::chrono::system_clock::now();
    auto const found = find_files(local(), FindFiles{"chapter"}, now);
    ASSERT_TRUE(found);
    // The exact match also shows that the folders were allowed, since the note would otherwise
    // follow this sentence.
    EXPECT_EQ(found->summary, "Found one file.");
    ASSERT_EQ(found->files.size(), 1u);
    EXPECT_EQ(found->files[0].path, "~/Documents/Chapter one.docx");
    EXPECT_EQ(found->files[0].kind, "Word document");
    // The answer is kept, and asked no more.
    EXPECT_EQ(local().setting("desktop:vael-folders-allowed").value(), std::optional<std::string>("on"));

    // A query that begins with dashes has to be searched for as text, not taken as an option.
    EXPECT_EQ(find_files(local(), FindFiles{"--nothing"}, now)->summary, "Found no files for \u201C--nothing\u201D.");
    EXPECT_EQ(find_files(local(), FindFiles{""}, now)->summary, "Found no files opened lately.");

    // The recent list lies in the data folder that the fixture set. It names the older visit first
    // and writes a space as %20, so both sorting and decoding are tested.
    write(".local/share/recently-used.xbel", fmt::format(R"(<?xml version="1.0"?><xbel version="1.0">
        <bookmark href="file://{0}/Documents/Letters.rtf" visited="2026-12-20T10:00:00Z"/>
        <bookmark href="file://{0}/Documents/Chapter%20one.docx" visited="2026-12-28T10:00:00Z"/>
        <bookmark href="file:///etc/hosts.txt" visited="2026-12-28T10:00:00Z"/></xbel>)",
                                                         home_.native()));
    // A fixed date close to the visits: the newest is 14 hours old, the oldest 8 days and 14
    // hours.
    auto const recent = find_files(local(), FindFiles{""}, std::chrono::sys_days(std::chrono::year(2026) / 12 / 29));
    ASSERT_TRUE(recent);
    EXPECT_EQ(recent->summary, "Found 2 files.");
    ASSERT_EQ(recent->files.size(), 2u);
    // The newest visit comes first, the reverse of the list's order, and the entry under /etc is
    // left out.
    EXPECT_EQ(recent->files[0].path, "~/Documents/Chapter one.docx");
    EXPECT_EQ(recent->files[1].path, "~/Documents/Letters.rtf");

    // A kept answer other than "on" counts as not allowed, and is not asked again.
    ASSERT_TRUE(local().keep_setting("desktop:vael-folders-allowed", "yes"));
    auto const noted = find_files(local(), FindFiles{"chapter"}, now);
    ASSERT_TRUE(noted);
    EXPECT_TRUE(noted->summary.starts_with("Found one file. Not searched: the Desktop, Documents and Downloads folders"));
    // Still "yes": asking again would have replaced it with "on" or "off".
    EXPECT_EQ(local().setting("desktop:vael-folders-allowed").value(), std::optional<std::string>("yes"));
}

}  // namespace
}  // namespace workspace::vael::computer
