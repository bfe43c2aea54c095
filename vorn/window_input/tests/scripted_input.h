/*
 * Gives tests a text element they can steer, together with a window that has it focused and a
 * client that talks to it. A test writes answers into the shared script, calls the client, and the
 * request ends in the element, which answers from the script. Edits and the text and bounds
 * questions are also logged there, for comparison as strings. The fixture focuses the field before
 * it paints, and the element is registered during that paint.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "vorn/window/frame.h"
#include "vorn/window_input/tests/input_test_window.h"
#include "vorn/window_input/text_input_client.h"

namespace vorn::input_test {

// A text element whose answers the test sets and which records the ranges it was handed.
class ScriptedInput final : public InputHandler {
public:
    // Shared by the test and the element, so answers can be changed after painting and take effect
    // on the next request. The optionals start out empty, which makes the element answer that it
    // has no such range or index.
    struct Script {
        std::optional<Utf16Range> marked;
        std::optional<Utf16Selection> selected;
        std::optional<Utf16Range> adjusted;
        std::optional<std::size_t> index;
        // The selection, marked range and point questions leave no entry here, so a test can't use
        // this list to prove that they were not asked.
        std::vector<std::string> calls;
    };
    explicit ScriptedInput(std::shared_ptr<Script> script) : script_(std::move(script)) {}

    std::optional<Utf16Selection> selected_text_range(bool, Window&, App&) override { return script_->selected; }
    std::optional<Utf16Range> marked_text_range(Window&, App&) override { return script_->marked; }
    std::optional<std::string> text_for_range(Utf16Range range, std::optional<Utf16Range>& actual, Window&, App&) override
    {
        script_->calls.push_back(fmt::format("text {}..{}", range.start, range.end));
        // The out-parameter is overwritten on every call, with an empty value if the test set no
        // adjusted range.
        actual = script_->adjusted;
        return "text";
    }
    void replace_text_in_range(std::optional<Utf16Range> range, std::string_view text, Window&, App&) override
    {
        script_->calls.push_back(fmt::format("insert {} at {}", text, describe(range)));
    }
    void replace_and_mark_text_in_range(std::optional<Utf16Range> range, std::string_view text,
                                        std::optional<Utf16Range> selected, Window&, App&) override
    {
        script_->calls.push_back(fmt::format("mark {} at {} selecting {}", text, describe(range), describe(selected)));
    }
    void unmark_text(Window&, App&) override { script_->calls.push_back("unmark"); }
    std::optional<Bounds<Pixels>> bounds_for_range(Utf16Range range, Window&, App&) override
    {
        script_->calls.push_back(fmt::format("bounds {}..{}", range.start, range.end));
        return box(10, 20, 5, 16);
    }
    std::optional<std::size_t> character_index_for_point(Point<Pixels>, Window&, App&) override { return script_->index; }

private:
    // Prints a range as start and end rather than start and length, so a client range of {2, 3}
    // shows up as "2..5".
    static std::string describe(std::optional<Utf16Range> range)
    {
        return range ? fmt::format("{}..{}", range->start, range->end) : "none";
    }
    std::shared_ptr<Script> script_;
};

// A window whose focused element is a scripted text element, and a text input client over it.
struct TextInputFixture : InputFixture {
    // The member initialisers run before the constructor body, so the script and the field exist
    // when the paint callback uses them.
    std::shared_ptr<ScriptedInput::Script> script = std::make_shared<ScriptedInput::Script>();
    FocusHandle field = cx.update([](App& app) { return app.focus_handle(); });
    TextInputClient client{*platform};

    TextInputFixture()
    {
        with_window([&](InputTestWindow& window, App& app) { window.in().focus(field, app); });
        paint([this](InputTestWindow& window, App& app) {
            auto& tree = window.in().next_frame().dispatch_tree;
            tree.push_node();
            tree.set_focus_id(field.id());
            // The painted element is a new object, but its state lives in the shared script and
            // does not depend on the element's lifetime.
            window.in().handle_input(field, std::make_unique<ScriptedInput>(script), app);
            tree.pop_node();
        });
    }
};

}  // namespace vorn::input_test
