// What a text input tells assistive technology.

#include "ui/text_editing/accessible.h"

#include <algorithm>

namespace ui::text_editing::content {

void describe(Content const& content, util::SharedString const& placeholder, util::SharedString const& description, bool disabled,
              vorn::A11yProperties& properties)
{
    std::string_view const text = content.text.view();
    auto const characters = [&](std::size_t byte) { return scalar_count(text.substr(0, std::min(byte, text.size()))); };
    // One dot stands for each hidden character, so the offsets are the same in either text.
    properties.value = content.hidden() ? content.display_text : content.text;
    properties.text_selection = vorn::A11yTextSelection{characters(content.anchor), characters(content.head)};
    if (!placeholder.empty()) {
        properties.placeholder = placeholder;
    }
    if (!description.empty()) {
        properties.description = description;
    }
    properties.disabled = disabled;
}

}  // namespace ui::text_editing::content
