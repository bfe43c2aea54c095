#pragma once

// The gallery's section of text inputs: each kind of field (plain, placeholder, limited, template,
// secret, read-only, disabled), each fill and height rule of the text area (one that submits on
// Enter), a form of framed fields with a hint and an error, and a read-only answer whose
// paragraphs can be selected and copied and whose links can be followed. What the inputs submit
// and the links followed reach the section, which records them.

#include <optional>
#include <string>
#include <vector>

#include "ui/text_area/text_area.h"
#include "ui/text_field/text_field.h"
#include "vorn/app/context.h"
#include "vorn/elements/div.h"

namespace gallery {

class TextInputsSection {
public:
    explicit TextInputsSection(vorn::Context<TextInputsSection>& cx);

    vorn::Div render(vorn::Window& window, vorn::Context<TextInputsSection>& cx);

    // The plain field, the limited field (ten characters), the area that submits and the note.
    vorn::Entity<ui::text_field::TextField> name;
    vorn::Entity<ui::text_field::TextField> limited;
    vorn::Entity<ui::text_area::TextArea> message;
    vorn::Entity<ui::text_area::TextArea> note;
    // What was submitted ("name: ...", "message: ...") and the links followed, in order.
    std::vector<std::string> const& log() const { return log_; }
    std::optional<std::size_t> hovered_link() const { return hovered_link_; }

private:
    std::vector<vorn::Entity<ui::text_field::TextField>> fields_;
    std::vector<vorn::Entity<ui::text_area::TextArea>> areas_;
    vorn::Entity<ui::text_field::TextField> email_;
    std::vector<vorn::Subscription> subscriptions_;
    std::vector<std::string> log_;
    std::optional<std::size_t> hovered_link_;
};

}  // namespace gallery
