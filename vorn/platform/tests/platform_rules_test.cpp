// The platform's rules: activation, cursors, displays, frames, menus and links.

#include <gtest/gtest.h>

#include "vorn/geometry/tests/test_geometry.h"
#include "vorn/input/action.h"
#include "vorn/input/keymap.h"
#include "vorn/platform/activation.h"
#include "vorn/platform/callback_slot.h"
#include "vorn/platform/cursor_state.h"
#include "vorn/platform/display_geometry.h"
#include "vorn/platform/frame_registry.h"
#include "vorn/platform/menu_model.h"
#include "vorn/platform/url_policy.h"

namespace vorn {
namespace {

// Checks the platform's decision rules as plain values: each test builds a small state object or
// calls a free function, feeds it input and compares the answers. Some tests walk a table of
// independent cases. Others are one long sequence on a shared object, such as the menu bar's tags,
// the frame registry's timer log or the cursor's state. There each expectation rests on what the
// earlier calls left behind, so steps cannot be reordered or removed alone.
TEST(CallbackSlot, TakesCallsAndPutsBackAndANewerRegistrationWins)
{
    CallbackSlot<int(int)> slot;
    EXPECT_EQ(slot.call(1), std::nullopt);  // nothing registered: nothing runs

    int first_runs = 0, second_runs = 0;
    slot.set([&](int x) {
        // The first call passes x = 1 and returns 2, but by then it has put its successor in the
        // slot, so the calls with 2 and 3 reach the successor and give 20 and 30.
        ++first_runs;
        // Registering inside the callback is allowed: the slot's lock is not held.
        slot.set([&](int y) {
            ++second_runs;
            return y * 10;
        });
        return x + 1;
    });
    EXPECT_EQ(slot.call(1), 2);
    EXPECT_EQ(slot.call(2), 20);  // the newer one stayed, the one that ran was dropped
    EXPECT_EQ(slot.call(3), 30);
    EXPECT_EQ(first_runs, 1);
    EXPECT_EQ(second_runs, 2);

    // A window's rule: the running callback is put back, the one registered meanwhile dropped.
    CallbackSlot<int()> window;
    // The same nesting as above, run through call_keeping_running: the second call still gives 1,
    // so the callback that returns 2 is never reached although each run registers it.
    window.set([&] {
        window.set([] { return 2; });
        return 1;
    });
    EXPECT_EQ(window.call_keeping_running(), 1);
    EXPECT_EQ(window.call_keeping_running(), 1);

    CallbackSlot<void()> plain;
    int runs = 0;
    plain.set([&] { ++runs; });
    // A void callback has no value to compare, so the result of call is tested for truth and the
    // counter shows that both calls really ran it.
    EXPECT_TRUE(plain.call());
    EXPECT_TRUE(plain.call());  // put back after running
    EXPECT_EQ(runs, 2);
}

// Two actions without data of their own; the tests tell them apart by type id.
struct Save : TypedAction<Save> {};
struct Find : TypedAction<Find> {};

// Dereferences the parse result without testing it, so pass only text that parses as a keystroke.
Keystroke stroke(char const* text) { return *Keystroke::parse(text); }

TEST(MenuModel, TheBindingShownFollowsContextsAndSingleKeystrokes)
{
    EXPECT_EQ(binding_label({{stroke("ctrl-shift-s")}}), "Ctrl+Shift+S");
    EXPECT_EQ(binding_label({{stroke("f12")}}), "F12");
    EXPECT_EQ(binding_label({{stroke("alt-up")}}), "Alt+Up");
    // A two-keystroke sequence shows nothing.
    EXPECT_EQ(binding_label({{stroke("ctrl-k"), stroke("ctrl-s")}}), std::nullopt);

    // The two flags are has_context and context_holds_by_default, in that order.
    MenuBinding in_other_context{{stroke("ctrl-a")}, true, false};
    MenuBinding anywhere{{stroke("ctrl-b")}, false, false};
    MenuBinding in_default_context{{stroke("ctrl-c")}, true, true};
    struct Case {
        std::vector<MenuBinding> bindings;
        std::optional<std::size_t> chosen;
    };
    // The expected choice is the first binding that has no context or whose context holds by
    // default, and index 0 when there is no such binding. In the third case index 0 is passed over
    // and index 1 wins over the equally usable index 2, because it comes earlier.
    for (auto const& c : std::vector<Case>{
             {{}, std::nullopt},
             {{in_other_context, anywhere}, 1},
             {{in_other_context, in_default_context, anywhere}, 1},
             {{in_other_context, in_other_context}, 0},  // only unsatisfied contexts: the first
             {{anywhere, in_other_context}, 0},
         }) {
        EXPECT_EQ(choose_menu_binding(c.bindings), c.chosen);
    }

    // From the keymap: a binding in a context the default does not satisfy gives way to a later
    // one anywhere; one in the editor's context holds by default.
    Keymap keymap;
    std::vector<KeyBinding> bindings;
    bindings.push_back(KeyBinding::make("ctrl-s", Save{}, "Terminal"));
    bindings.push_back(KeyBinding::make("ctrl-shift-s", Save{}));
    bindings.push_back(KeyBinding::make("ctrl-f", Find{}, "Editor"));
    keymap.add_bindings(std::move(bindings));
    // The two Save bindings come back in the order they were added, so save[0] is the Terminal one
    // and the choice falls on index 1.
    auto save = menu_bindings(keymap, Save{});
    ASSERT_EQ(save.size(), 2u);
    EXPECT_TRUE(save[0].has_context);
    EXPECT_FALSE(save[0].context_holds_by_default);
    // A choice is none for an empty list, which the size asserted above rules out, so it is
    // dereferenced directly.
    EXPECT_EQ(binding_label(save[*choose_menu_binding(save)]), "Ctrl+Shift+S");
    auto find = menu_bindings(keymap, Find{});
    ASSERT_EQ(find.size(), 1u);
    EXPECT_TRUE(find[0].context_holds_by_default);
}

TEST(MenuModel, ItemsKeepTagsAcrossRebuildsAndTheWindowMenuIsNamedExactly)
{
    MenuBar bar;
    // Plays the part of a keymap: Save has one binding that needs no context and other actions
    // have none, which is why Find shows no binding in the second build.
    bar.set_binding_lookup([](Action const& action) -> std::vector<MenuBinding> {
        if (action.type_id() == TypeId::of<Save>()) {
            return {{{stroke("ctrl-s")}, false, false}};
        }
        return {};
    });
    std::vector<Menu> menus;
    menus.push_back(Menu("File").items({}));
    std::vector<MenuItem> file_items;
    file_items.push_back(MenuItem::action("Save", Save{}));
    file_items.push_back(MenuItem::separator());
    // The second argument disables the menu, which the built model shows as items[2] not being
    // enabled.
    file_items.push_back(MenuItem::submenu(Menu("Find", true).items({})));
    // Replaces the empty File menu in place, so that it is still the first menu of the built bar.
    menus[0] = Menu("File").items(std::move(file_items));
    menus.push_back(Menu("Window"));
    menus.push_back(Menu("Windows"));

    auto first = bar.build(menus);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_FALSE(first[0].windows_menu);
    // The name has to match in full: a test for a mere prefix would mark "Windows" as well.
    EXPECT_TRUE(first[1].windows_menu);
    EXPECT_FALSE(first[2].windows_menu);
    auto const& save = first[0].items[0];
    EXPECT_EQ(save.binding, "Ctrl+S");
    // Save is the one action in this build. The separator and the empty submenu use up no tag, so
    // the next build starts at 1.
    EXPECT_EQ(save.tag, 0u);
    EXPECT_EQ(first[0].items[1].kind, MenuItemModel::Kind::Separator);
    EXPECT_FALSE(first[0].items[2].enabled);

    std::vector<MenuItem> again;
    again.push_back(MenuItem::action("Find", Find{}, StandardEdit::Copy));
    auto second = bar.build_items(again);
    EXPECT_EQ(second[0].tag, 1u);  // after the first build's tags
    EXPECT_EQ(second[0].binding, std::nullopt);
    EXPECT_EQ(second[0].standard_edit, StandardEdit::Copy);
    ASSERT_NE(bar.action_for_tag(0), nullptr);
    EXPECT_EQ(bar.action_for_tag(0)->type_id(), TypeId::of<Save>());  // still valid
    // Tags 0 and 1 have been given out, so 2 is the first one past the end; it and a negative tag
    // both give null.
    EXPECT_EQ(bar.action_for_tag(2), nullptr);
    EXPECT_EQ(bar.action_for_tag(-1), nullptr);
}

using testing::rect;

TEST(DisplayGeometry, DefaultBoundsWorkAreaRefreshAndIds)
{
    EXPECT_EQ(default_window_bounds({Pixels(1280), Pixels(800)}), rect(0, 0, 1280, 800));
    // Width is capped at 1536 and height at 1095, and the space left over is split evenly: (2560 -
    // 1536) / 2 = 512 and (1440 - 1095) / 2 = 172.5.
    EXPECT_EQ(default_window_bounds({Pixels(2560), Pixels(1440)}), rect(512, 172.5f, 1536, 1095));
    // The sides are capped separately: the width leaves (1600 - 1536) / 2 = 32 on each side, while
    // 900 is under 1095 and fills the display from y = 0.
    EXPECT_EQ(default_window_bounds({Pixels(1600), Pixels(900)}), rect(32, 0, 1536, 900));

    // A 24-pixel panel on top of the right-hand monitor; the work area spans both monitors.
    auto right = rect(1920, 0, 1280, 1024);
    // The work area is given in desktop coordinates and the result in the display's own. The
    // overlap starts at x = 1920, which becomes 0, and runs from y = 24 to 24 + 1000 = 1024, the
    // display's bottom edge.
    EXPECT_EQ(visible_bounds_in(right, rect(0, 24, 3200, 1000)), rect(0, 24, 1280, 1000));
    EXPECT_EQ(visible_bounds_in(right, std::nullopt), rect(0, 0, 1280, 1024));
    // This work area ends at x = 1920, exactly where the display begins. Sharing an edge is no
    // overlap, and the whole display is used instead of an empty rectangle.
    EXPECT_EQ(visible_bounds_in(right, rect(0, 0, 1920, 1080)), rect(0, 0, 1280, 1024));  // they do not meet

    // 1920x1080 at 60 Hz (CVT reduced blanking: 138.5 MHz over 2080 x 1111).
    auto hz = refresh_hz_from_mode(138'500'000, 2080, 1111, false, false);
    ASSERT_TRUE(hz);
    EXPECT_NEAR(*hz, 59.93, 0.01);
    // The first flag halves the rate and the second doubles it.
    EXPECT_NEAR(*refresh_hz_from_mode(138'500'000, 2080, 1111, true, false), 29.97, 0.01);
    EXPECT_NEAR(*refresh_hz_from_mode(138'500'000, 2080, 1111, false, true), 119.87, 0.01);
    // A zero clock, or zero totals that would be divided by, give no rate rather than 0 or
    // infinity.
    EXPECT_EQ(refresh_hz_from_mode(0, 2080, 1111, false, false), std::nullopt);
    EXPECT_EQ(refresh_hz_from_mode(138'500'000, 0, 0, false, false), std::nullopt);
    // Neither rate has a usable interval: one over 0 is endless and one over infinity is zero.
    EXPECT_EQ(refresh_interval_from_hz(0.0), std::nullopt);
    EXPECT_EQ(refresh_interval_from_hz(std::numeric_limits<double>::infinity()), std::nullopt);
    EXPECT_EQ(refresh_interval_from_hz(50.0), std::chrono::milliseconds(20));

    // A display without a rate is paced at 60 Hz unless the setting names a whole rate it allows.
    Duration const sixty = *refresh_interval_from_hz(60.0);
    struct Unrated {
        std::optional<std::string_view> setting;
        Duration interval;
    };
    // Both ends of the range are tested: 1 and 240 are taken, while 0 and 241 fall back to sixty.
    // The whole text must be a whole number, so "20hz" and "2.5" also fall back instead of being
    // read as 20 and 2.
    for (auto const& [setting, interval] : {Unrated{std::nullopt, sixty}, Unrated{"20", std::chrono::milliseconds(50)},
                                            Unrated{"1", std::chrono::seconds(1)}, Unrated{"240", *refresh_interval_from_hz(240.0)},
                                            Unrated{"0", sixty}, Unrated{"241", sixty}, Unrated{"-20", sixty},
                                            Unrated{"20hz", sixty}, Unrated{"", sixty}, Unrated{"2.5", sixty}}) {
        EXPECT_EQ(unrated_refresh_interval(setting), interval) << (setting ? *setting : "unset");
    }

    std::vector<std::uint8_t> edid(128, 0);
    std::copy_n(std::begin({0x00, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x00}), 8, edid.begin());
    edid[8] = 0x10, edid[9] = 0xac, edid[12] = 0x42;  // vendor and a serial number
    auto id = display_id_from_edid(edid, "DP-1");
    EXPECT_EQ(id, display_id_from_edid(edid, "HDMI-2"));  // same monitor on another port
    // Differs from the first block in its serial number alone, so the id must take the serial
    // number in and not just the vendor.
    auto other = edid;
    other[12] = 0x43;
    EXPECT_NE(id, display_id_from_edid(other, "DP-1"));
    // Without a serial number two monitors of the same model would look alike, so here the
    // connector name has to tell them apart.
    auto no_serial = edid;
    no_serial[12] = 0;
    EXPECT_NE(display_id_from_edid(no_serial, "DP-1"), display_id_from_edid(no_serial, "DP-2"));
    // With no EDID at all the name alone decides the id, which must be the same each time it is
    // asked for and must not be 0.
    EXPECT_EQ(display_id_from_edid({}, "screen"), display_id_from_edid({}, "screen"));
    EXPECT_NE(display_id_from_edid({}, "screen"), 0u);

    // The UUID follows the same identity, and is a well-formed version 8 UUID.
    auto uuid = display_uuid_from_edid(edid, "DP-1");
    EXPECT_EQ(uuid, display_uuid_from_edid(edid, "HDMI-2"));
    EXPECT_NE(uuid, display_uuid_from_edid(other, "DP-1"));
    EXPECT_NE(display_uuid_from_edid(no_serial, "DP-1"), display_uuid_from_edid(no_serial, "DP-2"));
    EXPECT_NE(display_uuid_from_edid({}, "screen"), display_uuid_from_edid({}, "screen-2"));
    // A UUID keeps its version in the high four bits of byte 6 and its variant in the top two bits
    // of byte 8, where binary 10 gives the 2 expected below.
    EXPECT_EQ(uuid[6] >> 4, 8);
    EXPECT_EQ(uuid[8] >> 6, 2);
    EXPECT_NE(std::vector<std::uint8_t>(uuid.begin(), uuid.begin() + 8),
              std::vector<std::uint8_t>(uuid.begin() + 8, uuid.end()));
}

// Starts no real timer: it logs the requests in order, true for a start and false for a stop, and
// the test calls tick itself.
struct RecordingTimers : DisplayTimers {
    std::vector<std::pair<DisplayId, bool>> calls;
    // Read at each start, so a test can turn refusal on and off between two calls.
    bool refuse = false;
    bool start_timer(DisplayId display) override
    {
        // Logged before the answer is given, so a refused start is in the log too.
        calls.push_back({display, true});
        return !refuse;
    }
    void stop_timer(DisplayId display) override { calls.push_back({display, false}); }
};

TEST(FrameRegistry, OneTimerPerDisplayStartedByTheFirstWindowAndStoppedByTheLast)
{
    RecordingTimers timers;
    FrameRegistry registry(timers);
    EXPECT_TRUE(registry.start(1, 7));
    EXPECT_TRUE(registry.start(2, 7));
    // Window 2 joins the timer that window 1 started, so the log holds a single start.
    EXPECT_EQ(timers.calls, (std::vector<std::pair<DisplayId, bool>>{{7, true}}));

    registry.tick(7);
    registry.tick(7);  // coalesced: each window draws once
    EXPECT_EQ(registry.take_due(), (std::vector<FrameRegistry::WindowKey>{1, 2}));
    // Taking the due windows clears them but leaves them registered: display 7 keeps running until
    // both have stopped.
    EXPECT_TRUE(registry.take_due().empty());

    registry.stop(1);
    EXPECT_TRUE(registry.running(7));
    registry.stop(2);
    EXPECT_FALSE(registry.running(7));
    EXPECT_EQ(timers.calls.back(), (std::pair<DisplayId, bool>{7, false}));
    registry.stop(2);  // unregistered: nothing
    EXPECT_EQ(timers.calls.size(), 2u);

    // A third window restarts the same display's timer. Asking again while waiting keeps the
    // registration and leaves the timer alone: updates faster than the display must not keep
    // restarting it, or its tick would never come.
    EXPECT_TRUE(registry.start(3, 7));
    // Dropping the window and registering it again would give it another subscriber id, or add
    // calls to the log; both are compared after the loop.
    auto first_id = registry.subscriber_id(3);
    auto const calls_before = timers.calls.size();
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(registry.start(3, 7));
    }
    EXPECT_EQ(registry.subscriber_id(3), first_id);
    EXPECT_EQ(timers.calls.size(), calls_before);
    registry.tick(7);
    EXPECT_EQ(registry.take_due(), (std::vector<FrameRegistry::WindowKey>{3}));

    // Moving to another display leaves the first (stopping it) and joins the second.
    EXPECT_TRUE(registry.start(3, 8));
    EXPECT_FALSE(registry.running(7));
    EXPECT_TRUE(registry.running(8));
    EXPECT_EQ(registry.display_of(3), 8u);

    // A tick followed by leaving draws nothing.
    registry.tick(8);
    registry.stop(3);
    EXPECT_TRUE(registry.take_due().empty());

    // A timer that cannot start leaves no registration behind, and the next start tries again.
    timers.refuse = true;
    EXPECT_FALSE(registry.start(4, 9));
    EXPECT_FALSE(registry.running(9));
    EXPECT_EQ(registry.display_of(4), std::nullopt);
    timers.refuse = false;
    EXPECT_TRUE(registry.start(4, 9));
    EXPECT_TRUE(registry.running(9));
}

TEST(UrlPolicy, OnlyAllowedSchemesWithoutSpacesOrControls)
{
    struct Case {
        char const* url;
        bool allowed;
    };
    // The two URLs that begin with a space or a dash fail because a scheme must start with a
    // letter. Those with a space or a line break further on have a valid https scheme and are
    // refused for that character alone.
    for (auto c : std::initializer_list<Case>{
             {"https://example.com/a?b=c", true},
             {"HTTP://example.com", true},
             {"mailto:someone@example.com", true},
             {"javascript:alert(1)", false},
             {"JavaScript:alert(1)", false},
             {"file:///etc/passwd", false},
             {" https://example.com", false},
             {"https://example.com/a b", false},
             {"https://example.com/\n--help", false},
             {"-https://example.com", false},
             {"", false},
             {"example.com", false},
             {"orlith://open", false},
         }) {
        EXPECT_EQ(url_allowed(c.url, link_schemes), c.allowed) << c.url;
    }
    // The same scheme is refused under link_schemes above and passes here, since the caller's list
    // alone decides.
    std::string_view own[] = {"orlith"};
    EXPECT_TRUE(url_allowed("orlith://open?x=1", own));
    EXPECT_EQ(url_scheme("Mailto:x"), "mailto");
    EXPECT_EQ(url_scheme("1http://x"), std::nullopt);
}

TEST(UrlPolicy, DoubledExtensionsLoseTheLastOne)
{
    struct Case {
        char const* chosen;
        char const* kept;
    };
    // In "draft.json.js" the middle part "json" starts with "js", so the last extension goes; "md"
    // does not start with "txt", so "draft.md.txt" stays. "my.draft.md.md" has four parts rather
    // than three and is kept although its extension is doubled.
    for (auto c : std::initializer_list<Case>{
             {"/home/w/draft.md.md", "/home/w/draft.md"},
             {"/home/w/notes.txt.txt", "/home/w/notes.txt"},
             {"/home/w/draft.json.js", "/home/w/draft.json"},
             {"/home/w/draft.md.txt", "/home/w/draft.md.txt"},
             {"/home/w/my.draft.md.md", "/home/w/my.draft.md.md"},
             {"/home/w/draft.md", "/home/w/draft.md"},
             {"/home/w/draft.md.", "/home/w/draft.md."},
             {"/home/w/", "/home/w/"},
         }) {
        EXPECT_EQ(without_doubled_extension(c.chosen), std::filesystem::path(c.kept)) << c.chosen;
    }
}

TEST(ActivationState, KeptBeforeLaunchAppliedAfterAndWindowingSwitchesOnlyWhenItChanges)
{
    ActivationState state(false);
    // Before the loop runs a policy is only kept; the loop applies it at launch.
    EXPECT_FALSE(state.set_policy(ActivationPolicy::Accessory));
    EXPECT_FALSE(state.graphical_environment());
    state.set_running(true);
    // True tells the caller to apply the policy now, which is possible once the loop runs.
    EXPECT_TRUE(state.set_policy(ActivationPolicy::Regular));
    EXPECT_TRUE(state.graphical_environment());

    struct Case {
        ActivationPolicy current;
        bool windowed;
        char const* error;  // null: the switch goes to the other policy
    };
    // Both policies meet both requests: asking for the mode already in force is an error, and
    // asking for the other gives the policy to change to.
    for (auto const& c : {Case{ActivationPolicy::Regular, true, "already windowed"},
                          Case{ActivationPolicy::Regular, false, nullptr},
                          Case{ActivationPolicy::Accessory, false, "already headless"},
                          Case{ActivationPolicy::Accessory, true, nullptr}}) {
        // Sets the starting policy afresh each round, so no case depends on the one before.
        state.set_policy(c.current);
        auto switched = state.windowing_switch(c.windowed);
        if (c.error) {
            // Asserted rather than expected, because the next line reads an error that is there
            // only when the switch failed.
            ASSERT_FALSE(switched);
            EXPECT_EQ(switched.error().message(), c.error);
        } else {
            ASSERT_TRUE(switched);
            EXPECT_EQ(*switched, c.windowed ? ActivationPolicy::Regular : ActivationPolicy::Accessory);
        }
    }

    ActivationState headless(true);
    headless.set_running(true);
    // Running is not enough here: a state built as headless refuses the Regular policy that the
    // other one accepted.
    EXPECT_FALSE(headless.set_policy(ActivationPolicy::Regular));
    EXPECT_FALSE(headless.graphical_environment());
    // Asking for headless on a headless platform gives this message and not "already headless", so
    // the construction flag is looked at before the current policy.
    EXPECT_EQ(headless.windowing_switch(false).error().message(),
              "a platform created headless has no application to switch windowing modes");
}

TEST(CursorState, RepeatedRequestsAskNothingMoreOfTheWindows)
{
    CursorState cursor;
    EXPECT_FALSE(cursor.set_style(CursorStyle::Arrow));  // already shown
    EXPECT_TRUE(cursor.set_style(CursorStyle::IBeam));
    EXPECT_FALSE(cursor.set_style(CursorStyle::IBeam));
    EXPECT_EQ(cursor.style(), CursorStyle::IBeam);

    // Hidden twice before the pointer moves: hidden once.
    EXPECT_TRUE(cursor.hide());
    EXPECT_FALSE(cursor.hide());
    EXPECT_FALSE(cursor.visible());
    EXPECT_TRUE(cursor.pointer_moved());
    EXPECT_FALSE(cursor.pointer_moved());
    EXPECT_TRUE(cursor.visible());
}

}  // namespace
}  // namespace vorn
