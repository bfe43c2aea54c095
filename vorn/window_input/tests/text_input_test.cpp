// The text input bridge to the focused element.

#include <gtest/gtest.h>

#include "vorn/input/tests/test_actions.h"
#include "vorn/window/frame.h"
#include "vorn/window_input/tests/input_test_window.h"

namespace vorn::input_test {
namespace {

// A text element that answers every question and records what it was asked to do.
class RecordingInput final : public InputHandler {
public:
    // Held jointly by the test and the element, so the calls can still be read after the handler
    // or the application has gone. prefers_ime starts as true, so a false answer in a test comes
    // from the bridge and not from the element.
    struct Record {
        std::vector<std::string> calls;
        bool prefers_ime = true;
    };
    explicit RecordingInput(std::shared_ptr<Record> record) : record_(std::move(record)) {}

    std::optional<Utf16Selection> selected_text_range(bool, Window&, App&) override
    {
        return Utf16Selection{{1, 3}, true};
    }
    std::optional<Utf16Range> marked_text_range(Window&, App&) override { return Utf16Range{0, 1}; }
    std::optional<std::string> text_for_range(Utf16Range range, std::optional<Utf16Range>& actual, Window&, App&) override
    {
        // The range reported back is derived from the request, which proves that the request
        // arrived: asking for 4..9 yields 4..6.
        actual = Utf16Range{range.start, range.start + 2};
        return "ab";
    }
    void replace_text_in_range(std::optional<Utf16Range>, std::string_view text, Window&, App&) override
    {
        record_->calls.push_back("insert " + std::string(text));
    }
    void replace_and_mark_text_in_range(std::optional<Utf16Range>, std::string_view text, std::optional<Utf16Range>,
                                        Window&, App&) override
    {
        record_->calls.push_back("mark " + std::string(text));
    }
    void unmark_text(Window&, App&) override { record_->calls.push_back("unmark"); }
    std::optional<Bounds<Pixels>> bounds_for_range(Utf16Range, Window&, App&) override { return box(1, 2, 3, 4); }
    std::optional<std::size_t> character_index_for_point(Point<Pixels>, Window&, App&) override { return 7; }
    bool prefers_ime_for_printable_keys(Window&, App&) override { return record_->prefers_ime; }

private:
    std::shared_ptr<Record> record_;
};

struct TextFixture : InputFixture {
    std::shared_ptr<RecordingInput::Record> record = std::make_shared<RecordingInput::Record>();
    FocusHandle field = cx.update([](App& app) { return app.focus_handle(); });

    TextFixture()
    {
        // A binding of two strokes is needed so that ctrl-k on its own leaves a sequence pending.
        cx.update([](App& app) { app.bind_keys({KeyBinding::make("ctrl-k ctrl-c", test_actions::Close{})}); });
        // Focus is set before painting, so that the field is already the focused element when its
        // handler is registered.
        with_window([&](InputTestWindow& window, App& app) { window.in().focus(field, app); });
        paint([this](InputTestWindow& window, App& app) {
            auto& tree = window.in().next_frame().dispatch_tree;
            tree.push_node();
            tree.set_focus_id(field.id());
            window.in().handle_input(field, std::make_unique<RecordingInput>(record), app);
            tree.pop_node();
        });
    }
    // Dereferences the platform's pointer without a check, so it may be used only while the
    // platform holds a handler. The test that moves the handler out calls its own pointer instead.
    PlatformInputHandler& handler() { return *platform->input_handler; }
};

TEST(TextInputBridgeTest, RequestsReachTheFocusedElementInAnUpdateOfItsWindow)
{
    TextFixture f;
    ASSERT_TRUE(f.platform->input_handler) << "the frame handed the platform the focused element's handler";
    PlatformInputHandler& handler = f.handler();
    EXPECT_EQ(handler.selected_text_range(false), (Utf16Selection{{1, 3}, true}));
    EXPECT_EQ(handler.marked_text_range(), (Utf16Range{0, 1}));
    std::optional<Utf16Range> actual;
    EXPECT_EQ(handler.text_for_range({4, 9}, actual), "ab");
    EXPECT_EQ(actual, (Utf16Range{4, 6}));
    EXPECT_EQ(handler.bounds_for_range({0, 1}), box(1, 2, 3, 4));
    EXPECT_EQ(handler.character_index_for_point({}), 7u);
    // The three edits use different texts or verbs, so the recorded list checks their order as
    // well as their arrival.
    handler.replace_and_mark_text_in_range(std::nullopt, "e", std::nullopt);
    handler.unmark_text();
    handler.replace_text_in_range(std::nullopt, "é");
    EXPECT_EQ(f.record->calls, (std::vector<std::string>{"mark e", "unmark", "insert é"}));
    EXPECT_TRUE(handler.query_prefers_ime_for_printable_keys());
}

// Committed text is offered to the keystroke interceptors before it is inserted, and an
// interceptor that stops propagation keeps it from the element. Text still being composed goes
// straight to the element.
TEST(TextInputBridgeTest, CommittedTextIsAKeystrokeToTheInterceptorsThatMayKeepItOut)
{
    TextFixture f;
    auto seen = std::make_shared<std::vector<std::string>>();
    auto const holding = f.cx.update([&](App& app) {
        return app.intercept_keystrokes([seen](KeystrokeEvent const& event, Window&, App& app) {
            seen->push_back(event.keystroke.key_text.value_or("none"));
            // The whole committed string arrives as the key, so an interceptor can match on it as
            // it would on a typed key.
            if (event.keystroke.key == "held") {
                app.stop_propagation();
            }
            return true;
        });
    });
    f.handler().replace_text_in_range(std::nullopt, "é");
    f.handler().replace_text_in_range(std::nullopt, "held");
    // The same text that was held back as a commit gets through as composing text, so the record
    // has "mark held" but no "insert held".
    f.handler().replace_and_mark_text_in_range(std::nullopt, "held", std::nullopt);
    EXPECT_EQ(*seen, (std::vector<std::string>{"é", "held"})) << "only commits are offered, not composing text";
    EXPECT_EQ(f.record->calls, (std::vector<std::string>{"insert é", "mark held"}));
    EXPECT_TRUE(f.cx.update([](App& app) { return app.propagating(); })) << "the next event starts afresh";
}

TEST(TextInputBridgeTest, APendingSequenceInTheFocusedElementKeepsPrintableKeysFromTheInputMethod)
{
    TextFixture f;
    f.type("ctrl-k");
    // The record still says that the input method is preferred, so this false comes from the
    // pending ctrl-k overriding the element.
    EXPECT_FALSE(f.handler().query_prefers_ime_for_printable_keys());
    FocusHandle other = f.cx.update([](App& app) { return app.focus_handle(); });
    // No frame is painted after the focus moves, so the handler asked next is still the field's.
    // Its answer changes only because the pending sequence is gone.
    f.with_window([&](InputTestWindow& window, App& app) { window.in().focus(other, app); });
    EXPECT_TRUE(f.handler().query_prefers_ime_for_printable_keys()) << "the sequence went with the focus";
}

TEST(TextInputBridgeTest, EveryFrameWithAFocusedTextElementTellsThePlatformItsCaretMayHaveMoved)
{
    TextFixture f;
    EXPECT_EQ(f.platform->ime_position_updates, 1);
    // The first update came from the paint in the fixture's constructor. This frame registers no
    // text element, so the count stays at 1.
    f.paint([](InputTestWindow&, App&) {});
    EXPECT_EQ(f.platform->ime_position_updates, 1) << "a frame without a text element has no caret to follow";
}

// Goes through three states in which a request can't be served: an update already running, a
// removed window and a released application. The order is fixed, as removing the window needs a
// live application.
TEST(TextInputBridgeTest, RequestsThatCannotRunGetTheEmptyAnswer)
{
    TextFixture f;
    // The handler is moved into the test so that it stays callable after the window and the
    // application are gone.
    auto handler = std::move(f.platform->input_handler);
    f.cx.update([&](App&) {
        // The platform called back while an update runs.
        std::optional<Utf16Range> actual;
        EXPECT_EQ(handler->text_for_range({0, 1}, actual), std::nullopt);
        EXPECT_EQ(actual, std::nullopt) << "the out-parameter is left untouched";
        // The insertion is dropped, not queued until the update ends: the record is still empty at
        // the end of the test.
        handler->replace_text_in_range(std::nullopt, "lost");
        // False is the fallback here, as the element itself would have answered true.
        EXPECT_FALSE(handler->query_prefers_ime_for_printable_keys());
    });
    f.with_window([](InputTestWindow& window, App&) { window.remove(); });
    EXPECT_EQ(handler->selected_text_range(false), std::nullopt);
    EXPECT_EQ(handler->bounds_for_range({0, 1}), std::nullopt);
    f.cx.release_app();
    EXPECT_EQ(handler->marked_text_range(), std::nullopt);
    EXPECT_TRUE(f.record->calls.empty());
}

}  // namespace
}  // namespace vorn::input_test
