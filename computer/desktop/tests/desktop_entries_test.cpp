#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "computer/desktop/desktop_entries.h"
#include "vorn_linux/desktop_files/tests/temporary_desktop.h"

// The installed applications as the desktop entries of the data folders name them.
namespace computer::apps {
namespace {

TEST(DesktopEntryNames, FollowTheWritersLanguageByTheEntryRules)
{
    auto const entry = vorn_linux::KeyFile::read(
        "[Desktop Entry]\nName=Editor\nName[de]=Bearbeiter\nName[de_AT]=Editor AT\nName[sr@latin]=Urednik\nName[pt_BR]=\n");
    ASSERT_TRUE(entry);
    struct Case {
        std::string_view locale;
        std::string_view name;
    };
    for (auto const& [locale, name] : std::initializer_list<Case>{{"de_AT", "Editor AT"},
                                                                  {"de_CH", "Bearbeiter"},
                                                                  {"de_AT@euro", "Editor AT"},
                                                                  {"sr_RS@latin", "Urednik"},
                                                                  {"pt_BR", "Editor"},
                                                                  {"", "Editor"}}) {
        EXPECT_EQ(localized_name(*entry, locale), std::optional<std::string>(name)) << locale;
    }
}

TEST(DesktopEntryNames, TakeTheLocaleWithoutItsEncoding)
{
    vorn_linux::testing::TemporaryDesktop desktop;
    struct Case {
        char const* lc_all;
        char const* lang;
        std::string_view locale;
    };
    for (auto const& [lc_all, lang, locale] : std::initializer_list<Case>{{nullptr, "de_AT.UTF-8@euro", "de_AT@euro"},
                                                                          {"fr_FR.UTF-8", "de_DE", "fr_FR"},
                                                                          {nullptr, "C.UTF-8", ""},
                                                                          {nullptr, nullptr, ""}}) {
        desktop.set("LC_ALL", lc_all ? std::optional<std::string>(lc_all) : std::nullopt);
        desktop.set("LC_MESSAGES", std::nullopt);
        desktop.set("LANG", lang ? std::optional<std::string>(lang) : std::nullopt);
        EXPECT_EQ(entry_locale(), locale) << (lang ? lang : "none");
    }
}

TEST(DesktopEntries, AreFoundByIdAndWindowClassTheFirstFolderWinning)
{
    vorn_linux::testing::TemporaryDesktop desktop;
    desktop.set("LC_ALL", "C");
    auto const user = desktop.data() / "applications";
    auto const system = desktop.root() / "system-data" / "applications";
    vorn_linux::testing::write_text(user / "org.example.Editor.desktop",
                                    "[Desktop Entry]\nType=Application\nName=My Editor\nExec=editor\n");
    vorn_linux::testing::write_text(system / "org.example.Editor.desktop",
                                    "[Desktop Entry]\nType=Application\nName=Editor\nExec=editor\nStartupWMClass=Editor\n");
    vorn_linux::testing::write_text(system / "kde" / "viewer.desktop",
                                    "[Desktop Entry]\nType=Application\nName=Viewer\nStartupWMClass=okular\n");
    vorn_linux::testing::write_text(system / "gone.desktop", "[Desktop Entry]\nType=Application\nName=Gone\nHidden=true\n");
    vorn_linux::testing::write_text(system / "link.desktop", "[Desktop Entry]\nType=Link\nName=Link\nURL=https://example.test/\n");
    vorn_linux::testing::write_text(system / "Firefox.desktop", "[Desktop Entry]\nType=Application\nName=Firefox Web\n");
    vorn_linux::testing::write_text(system / "broken.desktop", "no group here\n");
    vorn_linux::testing::write_text(desktop.root() / "outside.desktop", "[Desktop Entry]\nType=Application\nName=Outside\n");

    auto const entries = desktop_entries();
    std::vector<std::string> ids;
    for (auto const& entry : entries) {
        ids.push_back(entry.id);
    }
    std::ranges::sort(ids);
    EXPECT_EQ(ids, (std::vector<std::string>{"Firefox", "kde-viewer", "org.example.Editor"}));

    struct Case {
        std::string_view instance, app_class, id;
    };
    for (auto const& [instance, app_class, id] : std::initializer_list<Case>{
             {"okular", "Okular", "kde-viewer"},       // the instance as StartupWMClass
             {"navigator", "firefox", "Firefox"},    // the id, letter case aside
             {"editor", "Editor", ""},               // the user's entry hides the one with the class
             {"none", "None", ""}}) {
        auto const* entry = entry_of(entries, instance, app_class);
        EXPECT_EQ(entry ? entry->id : "", id) << instance;
    }

    // An installed application by its desktop id; an id that could leave the folder is none.
    EXPECT_EQ(installed("org.example.Editor"), std::optional<App>(App{"org.example.Editor", "My Editor"}));
    EXPECT_EQ(installed("gone"), std::nullopt);
    EXPECT_EQ(installed("link"), std::nullopt);
    for (std::string_view id : {"../../outside", "..", "", "a/b", ".hidden"}) {
        EXPECT_EQ(installed(id), std::nullopt) << id;
    }
    ASSERT_TRUE(std::filesystem::exists(system / ".." / ".." / "outside.desktop"));
}

}  // namespace
}  // namespace computer::apps
