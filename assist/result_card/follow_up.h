#pragma once

// The follow-up control both result cards carry in their footer: a pill (the opener) that turns
// into a one-line field with a round trailing button. Enter or the send button hands the trimmed
// text to the card, which decides what it means (a follow-up question, a refinement) and calls
// `sent` once it has taken it.

#include <array>
#include <string>
#include <variant>

#include "ui/text_field/text_field.h"
#include "util/shared_string.h"
#include "vorn/app/context.h"
#include "vorn/base/entity_map.h"
#include "vorn/element/element.h"

namespace vorn {
class Window;
}  // namespace vorn

namespace assist::result_card {

namespace follow_up_events {
// The writer sent a text: the field's content trimmed of white space, never empty.
struct Submitted {
    std::string text;
    bool operator==(Submitted const&) const = default;
};
// The field was closed by the writer (Escape, the close control) or after a send.
struct Closed {
    bool operator==(Closed const&) const = default;
};
}  // namespace follow_up_events

using FollowUpEvent = std::variant<follow_up_events::Submitted, follow_up_events::Closed>;

class FollowUp {
public:
    // The field is made with `placeholder` as its label and its placeholder; closed at first.
    static FollowUp create(util::SharedString label, util::SharedString placeholder, util::SharedString send_label,
                           vorn::Window& window, vorn::Context<FollowUp>& cx);

    // The field's text trimmed of white space at both ends; empty when only white space was typed.
    std::string draft(vorn::App& app) const;
    // Emits `Submitted` with the draft unless it is empty; neither clears nor closes the field.
    void submit(vorn::Context<FollowUp>& cx);
    // The card took the text: clears the field, closes it and emits `Closed`.
    void sent(vorn::Context<FollowUp>& cx);
    // The opener's press: shows the field and puts the caret in it.
    void open_field(vorn::Window& window, vorn::Context<FollowUp>& cx);
    // Escape or the close control: hides the field (its text kept) and emits `Closed`.
    void close(vorn::Context<FollowUp>& cx);

    bool is_open() const { return open_; }
    bool hovered() const { return hovered_; }
    vorn::Entity<ui::text_field::TextField> const& field() const { return field_; }
    util::SharedString const& label() const { return label_; }
    util::SharedString const& send_label() const { return send_label_; }
    void set_hovered(bool hovered, vorn::Context<FollowUp>& cx);

private:
    FollowUp(vorn::Entity<ui::text_field::TextField> field, util::SharedString label, util::SharedString send_label)
        : field_(std::move(field)), label_(std::move(label)), send_label_(std::move(send_label))
    {
    }
    void hide(vorn::Context<FollowUp>& cx);

    // The field's events and its deferred blur.
    std::array<vorn::Subscription, 2> subscriptions_;
    vorn::Entity<ui::text_field::TextField> field_;
    util::SharedString label_;
    util::SharedString send_label_;
    bool open_ = false;
    // The pointer is over the trailing control while it serves as the close control.
    bool hovered_ = false;
};

// The pill that opens the field; without `enabled` it is drawn muted and does nothing.
vorn::AnyElement opener_button(vorn::Entity<FollowUp> const& follow_up, bool enabled, vorn::Window& window,
                               vorn::App& app);
// The open field with its trailing control: the send button while there is a draft (disabled
// without `enabled`), else a dimmed arrow that shows itself as the close control when pointed at.
vorn::AnyElement follow_up_field(vorn::Entity<FollowUp> const& follow_up, bool enabled, vorn::Window& window,
                                 vorn::App& app);

}  // namespace assist::result_card
