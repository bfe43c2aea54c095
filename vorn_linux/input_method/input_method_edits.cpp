// What an input method server's preedit and commits do to the focused text.

#include "vorn_linux/input_method/input_method_edits.h"

namespace vorn_linux {

void InputMethodEdits::preedit_draw(std::uint32_t first, std::uint32_t length, std::string_view text,
                                    std::uint32_t caret)
{
    preedit_.draw(first, length, text);
    preedit_.set_caret(caret);
    show();
}

void InputMethodEdits::preedit_caret(std::uint32_t caret)
{
    preedit_.set_caret(caret);
    if (marked_) {
        show();
    }
}

void InputMethodEdits::preedit_done()
{
    preedit_.clear();
    show();
}

void InputMethodEdits::commit(std::string_view text)
{
    client_.insert_text(text, vorn::TextInputRange::none());
    preedit_.clear();
    marked_ = false;
}

void InputMethodEdits::show()
{
    if (preedit_.empty()) {
        if (marked_) {
            // An emptied composition takes its marked text away with it.
            client_.set_marked_text("", vorn::TextInputRange::none(), vorn::TextInputRange::none());
            client_.unmark_text();
            marked_ = false;
        }
        return;
    }
    client_.set_marked_text(preedit_.text(), vorn::to_text_input_range(preedit_.caret_range()),
                            vorn::TextInputRange::none());
    marked_ = true;
}

}  // namespace vorn_linux
