// Registering a link scheme the way desktops look handlers up, checked with the desktop's own tools
// (xdg-mime, xdg-open, update-desktop-database) inside a temporary home.

#include <gtest/gtest.h>

#include "vorn/base/runtime.h"
#include "vorn_linux/desktop_files/desktop_entry.h"
#include "vorn_linux/desktop_files/scheme_handler.h"
#include "vorn_linux/desktop_files/tests/temporary_desktop.h"
#include "vorn_linux/linux_platform.h"
#include "vorn_linux/desktop_files/process.h"
#include "testing/paths/checkout_path.h"

namespace vorn_linux {
namespace {

namespace fs = std::filesystem;
using testing::file_text;
using testing::TemporaryDesktop;

// The text comes back as the tool printed it, so expected names end in a newline. A failed run
// marks the test failed but still returns, since gtest's ASSERT macros cannot leave a function
// that returns a value.
std::string default_handler(std::string const& scheme)
{
    auto query = run_program({"xdg-mime", "query", "default", "x-scheme-handler/" + scheme});
    EXPECT_TRUE(query && query->status == 0);
    return query ? query->output : "";
}

// Every file under the folder, for showing that nothing was written.
std::vector<fs::path> files_under(fs::path const& folder)
{
    std::vector<fs::path> files;
    // The walk yields folders as well as files, so even a new empty folder would show up in a
    // comparison.
    for (auto const& entry : fs::recursive_directory_iterator(folder)) {
        files.push_back(entry.path());
    }
    return files;
}

TEST(SchemeHandler, TheDesktopFindsTheEntryAndOpensLinksWithTheProgramItNames)
{
    // Comes first in each test: its constructor points the XDG variables at the temporary folders,
    // and registering before that would write into the real user's configuration.
    TemporaryDesktop desktop;
    auto writer = desktop.add_recorder("writer");

    auto entry = register_scheme_handler(writer, {"orlith-test"});
    ASSERT_TRUE(entry) << entry.error().chain_text();
    EXPECT_EQ(*entry, desktop.data() / "applications" / "orlith.desktop");
    EXPECT_EQ(default_handler("orlith-test"), "orlith.desktop\n");
    // update-desktop-database saw the entry.
    auto cache = file_text(desktop.data() / "applications" / "mimeinfo.cache");
    ASSERT_TRUE(cache);
    EXPECT_NE(cache->find("x-scheme-handler/orlith-test=orlith.desktop;"), std::string::npos) << *cache;

    // Shell text in the link reaches the program whole, as its one argument.
    std::string const link = "orlith-test://auth/callback?ticket=a b;$(touch pwned)&c=`id`";
    auto opened = run_program({"xdg-open", link});
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->status, 0);
    // The recorder writes one line per argument. A link split at its space or semicolon would give
    // two or more elements here, and an expanded `id` would change the text.
    EXPECT_EQ(desktop.recorded("writer"), std::vector<std::string>{link});
    EXPECT_FALSE(fs::exists(desktop.bin() / "pwned"));

    // A second scheme joins the first in the same entry; both stay ours.
    ASSERT_TRUE(register_scheme_handler(writer, {"Brenvale-Test"}));
    // Registered as Brenvale-Test but found in lower case: schemes compare without regard to case,
    // and the entry holds the lower-case form.
    EXPECT_EQ(default_handler("brenvale-test"), "orlith.desktop\n");
    EXPECT_EQ(default_handler("orlith-test"), "orlith.desktop\n");
    auto text = file_text(*entry);
    ASSERT_TRUE(text);
    // The new type is appended after the one already there; replacing the list would drop
    // orlith-test as a side effect of adding another scheme.
    EXPECT_NE(text->find("MimeType=x-scheme-handler/orlith-test;x-scheme-handler/brenvale-test;\n"), std::string::npos);
}

TEST(SchemeHandler, WithoutXdgMimeTheUserListNamesTheDefault)
{
    TemporaryDesktop desktop;
    auto writer = desktop.add_recorder("writer");
    // No desktop tools on PATH: neither xdg-mime nor update-desktop-database.
    desktop.set("PATH", desktop.bin().string());
    // A default for an unrelated type is already in the list, so the check below can tell adding a
    // line from rewriting the file.
    testing::write_text(desktop.config() / "mimeapps.list", "[Default Applications]\ntext/plain=gedit.desktop;\n");

    auto entry = register_scheme_handler(writer, {"orlith-test"});
    ASSERT_TRUE(entry) << entry.error().chain_text();
    EXPECT_EQ(file_text(desktop.config() / "mimeapps.list"),
              "[Default Applications]\ntext/plain=gedit.desktop;\nx-scheme-handler/orlith-test=orlith.desktop;\n");
    // No cache means that no refresh ran, and the call above still succeeded: a missing tool is
    // tolerated, while a tool that fails is an error.
    EXPECT_FALSE(fs::exists(desktop.data() / "applications" / "mimeinfo.cache"));

    // The query itself needs xdg-mime, so the system folders return to PATH. The destructor still
    // restores the first value, because set() saves a variable just once.
    desktop.set("PATH", "/usr/bin:/bin");
    EXPECT_EQ(default_handler("orlith-test"), "orlith.desktop\n");
}

TEST(SchemeHandler, ABadSchemeOrExecutableIsRefusedWithNothingWritten)
{
    TemporaryDesktop desktop;
    auto writer = desktop.add_recorder("writer");
    // Taken after the recorder is added, so its script is in both listings.
    auto before = files_under(desktop.root());

    // The bad scheme is last in each list, which is why back() names it. The cases are a newline
    // that would start a second Exec line, a semicolon that would split the MimeType list, a
    // leading dash and an empty name. In the second list a valid scheme comes first, so checking
    // and writing one scheme at a time would leave orlith-test behind.
    for (auto const& schemes : std::vector<std::vector<std::string>>{
             {"orlith\nExec=/bin/sh -c id"}, {"orlith-test", "x;y"}, {"-orlith"}, {""}}) {
        auto entry = register_scheme_handler(writer, schemes);
        EXPECT_FALSE(entry) << schemes.back();
    }
    EXPECT_FALSE(register_scheme_handler("relative/orlith", {"orlith-test"}));
    EXPECT_EQ(files_under(desktop.root()), before);
}

TEST(SchemeHandler, AFailingStepIsTheErrorAndAnUnreadableEntryIsKept)
{
    TemporaryDesktop desktop;
    auto writer = desktop.add_recorder("writer");
    // Spelled out here because a failed registration returns no path.
    auto const entry = desktop.data() / "applications" / "orlith.desktop";

    // The byte 0xff never occurs in valid UTF-8, so the entry exists but does not decode as text.
    std::string const broken = "[Desktop Entry]\nName=Orlith \xff\n";
    testing::write_text(entry, broken);
    auto refused = register_scheme_handler(writer, {"orlith-test"});
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().chain_text().find("cannot be read"), std::string::npos) << refused.error().chain_text();
    // The user's bytes must survive the refusal; starting afresh would discard whatever else the
    // entry held.
    EXPECT_EQ(file_text(entry), broken);

    // With the broken entry in place the next call would stop at reading it and never reach the
    // tools.
    fs::remove(entry);
    desktop.add_program("update-desktop-database", "echo 'cannot refresh' >&2; exit 3");
    auto failed = register_scheme_handler(writer, {"orlith-test"});
    ASSERT_FALSE(failed);
    EXPECT_NE(failed.error().chain_text().find("refreshing the desktop database"), std::string::npos);
    EXPECT_NE(failed.error().chain_text().find("status 3"), std::string::npos) << failed.error().chain_text();

    desktop.add_program("xdg-mime", "exit 4");
    failed = register_scheme_handler(writer, {"orlith-test"});
    ASSERT_FALSE(failed);
    EXPECT_NE(failed.error().chain_text().find("xdg-mime default orlith.desktop x-scheme-handler/orlith-test ended with status 4"),
              std::string::npos)
        << failed.error().chain_text();
}

TEST(SchemeHandler, ThePlatformRegistersTheRunningProgram)
{
    // Declared before the platform, so it is destroyed after it and the environment stays
    // redirected for the platform's whole life.
    TemporaryDesktop desktop;
    LinuxPlatform platform;
    // The outer optional tells a task that never answered from one that answered with an error.
    std::optional<util::Result<void>> registered;
    std::optional<util::Result<void>> refused;
    // The task is spawned from inside run so that the loop is there to resume it after each
    // co_await; quit then lets run return, and the results are read below.
    platform.run([&] {
        platform.foreground_executor()
            .spawn([&]() -> vorn::Task<void> {
                registered = co_await platform.register_url_scheme("orlith-test");
                refused = co_await platform.register_url_scheme("orlith test");
                platform.quit();
            })
            .detach();
    });
    ASSERT_TRUE(registered && *registered) << (registered ? registered->error().chain_text() : "no answer");
    EXPECT_EQ(default_handler("orlith-test"), "orlith.desktop\n");
    auto text = file_text(desktop.data() / "applications" / "orlith.desktop");
    ASSERT_TRUE(text);
    auto program = platform.app_path();
    ASSERT_TRUE(program);
    // The expected line goes through exec_line too, so a build path that needs quoting still
    // matches.
    EXPECT_NE(text->find("Exec=" + *exec_line(*program) + "\n"), std::string::npos) << *text;

    ASSERT_TRUE(refused);
    ASSERT_FALSE(*refused);
    EXPECT_NE(refused->error().chain_text().find("is not a URL scheme"), std::string::npos);
}

TEST(InstallDesktopEntry, TheScriptWritesTheSameEntryAndRemovesIt)
{
    TemporaryDesktop desktop;
    auto writer = desktop.add_recorder("writer");
    // The script runs as a child process and inherits this variable, which names the built tool.
    desktop.set("ORLITH_DESKTOP_ENTRY_TOOL", test_paths::checkout_path(ORLITH_DESKTOP_ENTRY_TOOL).string());
    auto const script = (test_paths::checkout_path(ORLITH_SOURCE_DIR) / "scripts/install-desktop-entry").string();

    // No scheme is passed; the query below shows that the script supplies orlith itself.
    auto installed = run_program({script, writer.string()});
    ASSERT_TRUE(installed);
    EXPECT_EQ(installed->status, 0) << installed->output;
    EXPECT_EQ(default_handler("orlith"), "orlith.desktop\n");
    // Built by the library rather than written out, so the script's result is held to the same
    // bytes as the application's own entry.
    auto expected = desktop_entry_text(std::nullopt, writer, {"orlith"});
    ASSERT_TRUE(expected);
    EXPECT_EQ(file_text(desktop.data() / "applications" / "orlith.desktop"), *expected);

    auto removed = run_program({script, "--remove"});
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->status, 0);
    EXPECT_FALSE(fs::exists(desktop.data() / "applications" / "orlith.desktop"));
}

}  // namespace
}  // namespace vorn_linux
