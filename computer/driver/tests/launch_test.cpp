// Reading desktop entries and their Exec lines.

#include "computer/driver/launch.h"

#include "computer/desktop/desktop_entries.h"

#include <gtest/gtest.h>

namespace computer::driver {
namespace {

using Commands = std::vector<std::vector<std::string>>;

// Checks the path from a desktop entry's text to the commands that start it, and the guards on
// what may be opened or looked up. Entry text is parsed into fields, and an Exec line together
// with the addresses to open becomes one or more argument lists. The Exec cases share this made-up
// entry, whose name and icon are what %c and %i expand to.
Entry entry_with(std::string exec)
{
    Entry entry;
    entry.type = "Application";
    entry.exec = std::move(exec);
    entry.name = "Tide Pad";
    entry.icon = "tidepad";
    return entry;
}

TEST(DriverLaunch, ReadsTheEntryGroupOnly)
{
    // The later lines are there to be ignored: Name[fr] must not replace Name, and the Exec and
    // Hidden of the action group must not reach the entry. The \s stands for a space, and spaces
    // around the equals sign are dropped.
    auto const entry = read_entry("# a comment\n[Desktop Entry]\nType = Application\nName=Tide Pad\nName[fr]=Bloc\n"
                                  "Exec=tidepad\\s--new %U\nPath=/srv/tide\nTerminal=false\n\n[Desktop Action New]\nExec=other\nHidden=true\n");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->type, "Application");
    EXPECT_EQ(entry->name, "Tide Pad");
    EXPECT_EQ(entry->exec, "tidepad --new %U");
    EXPECT_EQ(entry->path, "/srv/tide");
    EXPECT_FALSE(entry->hidden);
    EXPECT_FALSE(entry->terminal);
    // Four ways to get no entry: no [Desktop Entry] group, a key without an equals sign, a group
    // header left open, and a value that is not UTF-8.
    EXPECT_FALSE(read_entry("[Other]\nExec=x\n"));
    EXPECT_FALSE(read_entry("[Desktop Entry]\nExec\n"));
    EXPECT_FALSE(read_entry("[Desktop Entry\nExec=x\n"));
    EXPECT_FALSE(read_entry("[Desktop Entry]\nExec=\xff\n"));
}

TEST(DriverLaunch, ExecLinesBecomeArgv)
{
    std::vector<std::string> const urls{"/tmp/a b.txt", "https://example.test/x y"};
    struct Case {
        std::string exec;
        std::vector<std::string> urls;
        Commands commands;
    };
    // %F and %U put all addresses in one command, while %f makes one command per address, so two
    // addresses start the program twice. Without addresses the code vanishes, and "x%Fy" becomes
    // "xy". A quoted "%f" stays literal, and the name from %c stays one argument despite its
    // space. No shell reads the line, so ";" is an ordinary argument.
    Case const cases[] = {
        {"recorder %F", urls, {{"recorder", "/tmp/a b.txt", "https://example.test/x y"}}},
        {"recorder %U --then", urls, {{"recorder", "/tmp/a b.txt", "https://example.test/x y", "--then"}}},
        {"recorder %f", urls, {{"recorder", "/tmp/a b.txt"}, {"recorder", "https://example.test/x y"}}},
        {"recorder --file=%u", {"/x"}, {{"recorder", "--file=/x"}}},
        {"recorder %u", {}, {{"recorder"}}},
        {"recorder %U", {}, {{"recorder"}}},
        {"recorder", urls, {{"recorder"}}},
        {"\"/opt/tide pad/run\" \"a \\\"quoted\\\" \\$word\" %%", {}, {{"/opt/tide pad/run", "a \"quoted\" $word", "%"}}},
        {"recorder \"%f\"", {"/x"}, {{"recorder", "%f"}}},
        {"recorder %i %c %k", {}, {{"recorder", "--icon", "tidepad", "Tide Pad", "/usr/share/applications/tidepad.desktop"}}},
        {"recorder %d %D %n %N %v %m x%Fy", {}, {{"recorder", "xy"}}},
        {"  recorder   two  ", {}, {{"recorder", "two"}}},
        {"recorder ; rm -rf ~", {}, {{"recorder", ";", "rm", "-rf", "~"}}},
    };
    for (auto const& c : cases) {
        auto const got = commands_of(entry_with(c.exec), "/usr/share/applications/tidepad.desktop", c.urls);
        ASSERT_TRUE(got) << c.exec;
        EXPECT_EQ(*got, c.commands) << c.exec;
    }
    // Each of these leaves no program to run or cannot be split: "%f" without addresses expands to
    // nothing, and the quoted empty string would be an empty program name.
    for (std::string const bad : {"", "   ", "\"unbalanced", "%f", "\"\" x"}) {
        auto const got = commands_of(entry_with(bad), "/e.desktop", {});
        ASSERT_FALSE(got) << bad;
        EXPECT_EQ(got.error().code, Code::app_not_found) << bad;
    }
}

TEST(DriverLaunch, OnlyPathsAndWebAddressesAreOpened)
{
    for (std::string_view const good : {"/tmp/a b.txt", "https://example.test/x y", "http://example.test"}) {
        EXPECT_TRUE(openable(good)) << good;
    }
    for (std::string_view const bad : {"--help", "-e", "relative/file", "~/notes.txt", "file:///etc/passwd", "javascript:alert(1)", "",
                                       "ftp://example.test"}) {
        EXPECT_FALSE(openable(bad)) << bad;
    }
    // The length of 8 keeps the zero byte and the "b" after it; a C string made from this would
    // end at "/tmp/a".
    EXPECT_FALSE(openable(std::string_view("/tmp/a\0b", 8)));
}

TEST(DriverLaunch, DesktopIdsStayInTheirFolder)
{
    // The ids hold a slash, a leading dot, a space or a zero byte, or are empty; "../etc/passwd"
    // would climb out of the folder if it were joined to it.
    for (std::string_view const bad : {std::string_view(""), std::string_view("../etc/passwd"), std::string_view("a/b"), std::string_view(".hidden"),
                                       std::string_view("zen ity"), std::string_view("z\0", 2)}) {
        EXPECT_FALSE(apps::installed_entry(bad)) << bad;
    }
}

}  // namespace
}  // namespace computer::driver
