// The desktop entry and mimeapps.list as text: what a new one says, what an update keeps, and what
// is refused before anything could be written.

#include <gtest/gtest.h>

#include "vorn_linux/desktop_files/desktop_entry.h"
#include "vorn_linux/desktop_files/mime_apps.h"

namespace vorn_linux {
namespace {

// Feeds strings to the functions that build the entry and the association list and compares the
// whole answer, so a lost or altered line shows as a failure. No file is read or written and no
// program started. Most tests run a table of cases, in which a missing expected value means that
// the input must be refused. Successful results are asserted before they are dereferenced, which
// ends the test instead of reading a value that is not there.
TEST(UrlScheme, OnlyALetterThenLettersDigitsPlusMinusAndDotPass)
{
    struct Case {
        std::string scheme;
        std::optional<std::string> registered;
    };
    Case const cases[] = {
        {"orlith", "orlith"},
        {"Brenvale", "brenvale"},
        {"web+orlith", "web+orlith"},
        {"a1.b-c", "a1.b-c"},
        {"", std::nullopt},
        {"1orlith", std::nullopt},
        {"+orlith", std::nullopt},
        {"orlith:", std::nullopt},
        {"orl ith", std::nullopt},
        {"orlith;rm -rf ~", std::nullopt},
        {"orlith\nExec=/bin/sh", std::nullopt},
        {"x-scheme-handler/orlith", std::nullopt},
        {"--help", std::nullopt},
        {"caf\xc3\xa9", std::nullopt},
        {"\xff", std::nullopt},
        {std::string(111, 'a'), std::string(111, 'a')},
        {std::string(112, 'a'), std::nullopt},
    };
    for (auto const& c : cases) {
        auto checked = checked_url_scheme(c.scheme);
        if (c.registered) {
            ASSERT_TRUE(checked) << c.scheme << ": " << checked.error().chain_text();
            EXPECT_EQ(*checked, *c.registered);
        } else {
            EXPECT_FALSE(checked) << c.scheme;
        }
    }
}

// Goes through both layers of escaping in `exec_line`: quoting the argument, then escaping the
// value as a string.
TEST(DesktopEntry, ExecQuotesOnlyWhatTheEntryRulesReserve)
{
    struct Case {
        std::string executable;
        std::optional<std::string> exec;
    };
    // The expected values carry C++ escapes on top. For a\b the path holds one backslash, the
    // quoting makes it two and the string rules four, written here as eight. The percent case
    // shows that doubling alone does not bring quotes, and "é" that bytes above 0x7f are no
    // control characters.
    Case const cases[] = {
        {"/usr/bin/orlith", "/usr/bin/orlith %u"},
        {"/opt/my apps/orlith", "\"/opt/my apps/orlith\" %u"},
        // Inside quotes '"', '`', '$' and '\' take a backslash; the string rules then double every
        // backslash, and a percent sign is doubled as field codes start with one.
        {"/opt/a\"b/orlith", "\"/opt/a\\\\\"b/orlith\" %u"},
        {"/opt/$HOME`id`/orlith", "\"/opt/\\\\$HOME\\\\`id\\\\`/orlith\" %u"},
        {"/opt/a\\b/orlith", "\"/opt/a\\\\\\\\b/orlith\" %u"},
        {"/opt/100%/orlith", "/opt/100%%/orlith %u"},
        {"/opt/caf\xc3\xa9/orlith", "/opt/caf\xc3\xa9/orlith %u"},
        {"relative/orlith", std::nullopt},
        {"/opt/a\nExec=/bin/sh", std::nullopt},
        {"/opt/\xff/orlith", std::nullopt},
    };
    for (auto const& c : cases) {
        auto exec = exec_line(c.executable);
        if (c.exec) {
            ASSERT_TRUE(exec) << c.executable;
            EXPECT_EQ(*exec, *c.exec) << c.executable;
        } else {
            EXPECT_FALSE(exec) << c.executable;
        }
    }
}

// Exec and MimeType close the text because the built-in entry has neither, and each is added after
// the last key. The schemes keep the order in which they were given.
TEST(DesktopEntry, ANewEntryStartsTheProgramForItsSchemes)
{
    auto text = desktop_entry_text(std::nullopt, "/usr/bin/orlith", {"orlith", "brenvale"});
    ASSERT_TRUE(text) << text.error().chain_text();
    EXPECT_EQ(*text, "[Desktop Entry]\n"
                     "Type=Application\n"
                     "Name=Orlith\n"
                     "Comment=Write long work, with a companion beside you\n"
                     "Terminal=false\n"
                     "Categories=Office;WordProcessor;\n"
                     "StartupWMClass=Orlith\n"
                     "NoDisplay=false\n"
                     "Exec=/usr/bin/orlith %u\n"
                     "MimeType=x-scheme-handler/orlith;x-scheme-handler/brenvale;\n");
}

TEST(DesktopEntry, AnUpdateChangesExecAndAddsTheSchemeKeepingEveryOtherLine)
{
    // Each line tests something: Windows line ends, a translated name beside the plain one, blanks
    // around "=", a handler type in mixed case, a second Exec in another group, and a last line
    // without an end. The literal is split after \xa7 because the "a" that follows would be read
    // as another hex digit.
    std::string const existing = "# written by hand\r\n"
                                 "[Desktop Entry]\r\n"
                                 "Name=Orlith\r\n"
                                 "Name[fr]=Orlith en fran\xc3\xa7" "ais\r\n"
                                 "Exec = \"/old place/orlith\" %u\r\n"
                                 "MimeType=text/markdown;X-Scheme-Handler/Orlith;\r\n"
                                 "\r\n"
                                 "[Desktop Action new-window]\r\n"
                                 "Exec=/old/orlith --new-window";
    auto text = desktop_entry_text(existing, "/usr/bin/orlith", {"orlith", "brenvale"});
    ASSERT_TRUE(text) << text.error().chain_text();
    // Only two lines differ. Exec loses the blanks around "=" but keeps its "\r\n"; "orlith" is
    // not added again, as the mixed-case type already covers it. The Exec of the action group
    // still names the old program.
    EXPECT_EQ(*text, "# written by hand\r\n"
                     "[Desktop Entry]\r\n"
                     "Name=Orlith\r\n"
                     "Name[fr]=Orlith en fran\xc3\xa7" "ais\r\n"
                     "Exec=/usr/bin/orlith %u\r\n"
                     "MimeType=text/markdown;X-Scheme-Handler/Orlith;x-scheme-handler/brenvale;\r\n"
                     "\r\n"
                     "[Desktop Action new-window]\r\n"
                     "Exec=/old/orlith --new-window");

    // Keys the entry lacks join its group, before the next one.
    auto added = desktop_entry_text("[Desktop Entry]\nName=Orlith\n\n[Desktop Action x]\nName=X\n", "/usr/bin/orlith",
                                    {"orlith"});
    ASSERT_TRUE(added);
    // The blank line stays between the groups: the keys go after Name, the group's last key, not
    // after its last line.
    EXPECT_EQ(*added, "[Desktop Entry]\nName=Orlith\nExec=/usr/bin/orlith %u\nMimeType=x-scheme-handler/orlith;\n\n"
                      "[Desktop Action x]\nName=X\n");
}

TEST(DesktopEntry, AnEntryThatCannotBeReadIsRefused)
{
    // In order: a Latin-1 byte that is not UTF-8, a key before any group, another group in first
    // place, a header without its closing bracket, and a line without "=". The third parses as a
    // key file and is refused only by the check of the first group.
    for (std::string const existing : {"[Desktop Entry]\nName=Caf\xe9\n", "Name=Orlith\n[Desktop Entry]\n",
                                       "[Desktop Action x]\nName=X\n[Desktop Entry]\n", "[Desktop Entry\nName=Orlith\n",
                                       "[Desktop Entry]\njust words\n"}) {
        auto text = desktop_entry_text(existing, "/usr/bin/orlith", {"orlith"});
        EXPECT_FALSE(text) << existing;
    }
    // A bad scheme is refused here as well, even with no existing entry to read.
    EXPECT_FALSE(desktop_entry_text(std::nullopt, "/usr/bin/orlith", {"bad scheme"}));
}

// The same input line goes through each way `set` can take: a new group, a replaced key and a key
// added to a group.
TEST(MimeApps, TheDefaultLineIsSetInItsGroupAndTheRestKept)
{
    struct Case {
        std::optional<std::string> existing;
        std::string expected;
    };
    // No list and an empty one give the same text. A new group is set apart by a blank line.
    // Replacing a key leaves the unfinished last line of another group without an end, while
    // adding one after such a line first gives it a newline.
    Case const cases[] = {
        {std::nullopt, "[Default Applications]\nx-scheme-handler/orlith=orlith.desktop;\n"},
        {"", "[Default Applications]\nx-scheme-handler/orlith=orlith.desktop;\n"},
        {"[Added Associations]\ntext/plain=gedit.desktop;\n",
         "[Added Associations]\ntext/plain=gedit.desktop;\n\n[Default Applications]\n"
         "x-scheme-handler/orlith=orlith.desktop;\n"},
        {"[Default Applications]\ntext/plain=gedit.desktop;\nx-scheme-handler/orlith=other.desktop;\n"
         "[Removed Associations]\nimage/png=gimp.desktop;",
         "[Default Applications]\ntext/plain=gedit.desktop;\nx-scheme-handler/orlith=orlith.desktop;\n"
         "[Removed Associations]\nimage/png=gimp.desktop;"},
        {"[Default Applications]\ntext/plain=gedit.desktop;",
         "[Default Applications]\ntext/plain=gedit.desktop;\nx-scheme-handler/orlith=orlith.desktop;\n"},
    };
    for (auto const& c : cases) {
        auto text = with_default_application(c.existing, "x-scheme-handler/orlith", "orlith.desktop");
        // Without a list there is no text to show on failure, so a placeholder names that case.
        ASSERT_TRUE(text) << c.existing.value_or("(none)");
        EXPECT_EQ(*text, c.expected);
    }
    // Text that is not UTF-8 is an error, not taken as an empty list, which would drop the user's
    // other choices.
    EXPECT_FALSE(with_default_application("[Default Applications]\n\xff\n", "x-scheme-handler/orlith", "orlith.desktop"));
}

}  // namespace
}  // namespace vorn_linux
