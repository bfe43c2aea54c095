// Key dispatch: bindings, pending sequences, interceptors and actions.

#include <gtest/gtest.h>

#include "vorn/input/no_action.h"
#include "vorn/input/tests/test_actions.h"
#include "vorn/window/frame.h"
#include "vorn/window_input/tests/input_test_window.h"

namespace vorn::input_test {
namespace {

using namespace test_actions;
using namespace std::chrono_literals;

using Log = std::vector<std::string>;

// A keystroke as the logs show it: without the text it typed.
std::string shown(Keystroke keystroke)
{
    keystroke.key_text.reset();
    return keystroke.unparse();
}

// The view that has focus in these tests: a text field that records typed text and actions.
struct Field {
    FocusHandle focus;
    std::vector<std::string> log;
};

// A text field reduced to what the tests read. Committed text is appended to a list shared with
// the fixture, since the handler is built anew at each paint and handed over to the window.
// Queries about text and positions answer with nothing or an empty selection.
class FieldInput final : public InputHandler {
public:
    explicit FieldInput(std::shared_ptr<std::vector<std::string>> typed) : typed_(std::move(typed)) {}
    std::optional<Utf16Selection> selected_text_range(bool, Window&, App&) override { return Utf16Selection{}; }
    std::optional<Utf16Range> marked_text_range(Window&, App&) override { return std::nullopt; }
    std::optional<std::string> text_for_range(Utf16Range, std::optional<Utf16Range>&, Window&, App&) override
    {
        return std::nullopt;
    }
    void replace_text_in_range(std::optional<Utf16Range>, std::string_view text, Window&, App&) override
    {
        typed_->push_back(std::string(text));
    }
    void replace_and_mark_text_in_range(std::optional<Utf16Range>, std::string_view, std::optional<Utf16Range>, Window&,
                                        App&) override
    {
    }
    void unmark_text(Window&, App&) override {}
    std::optional<Bounds<Pixels>> bounds_for_range(Utf16Range, Window&, App&) override { return std::nullopt; }
    std::optional<std::size_t> character_index_for_point(Point<Pixels>, Window&, App&) override { return std::nullopt; }
    bool prefers_ime_for_printable_keys(Window&, App&) override { return true; }

private:
    std::shared_ptr<std::vector<std::string>> typed_;
};

// A workspace with an editor field inside; the field handles Undo, Redo, Close, Save and GoTo,
// records key events, and registers a text input handler when asked to.
struct KeyFixture : InputFixture {
    Entity<Field> field;
    std::shared_ptr<std::vector<std::string>> typed = std::make_shared<std::vector<std::string>>();
    std::vector<std::string> keystrokes_observed;
    bool text_input = false;

    // The app and window of the base already exist when this runs, so `field` can be made in the
    // initialiser list; the bindings go in first.
    explicit KeyFixture(std::vector<KeyBinding> bindings)
        : field(cx.update([&](App& app) {
              app.bind_keys(std::move(bindings));
              return app.new_entity<Field>([&](Context<Field>& cx) { return Field{cx.focus_handle(), {}}; });
          }))
    {
        cx.update([&](App& app) {
            app.observe_keystrokes([this](KeystrokeEvent const& event, Window&, App&) {
                   // Logs the keystroke, with "=" and the action's name when one came with it:
                   // "ctrl-s=workspace::Save" against a plain "ctrl-q".
                   std::string seen = shown(event.keystroke);
                   if (event.action) {
                       seen += "=" + std::string(event.action->name());
                   }
                   keystrokes_observed.push_back(seen);
                   return true;
               })
                .detach();
        });
        repaint();
        focus_field();
    }

    void repaint()
    {
        paint([this](InputTestWindow& window, App& app) {
            WindowInput& in = window.in();
            DispatchTree& tree = in.next_frame().dispatch_tree;
            // Two nested nodes, Workspace around Editor. Contexts, focus id and listeners go to
            // the node that is open at the time, so everything set after the second push belongs
            // to the field.
            tree.push_node();
            tree.set_key_context(*KeyContext::parse("Workspace"));
            tree.push_node();
            FocusHandle const focus = app.read_entity(field).focus;
            tree.set_focus_id(focus.id());
            tree.set_key_context(*KeyContext::parse("Editor"));
            // Builds a listener that fits any action type. It is called in the capture phase as
            // well as the bubble phase, so without the phase test an action would be logged twice.
            auto record = [this](std::string entry) {
                return [this, entry](auto const&, DispatchPhase phase, Window&, App& app) {
                    if (phase == DispatchPhase::Bubble) {
                        app.update_entity(field, [&](Field& f, Context<Field>&) { f.log.push_back(entry); });
                    }
                };
            };
            in.on_action<Undo>(record("undo"));
            in.on_action<Redo>(record("redo"));
            in.on_action<Close>(record("close"));
            in.on_action<Save>(record("save"));
            in.on_key_event<KeyDownEvent>([this](KeyDownEvent const& e, DispatchPhase phase, Window&, App& app) {
                if (phase == DispatchPhase::Bubble) {
                    app.update_entity(field, [&](Field& f, Context<Field>&) {
                        // Typed events are sent with both flags false, so a set
                        // `prefers_text_input` shows that the event came from the replay of a
                        // pending sequence.
                        f.log.push_back("key " + shown(e.keystroke) + (e.prefers_text_input ? " (replayed)" : ""));
                    });
                }
            });
            if (text_input) {
                in.handle_input(focus, std::make_unique<FieldInput>(typed), app);
            }
            tree.pop_node();
            tree.pop_node();
        });
    }
    void focus_field()
    {
        with_window([&](InputTestWindow& window, App& app) { window.in().focus(app.read_entity(field).focus, app); });
        with_window([](InputTestWindow& window, App& app) { window.draw(app); });
    }
    std::vector<std::string> log()
    {
        return cx.read_entity(field, [](Field const& f, App&) { return f.log; });
    }
    bool pending()
    {
        return with_window([](InputTestWindow& window, App&) { return window.in().pending_input().has_value(); });
    }
};

TEST(KeyDispatchTest, CtrlSReachesTheFocusedViewsActionHandlerThroughTheDispatchTree)
{
    // The focused field lies in both contexts, so both bindings match. The field handles Close
    // too, so the missing "close" shows that the Workspace binding was not run after Save.
    KeyFixture f({KeyBinding::make("ctrl-s", Save{}, "Editor"), KeyBinding::make("ctrl-s", Close{}, "Workspace")});
    DispatchEventResult const result = f.type("ctrl-s");
    EXPECT_EQ(f.log(), Log{"save"}) << "the Editor binding is deeper; its handler stops the dispatch";
    EXPECT_FALSE(result.propagate);
    EXPECT_EQ(f.keystrokes_observed, Log{"ctrl-s=workspace::Save"});

    f.type("ctrl-q");
    EXPECT_EQ(f.log(), (Log{"save", "key ctrl-q"})) << "an unbound key reaches the key listeners";
    EXPECT_EQ(f.keystrokes_observed.back(), "ctrl-q");
}

TEST(KeyDispatchTest, PendingSequences)
{
    struct Case {
        char const* name;
        std::vector<KeyBinding> bindings;
        bool text_input;
        std::vector<std::pair<std::string_view, Duration>> steps;  // keystrokes typed, then the clock moves
        // `log` holds the field's actions and key events, `typed` the text that reached its input
        // handler; a replayed "g" shows up in both.
        Log log;
        Log typed;
        bool still_pending;
    };
    // In these cases two things set the one-second limit: a prefix that is bound itself, or text
    // that a field could take. With neither, "ctrl-k" is still waiting after 5 s. When the time
    // runs out, a bound prefix runs its action and the remaining keystrokes are replayed as key
    // events.
    Case const cases[] = {
        {"a sequence completes",
         {KeyBinding::make("ctrl-k ctrl-c", Close{})},
         false,
         {{"ctrl-k", 0ms}, {"ctrl-c", 0ms}},
         {"close"},
         {},
         false},
        {"without a timeout a sequence waits",
         {KeyBinding::make("ctrl-k ctrl-c", Close{})},
         false,
         {{"ctrl-k", 5s}},
         {},
         {},
         true},
        {"a broken sequence replays its first keystroke, then the new one",
         {KeyBinding::make("ctrl-k ctrl-c", Close{})},
         false,
         {{"ctrl-k", 0ms}, {"x", 0ms}},
         {"key ctrl-k (replayed)", "key x"},
         {},
         false},
        {"a bound prefix times out after a second and runs",
         {KeyBinding::make("ctrl-k", Redo{}), KeyBinding::make("ctrl-k ctrl-c", Close{})},
         false,
         {{"ctrl-k", 999ms}},
         {},
         {},
         true},
        {"... and a millisecond later it has run",
         {KeyBinding::make("ctrl-k", Redo{}), KeyBinding::make("ctrl-k ctrl-c", Close{})},
         false,
         {{"ctrl-k", 1000ms}},
         {"redo"},
         {},
         false},
        {"a bound prefix broken by another key runs before it",
         {KeyBinding::make("ctrl-k", Redo{}), KeyBinding::make("ctrl-k ctrl-c", Close{})},
         false,
         {{"ctrl-k", 0ms}, {"ctrl-z", 0ms}},
         {"redo", "key ctrl-z"},
         {},
         false},
        {"text for a field times out and is typed",
         {KeyBinding::make("g g", Undo{})},
         true,
         {{"g", 1s}},
         {"key g (replayed)"},
         {"g"},
         false},
        {"the second keystroke completes it in time",
         {KeyBinding::make("g g", Undo{})},
         true,
         {{"g", 900ms}, {"g", 0ms}},
         {"undo"},
         {},
         false},
        {"each extending keystroke restarts the second",
         {KeyBinding::make("ctrl-k", Redo{}), KeyBinding::make("ctrl-k ctrl-j ctrl-c", Close{})},
         false,
         {{"ctrl-k", 600ms}, {"ctrl-j", 600ms}},
         {},
         {},
         true},
        {"... and the whole sequence is flushed when it runs out",
         {KeyBinding::make("ctrl-k", Redo{}), KeyBinding::make("ctrl-k ctrl-j ctrl-c", Close{})},
         false,
         {{"ctrl-k", 600ms}, {"ctrl-j", 1000ms}},
         {"redo", "key ctrl-j (replayed)"},
         {},
         false},
    };
    for (auto const& c : cases) {
        KeyFixture f(c.bindings);
        // The constructor has already painted with `text_input` false, so the flag needs another
        // paint to register the handler.
        f.text_input = c.text_input;
        f.repaint();
        // The clock moves after each keystroke, not once at the end. Two waits of 600 ms make 1200
        // ms in all, yet the sequence is still pending, because the second keystroke started the
        // limit anew; 1000 ms after that keystroke it is flushed.
        for (auto const& [keys, wait] : c.steps) {
            f.type(keys);
            f.cx.advance_clock(wait);
        }
        f.cx.run_until_parked();
        EXPECT_EQ(f.log(), c.log) << c.name;
        EXPECT_EQ(*f.typed, c.typed) << c.name;
        EXPECT_EQ(f.pending(), c.still_pending) << c.name;
    }
}

TEST(KeyDispatchTest, MovingFocusDropsAPendingSequenceWithoutReplayingIt)
{
    // "ctrl-k" alone is bound to Redo, so a sequence left pending would log "redo" after a second.
    KeyFixture f({KeyBinding::make("ctrl-k", Redo{}), KeyBinding::make("ctrl-k ctrl-c", Close{})});
    f.type("ctrl-k");
    ASSERT_TRUE(f.pending());
    FocusHandle other = f.cx.update([](App& app) { return app.focus_handle(); });
    f.with_window([&](InputTestWindow& window, App& app) { window.in().focus(other, app); });
    EXPECT_FALSE(f.pending());
    // Twice the limit: an empty log shows that neither the delayed Redo nor a replayed key event
    // came through.
    f.cx.advance_clock(2s);
    EXPECT_TRUE(f.log().empty());
}

TEST(KeyDispatchTest, AnInterceptorThatStopsAKeystrokeKeepsEveryKeyListenerFromIt)
{
    KeyFixture f({KeyBinding::make("ctrl-s", Save{})});
    int capture_calls = 0;
    // This painter replaces the fixture's tree with one bare node, so the field's contexts and
    // handlers are out of play and the new listener is the one in the tree.
    f.paint([&](InputTestWindow& window, App&) {
        auto& tree = window.in().next_frame().dispatch_tree;
        tree.push_node();
        // The listener is called once per phase; adding the comparison counts the capture calls
        // alone.
        window.in().on_key_event<KeyDownEvent>(
            [&](KeyDownEvent const&, DispatchPhase phase, Window&, App&) { capture_calls += phase == DispatchPhase::Capture; });
        tree.pop_node();
    });
    f.cx.update([](App& app) {
        app.intercept_keystrokes([](KeystrokeEvent const& event, Window&, App& app) {
               if (event.keystroke.key == "s") {
                   app.stop_propagation();
               }
               return true;
           })
            .detach();
    });
    f.type("ctrl-s");
    EXPECT_EQ(capture_calls, 0);
    EXPECT_TRUE(f.keystrokes_observed.empty());
    // The contrast case: a count of 1 shows that the listener was in place all along.
    f.type("x");
    EXPECT_EQ(capture_calls, 1);
}

TEST(KeyDispatchTest, LoneModifierTapsAndKeyUps)
{
    KeyFixture f({});
    // The event carries the whole set of modifiers now held, so a press or a release shows as the
    // difference from the set sent before it.
    auto modifiers = [&](Modifiers m) { f.dispatch(ModifiersChangedEvent{m, false}); };
    Modifiers const shift{.shift = true};
    Modifiers const shift_control{.control = true, .shift = true};
    modifiers(shift);
    modifiers({});
    EXPECT_EQ(f.keystrokes_observed, Log{"shift"});

    modifiers(shift);
    // A key typed while shift is held spoils the tap: "shift-a" is observed and the release adds
    // nothing.
    f.type("shift-a");
    modifiers({});
    // A second modifier joining in spoils it as well, although the set goes back to shift alone
    // before it empties.
    modifiers(shift);
    modifiers(shift_control);
    modifiers(shift);
    modifiers({});
    EXPECT_EQ(f.keystrokes_observed, (Log{"shift", "shift-a"})) << "interrupted taps give no keystroke";
    modifiers(Modifiers{.control = true});
    modifiers({});
    EXPECT_EQ(f.keystrokes_observed.back(), "control") << "a lone tap works again";

    std::size_t const observed = f.keystrokes_observed.size();
    f.dispatch(KeyUpEvent{typed_keystroke("a")});
    EXPECT_EQ(f.keystrokes_observed.size(), observed) << "observers never see key-ups";
}

TEST(KeyDispatchTest, ActionsAreAvailableAlongTheFocusPath)
{
    InputFixture f;
    // `elsewhere` is never painted, so it is a valid id with no node in the tree.
    auto [pane, editor, elsewhere] = f.cx.update([](App& app) {
        return std::tuple{app.focus_handle(), app.focus_handle(), app.focus_handle()};
    });
    f.paint([&](InputTestWindow& window, App&) {
        WindowInput& in = window.in();
        auto& tree = in.next_frame().dispatch_tree;
        // Availability depends on a listener being there, not on what it does, so an empty one
        // will do.
        auto ignore = [](auto const&, DispatchPhase, Window&, App&) {};
        // The outermost node gets no focus id; it is reached as the root, which is where the
        // search starts when the focus leads to no node.
        tree.push_node();
        in.on_action<Save>(ignore);
        tree.push_node();
        tree.set_focus_id(pane.id());
        in.on_action<Close>(ignore);
        tree.push_node();
        tree.set_focus_id(editor.id());
        in.on_action<Undo>(ignore);
        tree.pop_node();
        tree.pop_node();
        tree.pop_node();
    });
    struct Case {
        char const* name;
        std::optional<FocusHandle> focus;
        bool save, close, undo;
    };
    Case const cases[] = {
        {"nothing focused: the root", std::nullopt, true, false, false},
        {"the pane", pane, true, true, false},
        {"the editor", editor, true, true, true},
        {"an id without a node: the root", elsewhere, true, false, false},
    };
    for (auto const& c : cases) {
        f.with_window([&](InputTestWindow& window, App& app) {
            if (c.focus) {
                // Focus is set and the queries are made in one update with no draw between: the id
                // is looked up in the tree already painted.
                window.in().focus(*c.focus, app);
            } else {
                window.in().clear_focus();
            }
            // The search goes from the focused node up to the root: from the editor it finds Undo,
            // Close and Save, from the pane it misses Undo, which lies below.
            EXPECT_EQ(window.in().is_action_available(Save{}, app), c.save) << c.name;
            EXPECT_EQ(window.in().is_action_available(Close{}, app), c.close) << c.name;
            EXPECT_EQ(window.in().is_action_available(Undo{}, app), c.undo) << c.name;
        });
    }
}

TEST(ActionDispatchTest, PhasesHandlersAndGlobalListeners)
{
    InputFixture f;
    FocusHandle const focus = f.cx.update([](App& app) { return app.focus_handle(); });
    std::vector<std::string> log;
    // The painted listeners hold these flags by reference, so the test changes their behaviour
    // between dispatches without painting again.
    bool parent_lets_go = false;
    bool child_lets_go = false;
    bool root_captures = false;
    f.cx.update([&](App& app) {
        // The app-wide listener comes after the tree's bubble phase, and is reached only when the
        // tree lets the action through.
        app.on_action<Save>([&](Save const&, App&) { log.push_back("global bubble"); });
    });
    f.paint([&](InputTestWindow& window, App&) {
        WindowInput& in = window.in();
        auto& tree = in.next_frame().dispatch_tree;
        tree.push_node();
        in.on_action<Save>([&](Save const&, DispatchPhase phase, Window&, App& app) {
            // The capture phase starts at the root and goes on by default; a listener has to call
            // stop_propagation to end it.
            if (phase == DispatchPhase::Capture) {
                log.push_back("root capture");
                if (root_captures) {
                    app.stop_propagation();
                }
            } else {
                log.push_back("root bubble");
                // In the bubble phase the default is reversed: a listener that runs ends the
                // dispatch unless it calls propagate.
                if (parent_lets_go) {
                    app.propagate();
                }
            }
        });
        tree.push_node();
        tree.set_focus_id(focus.id());
        in.on_action<Save>([&](Save const&, DispatchPhase phase, Window&, App& app) {
            if (phase == DispatchPhase::Bubble) {
                log.push_back("child bubble");
                if (child_lets_go) {
                    app.propagate();
                }
            }
        });
        tree.pop_node();
        tree.pop_node();
    });
    f.with_window([&](InputTestWindow& window, App& app) { window.in().focus(focus, app); });

    // Sends Save through the app rather than by a key, and returns a copy of the log, as the next
    // call clears it.
    auto dispatch = [&] {
        log.clear();
        f.cx.update([](App& app) { app.dispatch_action(Save{}); });
        return log;
    };
    EXPECT_EQ(dispatch(), (Log{"root capture", "child bubble"}));
    // From here the flags stay set, so each of the next two dispatches gets one stage further than
    // the one before.
    child_lets_go = true;
    EXPECT_EQ(dispatch(), (Log{"root capture", "child bubble", "root bubble"}));
    parent_lets_go = true;
    EXPECT_EQ(dispatch(), (Log{"root capture", "child bubble", "root bubble", "global bubble"}));
    // Both bubble listeners would still let go, but a stop in the root's capture phase ends
    // everything: neither the child nor the app-wide listener is reached.
    root_captures = true;
    EXPECT_EQ(dispatch(), (Log{"root capture"}));
}

TEST(ActionDispatchTest, ADeferredDispatchStartsFromTheElementFocusedWhenItWasAsked)
{
    InputFixture f;
    auto [a, b] = f.cx.update([](App& app) { return std::pair{app.focus_handle(), app.focus_handle()}; });
    std::vector<std::string> log;
    f.paint([&](InputTestWindow& window, App&) {
        WindowInput& in = window.in();
        auto& tree = in.next_frame().dispatch_tree;
        tree.push_node();
        // Two sibling nodes, so a dispatch from one does not pass the other on its way to the
        // root.
        for (auto const& [handle, name] : {std::pair{a, "a"}, std::pair{b, "b"}}) {
            tree.push_node();
            tree.set_focus_id(handle.id());
            in.on_action<Undo>([&log, name](Undo const&, DispatchPhase phase, Window&, App&) {
                if (phase == DispatchPhase::Bubble) {
                    log.push_back(name);
                }
            });
            tree.pop_node();
        }
        tree.pop_node();
    });
    // All three calls share one update. The dispatch is carried out later than it is asked for,
    // when b may already have the focus, yet the single entry "a" shows that its starting point
    // was fixed at the call.
    f.with_window([&](InputTestWindow& window, App& app) {
        window.in().focus(a, app);
        window.in().dispatch_action(std::make_unique<Undo>(), app);
        window.in().focus(b, app);
    });
    EXPECT_EQ(log, Log{"a"});
}

}  // namespace
}  // namespace vorn::input_test

namespace vorn::input_test {
namespace {

using namespace test_actions;

TEST(KeyDispatchTest, BindingsThatLetTheActionGoOnAndKeysBoundToNoAction)
{
    // No binding names a context, so order alone decides: for "ctrl-z" the later Redo is tried
    // before Undo, and for "ctrl-n" the later NoAction takes the key away from Save.
    KeyFixture f({KeyBinding::make("ctrl-z", Undo{}), KeyBinding::make("ctrl-z", Redo{}),
                  KeyBinding::make("ctrl-n", Save{}), KeyBinding::make("ctrl-n", NoAction{})});
    // Replaces the fixture's painter but reuses the field's focus id, so the focus set by the
    // constructor now leads to this node.
    f.paint([&](InputTestWindow& window, App& app) {
        WindowInput& in = window.in();
        auto& tree = in.next_frame().dispatch_tree;
        tree.push_node();
        tree.set_focus_id(app.read_entity(f.field).focus.id());
        in.on_action<Redo>([&](Redo const&, DispatchPhase phase, Window&, App& app) {
            if (phase == DispatchPhase::Bubble) {
                app.update_entity(f.field, [](Field& field, Context<Field>&) { field.log.push_back("redo, go on"); });
                // Without this the first action would end the dispatch, and neither Undo nor the
                // key listener would be reached.
                app.propagate();
            }
        });
        in.on_action<Undo>([&](Undo const&, DispatchPhase phase, Window&, App& app) {
            if (phase == DispatchPhase::Bubble) {
                app.update_entity(f.field, [](Field& field, Context<Field>&) { field.log.push_back("undo, go on"); });
                app.propagate();
            }
        });
        in.on_key_event<KeyDownEvent>([&](KeyDownEvent const& e, DispatchPhase phase, Window&, App& app) {
            if (phase == DispatchPhase::Bubble) {
                app.update_entity(f.field, [&](Field& field, Context<Field>&) { field.log.push_back("key " + shown(e.keystroke)); });
            }
        });
        tree.pop_node();
    });
    f.type("ctrl-z");
    EXPECT_EQ(f.log(), (Log{"redo, go on", "undo, go on", "key ctrl-z"})) << "the later binding first, then the earlier";
    f.type("ctrl-n");
    EXPECT_EQ(f.log().back(), "key ctrl-n") << "a key bound to NoAction arrives with no binding";
}

TEST(KeyDispatchTest, AHandledKeyboardActionHidesThePointerWhenAskedTo)
{
    KeyFixture f({KeyBinding::make("ctrl-s", Save{})});
    f.cx.update([](App& app) { app.cursor_hiding = CursorHiding::WhenTypingOrActing; });
    f.type("ctrl-s");
    EXPECT_EQ(f.platform->cursor_hides, 1);
    // "a" has no binding and carries text, so this is the typing half of the setting.
    f.type("a");
    EXPECT_EQ(f.platform->cursor_hides, 2) << "typed text hides it too";
    // After the click the last input is no longer a key: Save sent through the app still runs and
    // is logged, but the pointer is not hidden again.
    f.dispatch(MouseDownEvent{MouseButton::left(), {px(1), px(1)}, {}, 1, false});
    f.cx.update([](App& app) { app.dispatch_action(Save{}); });
    EXPECT_EQ(f.platform->cursor_hides, 2) << "not after a mouse click";
    EXPECT_EQ(f.log(), (Log{"save", "key a", "save"}));

    f.cx.update([](App& app) { app.cursor_hiding = CursorHiding::Never; });
    f.type("b");
    EXPECT_EQ(f.platform->cursor_hides, 2);
}

}  // namespace
}  // namespace vorn::input_test
