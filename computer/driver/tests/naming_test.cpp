// What a call's arguments name.

#include "computer/driver/naming.h"

#include <gtest/gtest.h>

#include "computer/driver/tests/given.h"

namespace computer::driver {
namespace {

// Front to back: Orlith itself (pid 100), Zenity's two windows, a Text editor, an override with no pid.
std::vector<Window> desktop()
{
    return {
        {11, 100, "Orlith", "orlith", "Orlith", true, false, false, {0, 0, 800, 600}},
        {21, 200, "Question", "zenity", "Zenity", true, false, true, {10, 10, 300, 120}},
        {22, 200, "Details", "zenity", "Zenity", false, false, false, {10, 10, 300, 120}},
        {31, 300, "notes.txt", "gedit", "Gedit", true, false, false, {50, 50, 400, 300}},
        {41, 0, "", "", "", true, false, false, {0, 0, 10, 10}},
    };
}

// The host is known both by its process and by its window class, so either one is enough to refuse
// a call.
Host const host{100, "orlith"};

// The same desktop as the listing names it, the host among the apps; Zenity's entry gives it
// another id than its WM_CLASS instance.
std::vector<open::OpenApp> listed()
{
    // The window without a pid has no app here. Zenity's id differs from its class, so the cases
    // below can tell a match on the id from one on the class.
    return {
        {"Orlith", "orlith", 100, false, {{11, "Orlith", {}}}},
        {"Zenity", "org.example.Zenity", 200, true, {{21, "Question", {}}, {22, "Details", {}}}},
        {"Gedit", "gedit", 300, false, {{31, "notes.txt", {}}}},
    };
}

TEST(DriverNaming, ThePidACallNames)
{
    Session session;
    // The snapshot belongs to pid 300 and window 31, so a token made of its id and ":0" leads to
    // Gedit without the call naming a pid.
    auto const snapshot = session.keep(300, 31, {}).id;
    // Each row sets either the pid or the code, and the loop picks its checks by which. Given
    // cannot be copied, so each row builds its own in place from the text.
    struct Case {
        Given arguments;
        std::optional<std::int32_t> pid;
        std::optional<Code> code;
    };
    // A pid must be written as a whole number that fits 32 bits: 2e2 equals 200 and is still
    // refused, and 4294967296 is 2 to the 32nd, which would wrap to 0. When the key is repeated
    // the last one counts, so 999 then 200 gives 200. A pid wins over an app named beside it, and
    // "Zen" does not match Zenity by its beginning.
    Case const cases[] = {
        {R"({"pid":200})", 200, {}},
        {R"({"app":"Zenity"})", 200, {}},
        {R"({"bundle_id":"gedit"})", 300, {}},
        {R"({"bundle_id":"org.example.Zenity"})", 200, {}},
        {R"({"bundle_id":"zenity"})", 200, {}},
        {R"({"app":"zenity"})", 200, {}},
        {R"({"app":"Zen"})", {}, Code::app_not_found},
        {R"({"element_token":")" + snapshot + R"(:0"})", 300, {}},
        {R"({"pid":200,"app":"Gedit"})", 200, {}},
        {R"({"pid":2.5})", {}, Code::invalid_arguments},
        {R"({"pid":2e2})", {}, Code::invalid_arguments},
        {R"({"pid":4294967296})", {}, Code::invalid_arguments},
        {R"({"pid":99999999999999999999})", {}, Code::invalid_arguments},
        {R"({"pid":999})", {}, Code::app_not_found},
        {R"({"pid":999,"pid":200})", 200, {}},
        {R"({"app":"Writer"})", {}, Code::app_not_found},
        {R"({"bundle_id":"writer"})", {}, Code::app_not_found},
        {R"({"element_token":"0123456789ab:0"})", {}, Code::stale_snapshot},
        {"{}", {}, Code::invalid_arguments},
        {R"({"pid":"200"})", {}, Code::invalid_arguments},
        // The host, however it is named.
        {R"({"pid":100})", {}, Code::orlith_itself},
        {R"({"app":"Orlith"})", {}, Code::orlith_itself},
        {R"({"app":"orlith"})", {}, Code::orlith_itself},
        {R"({"bundle_id":"orlith"})", {}, Code::orlith_itself},
    };
    for (auto const& c : cases) {
        // The listing is handed over as a function, not as its result, so named_pid decides
        // whether to ask for it.
        auto const got = named_pid(c.arguments, desktop(), listed, host, session);
        if (c.pid) {
            ASSERT_TRUE(got) << c.arguments.text() << ": " << got.error().sentence;
            EXPECT_EQ(*got, *c.pid) << c.arguments.text();
        } else {
            ASSERT_FALSE(got) << c.arguments.text();
            EXPECT_EQ(got.error().code, *c.code) << c.arguments.text();
        }
    }
    // Another process showing a window of the host's class is the host too.
    auto windows = desktop();
    // Pid 500 is neither the host's pid nor in the listing; only the window class ties it to the
    // host.
    windows.push_back({51, 500, "Orlith", "orlith", "Orlith", true, false, false, {}});
    auto const helper = named_pid(Given(R"({"pid":500})"), windows, listed, host, session);
    ASSERT_FALSE(helper);
    EXPECT_EQ(helper.error().code, Code::orlith_itself);
    EXPECT_EQ(helper.error().sentence, "That is Orlith itself; use Orlith's own actions there.");
}

TEST(DriverNaming, TheWindowACallActsIn)
{
    auto const windows = desktop();
    EXPECT_EQ(named_window(Given("{}"), 200, windows)->id, 21u) << "the active one";
    EXPECT_EQ(named_window(Given(R"({"window_id":22})"), 200, windows)->id, 22u);
    EXPECT_EQ(named_window(Given("{}"), 300, windows)->id, 31u) << "the first on screen";
    // Window 31 exists but belongs to pid 300. The answer is the same as for a missing window, so
    // an id cannot reach outside the app the call named.
    EXPECT_EQ(named_window(Given(R"({"window_id":31})"), 200, windows).error().code, Code::window_not_found) << "another app's window";
    EXPECT_EQ(named_window(Given(R"({"window_id":"21"})"), 200, windows).error().code, Code::invalid_arguments);
    auto hidden = windows;
    // Index 3 is window 31, the only one of pid 300. With it off screen there is nothing to fall
    // back on.
    hidden[3].on_screen = false;
    EXPECT_EQ(named_window(Given("{}"), 300, hidden).error().code, Code::window_not_found);
    // An element's snapshot names its window, unless the call names one itself.
    EXPECT_EQ(named_window(Given("{}"), 200, windows, 22)->id, 22u);
    // The last argument is the snapshot's window, 22 here; the window the call names itself, 21,
    // takes precedence.
    EXPECT_EQ(named_window(Given(R"({"window_id":21})"), 200, windows, 22)->id, 21u);
    // The snapshot's window is held to the same rule as a named one: 31 is not pid 200's.
    EXPECT_EQ(named_window(Given("{}"), 200, windows, 31).error().code, Code::window_not_found) << "another app's window";
}

TEST(DriverNaming, DesktopAndPoints)
{
    // Either key may name the desktop, "scope" or "kind".
    EXPECT_TRUE(names_desktop(Given(R"({"scope":"desktop"})")));
    EXPECT_TRUE(names_desktop(Given(R"({"kind":"desktop"})")));
    EXPECT_FALSE(names_desktop(Given(R"({"scope":"window"})")));
    // Whole and fractional numbers both serve as coordinates. Half a point, or a coordinate given
    // as a string, makes no point at all.
    EXPECT_EQ(named_point(Given(R"({"x":3,"y":4.5})")), std::pair(3.0, 4.5));
    EXPECT_FALSE(named_point(Given(R"({"x":3})")));
    EXPECT_FALSE(named_point(Given(R"({"x":"3","y":4})")));
}

}  // namespace
}  // namespace computer::driver
