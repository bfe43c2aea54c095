// Native window tabs and clipboard item text.

#include <map>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "vorn/app/system_window_tabs.h"
#include "vorn/application/test_app_context.h"
#include "vorn/clipboard/clipboard.h"

namespace vorn {
namespace {

// Tests how native window tabs are grouped, moved, merged and selected, and how a clipboard item
// yields text. Each tab test builds a Tabs fixture with a number of windows, calls the static
// SystemWindowTabController functions inside an update, and compares the groups rewritten as
// window indexes. Selection is seen through activate(), which appends the window's id to a list
// owned by the fixture. The clipboard test is a table of entries with the text expected from them.
class TabWindow final : public WindowBase {
public:
    TabWindow(AnyWindowHandle handle, std::vector<WindowId>& activated) : WindowBase(handle), activated_(activated) {}
    void activate() override { activated_.push_back(handle().window_id()); }

private:
    std::vector<WindowId>& activated_;
};

// Owns the app, its windows and the activation list they write to. Creating a window puts it in no
// group; a test does that with add_tab.
struct Tabs {
    TestAppContext cx;
    std::vector<WindowId> activated;
    std::vector<SystemWindowTab> windows;

    explicit Tabs(int count)
    {
        cx.update([&](App& app) {
            for (int i = 0; i < count; ++i) {
                auto handle = app.add_window(TypeId::of<TabWindow>(), [&](AnyWindowHandle h, App&) {
                    return std::make_unique<TabWindow>(h, activated);
                });
                windows.push_back(SystemWindowTab{handle, handle.window_id(), "", Instant()});
            }
        });
    }
    SystemWindowTab const& tab(int i) const { return windows[i]; }
    WindowId id(int i) const { return windows[i].id; }

    // The groups as lists of window numbers (indexes into `windows`).
    std::map<std::size_t, std::vector<int>> groups()
    {
        // Translates window ids back to indexes but keeps group numbers and the tab order within a
        // group, so comparisons check both.
        std::map<std::size_t, std::vector<int>> result;
        cx.update([&](App& app) {
            for (auto const& [number, tabs] : app.global<SystemWindowTabController>().tab_groups()) {
                for (auto const& tab : tabs) {
                    for (int i = 0; i < int(windows.size()); ++i) {
                        if (windows[i].id == tab.id) {
                            result[number].push_back(i);
                        }
                    }
                }
            }
        });
        return result;
    }
    template <typename F>
    void with(F f)
    {
        cx.update([&](App& app) { f(app); });
    }
};

using Groups = std::map<std::size_t, std::vector<int>>;

TEST(SystemWindowTabsTest, AddingJoinsTheMatchingGroupOrRecordsANewOne)
{
    Tabs t(4);
    t.with([&](App& app) {
        // No group matches yet, so windows 0 and 1 become group 0. Window 2 then names 0 and 1 as
        // companions and joins them. Window 3 is missing from its own list, so the last call
        // changes nothing.
        SystemWindowTabController::add_tab(app, t.id(0), {t.tab(0), t.tab(1)});
        SystemWindowTabController::add_tab(app, t.id(2), {t.tab(0), t.tab(1), t.tab(2)});
        SystemWindowTabController::add_tab(app, t.id(3), {t.tab(1)});  // not in its own list
    });
    EXPECT_EQ(t.groups(), (Groups{{0, {0, 1, 2}}}));
    // A list holding just the window itself matches no group, so it is recorded under the next
    // number, 1.
    t.with([&](App& app) { SystemWindowTabController::add_tab(app, t.id(3), {t.tab(3)}); });
    EXPECT_EQ(t.groups(), (Groups{{0, {0, 1, 2}}, {1, {3}}}));
}

TEST(SystemWindowTabsTest, RemovingMovingAndMerging)
{
    Tabs t(4);
    t.with([&](App& app) {
        SystemWindowTabController::add_tab(app, t.id(0), {t.tab(0), t.tab(1), t.tab(2)});
        SystemWindowTabController::add_tab(app, t.id(3), {t.tab(3)});
        // Window 1 leaves {0, 1, 2} and gets the next free number, 2, since 0 and 1 are taken.
        SystemWindowTabController::move_tab_to_new_window(app, t.id(1));
    });
    EXPECT_EQ(t.groups(), (Groups{{0, {0, 2}}, {1, {3}}, {2, {1}}}));
    t.with([&](App& app) {
        auto removed = SystemWindowTabController::remove_tab(app, t.id(3));
        // ASSERT_TRUE returns from the enclosing function, which works here because the lambda
        // returns void. It leaves only the lambda, not the test.
        ASSERT_TRUE(removed);
        EXPECT_EQ(removed->id, t.id(3));
        EXPECT_FALSE(SystemWindowTabController::remove_tab(app, t.id(3)));
    });
    // The remaining groups keep their numbers: 2 does not move down to 1.
    EXPECT_EQ(t.groups(), (Groups{{0, {0, 2}}, {2, {1}}})) << "a group left empty disappears";
    // Starts from window 1's group {1} and appends {0, 2}, giving {1, 0, 2} under number 0.
    t.with([&](App& app) { SystemWindowTabController::merge_all_windows(app, t.id(1)); });
    EXPECT_EQ(t.groups(), (Groups{{0, {1, 0, 2}}})) << "the window's own group first, never repeated";
}

TEST(SystemWindowTabsTest, SelectingWrapsAroundTheGroup)
{
    Tabs t(3);
    t.with([&](App& app) {
        SystemWindowTabController::add_tab(app, t.id(0), {t.tab(0), t.tab(1)});
        SystemWindowTabController::add_tab(app, t.id(2), {t.tab(2)});
        // In the group {0, 1}, the tab after 1 wraps to 0 and the one before 0 wraps to 1. Window
        // 2 is alone, so both directions activate it again.
        SystemWindowTabController::select_next_tab(app, t.id(1));
        SystemWindowTabController::select_previous_tab(app, t.id(0));
        SystemWindowTabController::select_next_tab(app, t.id(2));
        SystemWindowTabController::select_previous_tab(app, t.id(2));
    });
    EXPECT_EQ(t.activated, (std::vector<WindowId>{t.id(0), t.id(1), t.id(2), t.id(2)}));
}

TEST(ClipboardItemTest, TextComesFromStringsThenFromPaths)
{
    struct Case {
        char const* name;
        std::vector<ClipboardEntry> entries;
        std::optional<std::string> text;
    };
    std::vector<Case> cases;
    // An image adds no text, and the result is then absent instead of an empty string.
    cases.push_back({"image only", {Image{ImageFormat::Png, {1, 2}}}, std::nullopt});
    // Strings are joined with no separator, and the second field of a ClipboardString does not
    // show up in the text.
    cases.push_back({"two texts join directly",
                     {ClipboardString{"Call me ", "{}"}, ClipboardString{"Ishmael", std::nullopt}},
                     "Call me Ishmael"});
    cases.push_back(
        {"empty text then a path", {ClipboardString{"", std::nullopt}, ExternalPaths{{"/home/a/notes.md"}}},
         "/home/a/notes.md"});
    // Paths from separate entries are joined like paths within one entry: a newline between them
    // and none at the end.
    cases.push_back({"paths go one per line",
                     {ExternalPaths{{"/home/a/one.md", "/home/a/two.md"}}, ExternalPaths{{"/tmp/three.md"}}},
                     "/home/a/one.md\n/home/a/two.md\n/tmp/three.md"});
    cases.push_back({"nothing", {}, std::nullopt});
    for (auto const& c : cases) {
        EXPECT_EQ(ClipboardItem{c.entries}.text(), c.text) << c.name;
    }
}

}  // namespace
}  // namespace vorn
