// The chat composer's draft and what is chosen for the next turn.

#include "workspace/chat/composer/composer.h"

#include "ui/focus_events.h"
#include "util/log.h"
#include "util/utf8.h"

namespace workspace::chat::composer {

namespace drafting {

using ui::text_area::TextArea;

// The draft's line range: one line fewer while card chips take room above it.
ui::text_area::Grow lines(bool chips) { return {static_cast<std::uint16_t>(chips ? 1 : 2), 12}; }

}  // namespace drafting

// Members are set up in the order the class declares them, not the order written here. `draft`
// comes before `placeholder`, so the lambda copies the parameter while it still holds its text,
// and only later is it moved into the member. `focus_` is declared last and can therefore read its
// handle from the finished draft. Reordering these members would break one or the other.
Composer::Composer(connection::Connection connection, util::SharedString placeholder, vorn::Window& window,
                   vorn::Context<Composer>& cx)
    : connection(std::move(connection)),
      draft(cx.new_entity<ui::text_area::TextArea>([&](vorn::Context<ui::text_area::TextArea>& area_cx) {
          ui::text_area::TextArea area(util::SharedString::from_static("Chat message"), area_cx);
          area.placeholder = placeholder;
          area.height = drafting::lines(false);
          area.submits = true;
          return area;
      })),
      placeholder(std::move(placeholder)),
      focus_(cx.read_entity(draft).focus_handle)
{
    subscriptions.push_back(cx.subscribe(draft, [](Composer& composer, vorn::Entity<ui::text_area::TextArea>,
                                                   ui::text_area::TextAreaEvent const& event,
                                                   vorn::Context<Composer>& cx) { composer.draft_event(event, cx); }));
    subscriptions.push_back(ui::focus_events::after_blur(focus_, window, cx, [](Composer& composer, vorn::Window&, vorn::Context<Composer>& cx) {
        // Without an open mention there is nothing to undo, so leaving the draft causes no redraw.
        // Otherwise the placeholder, hidden during the mention, has to be put back after the query
        // is reset.
        if (!composer.lens.query) {
            return;
        }
        composer.lens.query.reset();
        composer.show_placeholder(cx);
        cx.notify();
    }));
    read_catalog(cx);
}

void Composer::draft_event(ui::text_area::TextAreaEvent event, vorn::Context<Composer>& cx)
{
    switch (event) {
    case ui::text_area::TextAreaEvent::Changed: follow_draft(cx); break;
    // Passed on without any check, even for an empty draft or during a running turn; the owner has
    // to ask `ready`.
    case ui::text_area::TextAreaEvent::Submit: cx.emit(ComposerEvent{ComposerEvent::Kind::Send, {}}); break;
    case ui::text_area::TextAreaEvent::Cancel: break;
    }
}

void Composer::follow_draft(vorn::Context<Composer>& cx)
{
    // A copy, because `replace_draft` changes the content this view points into while the new text
    // is still being taken from it.
    std::string const text(cx.read_entity(draft).content.text.view());
    if (auto mention = lens::Lens::trailing_mention(text)) {
        lens.query = std::move(mention->second);
        lens.highlight = 0;
        // The mention moves out of the draft into the lens: "ask @po" gives offset 4 and the query
        // "po", and the draft becomes "ask ". As this raises no edit, the method isn't entered
        // again.
        replace_draft(std::string_view(text).substr(0, mention->first), cx);
    } else {
        lens.query.reset();
    }
    show_placeholder(cx);
    cx.notify();
}

void Composer::replace_draft(std::string_view text, vorn::Context<Composer>& cx)
{
    cx.update_entity(draft, [&](ui::text_area::TextArea& area, vorn::Context<ui::text_area::TextArea>& area_cx) {
        std::size_t const length = area.content.text.view().size();
        area.content.select(0, length);
        area.content.replace(0, length, text);
        area_cx.notify();
    });
}

void Composer::show_placeholder(vorn::Context<Composer>& cx)
{
    // Also called when nothing changed, so the text is compared first and the area is touched only
    // on a difference.
    util::SharedString const shown = lens.query ? util::SharedString() : placeholder;
    cx.update_entity(draft, [&](ui::text_area::TextArea& area, vorn::Context<ui::text_area::TextArea>& area_cx) {
        if (area.placeholder.view() != shown.view()) {
            area.set_placeholder(shown, area_cx);
        }
    });
}

void Composer::fill(std::string_view text, vorn::Context<Composer>& cx)
{
    replace_draft(text, cx);
    // Reported as an edit, so the mention check and the placeholder follow the new text.
    cx.update_entity(draft, [](ui::text_area::TextArea&, vorn::Context<ui::text_area::TextArea>& area_cx) {
        area_cx.emit(ui::text_area::TextAreaEvent::Changed);
    });
}

void Composer::clear(vorn::Context<Composer>& cx)
{
    replace_draft({}, cx);
    cx.update_entity(draft, [](ui::text_area::TextArea& area, vorn::Context<ui::text_area::TextArea>&) { area.content.select(0, 0); });
}

void Composer::set_cards(std::vector<CardChip> chips, vorn::Context<Composer>& cx)
{
    if (chips == cards) {
        return;
    }
    bool const had = !cards.empty();
    cards = std::move(chips);
    // The height changes only between no chips and some. Going from 0 to 1 chip lowers the least
    // line count from 2 to 1, while going from 1 to 3 leaves the area alone.
    if (had != !cards.empty()) {
        bool const now = !cards.empty();
        cx.update_entity(draft, [&](ui::text_area::TextArea& area, vorn::Context<ui::text_area::TextArea>& area_cx) {
            area.height = drafting::lines(now);
            area_cx.notify();
        });
    }
    cx.notify();
}

std::string Composer::trimmed_text(vorn::App const& app) const
{
    return std::string(util::utf8::trim_white_space(draft.read(app).content.text.view()));
}

bool Composer::ready(vorn::App const& app) const
{
    // False until the catalog holds the model in effect, and while attachment errors are still
    // listed. The text comes last because trimming it makes a copy.
    return model_in_effect() != nullptr && attachments.errors.empty() && turn_phase == TurnPhase::Idle &&
           !attachments.reading() && !trimmed_text(app).empty();
}

vorn::FocusHandle Composer::menu_opener() const
{
    return focus_;
}

}  // namespace workspace::chat::composer
