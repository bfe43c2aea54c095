#pragma once

// An editor in a window with focus, driven as the writer drives it: actions dispatched through
// the window, text through the editor's own input handler. Pages are written in the notation.

#include <memory>
#include <string>
#include <string_view>

#include "editor/input.h"
#include "editor/tests/view_fixture.h"

namespace editor::testing {

struct EditingFixture : ViewFixture {
    explicit EditingFixture(std::string_view page) : ViewFixture(notation::parse(page).doc)
    {
        notation::Page const parsed = notation::parse(page);
        update([&](Editor& e, vorn::Context<Editor>& cx) { e.select(parsed.anchor, parsed.head, cx); });
        focus();
    }

    std::string page() { return notation::print(read().document(), read().selection().anchor, read().selection().head); }

    template <typename A>
    void act(A action)
    {
        with_window([&](vorn::Window& window, vorn::App& app) {
            window.dispatch_action(std::make_unique<A>(std::move(action)), app);
        });
        cx.run_until_parked();
        draw();
    }

    void type(std::string_view text)
    {
        with_window([&](vorn::Window& window, vorn::App& app) {
            input_handler(editor.downgrade())->replace_text_in_range(std::nullopt, text, window, app);
        });
        cx.run_until_parked();
        draw();
    }

    // Typed one character at a time, as keystrokes arrive.
    void type_each(std::string_view text)
    {
        for (char c : text) {
            type(std::string_view(&c, 1));
        }
    }
};

}  // namespace editor::testing
