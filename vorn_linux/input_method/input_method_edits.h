#pragma once

#include <cstdint>
#include <string_view>

#include "vorn/window_input/text_input_client.h"
#include "vorn_linux/input_method/preedit_text.h"

namespace vorn_linux {

// What an input method server does to the focused text element: its composing text (preedit)
// becomes the element's marked text with the caret inside it, and committed text is inserted in
// place of the marked text (or the selection).
class InputMethodEdits {
public:
    explicit InputMethodEdits(vorn::TextInputClient client) : client_(client) {}

    // A preedit draw: `length` characters from `first` on become `text`, the caret goes to `caret`.
    void preedit_draw(std::uint32_t first, std::uint32_t length, std::string_view text, std::uint32_t caret);
    void preedit_caret(std::uint32_t caret);
    // The composition ended without a commit: the marked text goes.
    void preedit_done();
    void commit(std::string_view text);

    bool composing() const { return !preedit_.empty(); }

private:
    void show();

    vorn::TextInputClient client_;
    PreeditText preedit_;
    bool marked_ = false;
};

}  // namespace vorn_linux
