// The recent-files list on disk inside a temporary home: what is added, what is skipped, what is
// never overwritten, and writers that add at the same time.

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "vorn_linux/desktop_files/tests/temporary_desktop.h"
#include "vorn_linux/linux_platform.h"
#include "vorn_linux/recent/recent_files.h"
#include "vorn_linux/recent/tests/gtk_recent_list.h"

namespace vorn_linux {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using testing::file_text;
using testing::TemporaryDesktop;

RecentApplication const orlith{"Orlith", "/usr/bin/orlith"};

std::size_t occurrences(std::string_view text, std::string_view what)
{
    std::size_t count = 0;
    for (auto at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

// The document has to exist on disk: a path to a missing file is skipped, as the test of
// unlistable paths shows.
fs::path make_document(TemporaryDesktop const& desktop, std::string const& name)
{
    auto path = desktop.root() / "documents" / name;
    testing::write_text(path, "words");
    return path;
}

TEST(RecentFiles, ADocumentAddedTwiceIsOneEntryWithItsCount)
{
    TemporaryDesktop desktop;
    auto const list = desktop.data() / "recently-used.xbel";
    auto const draft = make_document(desktop, "draft.md");
    auto const first = system_clock::time_point(sys_days{2024y / May / 1});

    auto added = add_to_recent_files(draft, orlith, first);
    // The result has two layers: an error when the list could not be updated, and false when the
    // document was skipped. Both must be ruled out.
    ASSERT_TRUE(added && *added) << (added ? "skipped" : added.error().chain_text());
    struct stat info {};
    ASSERT_EQ(stat(list.c_str(), &info), 0);
    // A new list is readable and writable by its owner alone, as it tells which files they open.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    ASSERT_TRUE(add_to_recent_files(draft, orlith, first + 1h));
    auto text = file_text(list);
    ASSERT_TRUE(text);
    EXPECT_EQ(occurrences(*text, "<bookmark href=\"file://" + draft.string() + "\""), 1u) << *text;
    EXPECT_NE(text->find("modified=\"2024-05-01T01:00:00.000000Z\" count=\"2\"/>"), std::string::npos) << *text;
    EXPECT_NE(text->find("visited=\"2024-05-01T01:00:00.000000Z\""), std::string::npos);
    // No temporary file is left beside the list.
    EXPECT_EQ(std::distance(fs::directory_iterator(desktop.data()), fs::directory_iterator()), 1);
}

TEST(RecentFiles, PathsThatCannotBeListedAddNothing)
{
    TemporaryDesktop desktop;
    // The byte 0xff occurs nowhere in UTF-8, so no valid entry can name this file. The check that
    // it exists makes sure it is the name, not a missing file, that causes the skip.
    auto const not_utf8 = make_document(desktop, "draft-\xff.md");
    ASSERT_TRUE(fs::exists(not_utf8));
    // One path for each reason to skip: a name that is not UTF-8, a relative path, and a file that
    // does not exist. Each is a success holding false, and no list is created.
    fs::path const paths[] = {not_utf8, "documents/draft.md", desktop.root() / "documents" / "gone.md"};
    for (auto const& path : paths) {
        auto added = add_to_recent_files(path, orlith, system_clock::now());
        ASSERT_TRUE(added) << added.error().chain_text();
        EXPECT_FALSE(*added) << path;
    }
    EXPECT_FALSE(fs::exists(desktop.data() / "recently-used.xbel"));
}

TEST(RecentFiles, AListThatCannotBeReadIsLeftAsItIs)
{
    TemporaryDesktop desktop;
    auto const list = desktop.data() / "recently-used.xbel";
    auto const draft = make_document(desktop, "draft.md");

    // Cut off mid-write by another program: its entries are still worth more than ours.
    std::string const broken(testing::gtk_recent_list.substr(0, 700));
    testing::write_text(list, broken);
    auto added = add_to_recent_files(draft, orlith, system_clock::now());
    ASSERT_FALSE(added);
    EXPECT_NE(added.error().chain_text().find("cannot be read"), std::string::npos) << added.error().chain_text();
    EXPECT_EQ(file_text(list), broken);

    // A writer who keeps no recent files points the list at /dev/null.
    fs::remove(list);
    fs::create_symlink("/dev/null", list);
    // Writing the new list by renaming it over this path would replace the link with a regular
    // file; it has to stay a link to the device.
    EXPECT_FALSE(add_to_recent_files(draft, orlith, system_clock::now()));
    EXPECT_TRUE(fs::is_symlink(list));
    EXPECT_EQ(fs::read_symlink(list), "/dev/null");

    // A list kept elsewhere behind a link is the file it names, and the link stays.
    fs::remove(list);
    auto const elsewhere = desktop.root() / "elsewhere.xbel";
    testing::write_text(elsewhere, std::string(testing::gtk_recent_list));
    fs::create_symlink(elsewhere, list);
    ASSERT_TRUE(add_to_recent_files(draft, orlith, system_clock::now()));
    EXPECT_TRUE(fs::is_symlink(list));
    auto text = file_text(elsewhere);
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("file://" + draft.string()), std::string::npos);
}

// Adding is read, change and write back, so two writers that both started from the same text would
// lose one entry unless they take turns. Writer 2 adds documents 16 to 23, and the writers share
// no document, so 32 separate entries must be there at the end.
TEST(RecentFiles, WritersAddingAtOnceLoseNoEntry)
{
    TemporaryDesktop desktop;
    constexpr int writers = 4;
    constexpr int documents = 8;
    std::vector<fs::path> paths;
    for (int i = 0; i < writers * documents; ++i) {
        paths.push_back(make_document(desktop, "draft-" + std::to_string(i) + ".md"));
    }
    std::vector<std::thread> threads;
    std::mutex failures_lock;
    std::vector<std::string> failures;
    for (int w = 0; w < writers; ++w) {
        // `w` is copied because the loop changes it; the rest is captured by reference and
        // outlives the threads, which are joined below.
        threads.emplace_back([&, w] {
            for (int d = 0; d < documents; ++d) {
                auto added = add_to_recent_files(paths[std::size_t(w * documents + d)], orlith, system_clock::now());
                if (!added || !*added) {
                    std::scoped_lock guard(failures_lock);
                    failures.push_back(added ? "not added" : added.error().chain_text());
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // The leading colons reach gmock's namespace, which vorn_linux::testing hides here.
    EXPECT_THAT(failures, ::testing::IsEmpty());
    auto text = file_text(desktop.data() / "recently-used.xbel");
    ASSERT_TRUE(text);
    for (auto const& path : paths) {
        EXPECT_EQ(occurrences(*text, "\"file://" + path.string() + "\""), 1u) << path;
    }
}

TEST(RecentFiles, ThePlatformListsDocumentsUnderTheApplicationsName)
{
    TemporaryDesktop desktop;
    auto const list = desktop.data() / "recently-used.xbel";
    auto const draft = make_document(desktop, "draft.md");
    LinuxPlatform platform;
    platform.set_app_identity("orlith", "Orlith Staging");

    // The name that is not UTF-8 goes first: skipping it must not stop the document after it from
    // being listed.
    platform.add_recent_document(desktop.root() / "documents" / "draft-\xff.md");
    platform.add_recent_document(draft);
    std::optional<std::string> text;
    // The list may appear after add_recent_document has returned, so this waits up to 5 seconds,
    // 500 turns of 10 ms.
    for (int i = 0; i < 500 && !text; ++i) {
        std::this_thread::sleep_for(10ms);
        text = file_text(list);
    }
    ASSERT_TRUE(text);
    EXPECT_EQ(occurrences(*text, "<bookmark href="), 1u) << *text;
    EXPECT_NE(text->find("<bookmark href=\"file://" + draft.string() + "\""), std::string::npos);
    EXPECT_NE(text->find("name=\"Orlith Staging\""), std::string::npos);
    auto program = platform.app_path();
    ASSERT_TRUE(program);
    // The exec line is quoted for the shell and then escaped for XML, so its single quotes appear
    // as &apos; in the text.
    EXPECT_NE(text->find("exec=\"&apos;" + program->string() + " %u&apos;\""), std::string::npos) << *text;
}

}  // namespace
}  // namespace vorn_linux
