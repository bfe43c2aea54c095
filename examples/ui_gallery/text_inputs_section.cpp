// The gallery's section of text inputs.

#include "examples/ui_gallery/text_inputs_section.h"

#include <functional>
#include <memory>

#include "examples/ui_gallery/parts.h"
#include "theme/theme.h"
#include "ui/field.h"
#include "ui/input.h"
#include "ui/roles.h"
#include "ui/selectable/region.h"
#include "ui/selectable/text.h"
#include "ui/type_styled.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"

namespace gallery {

namespace {

using ui::text_area::TextArea;
using ui::text_field::TextField;
using vorn::px;
using vorn::rems;

// Both link strings below have to occur in this text word for word, since render() finds their
// places by searching it. Rewording the sentence means rewording them too.
constexpr std::string_view answer_text =
    "A keeper's log holds the weather, the ships and the lamp. Read the first entry or the last one.";
constexpr std::string_view first_link = "the first entry";
constexpr std::string_view last_link = "the last one";

// Gives the half-open range of bytes that the first occurrence of part takes up in text. In
// answer_text "the first entry" starts at 63 and is 15 long, so its range is 63 to 78; "the last
// one" gives 82 to 94. The part must be present: find() returns npos otherwise, and the range
// would mean nothing.
vorn::TextRange range_of(std::string_view text, std::string_view part)
{
    std::size_t const at = text.find(part);
    return {at, at + part.size()};
}

}  // namespace

// Makes each input once, as an entity that keeps its text and state between frames; render() only
// reads these entities and wraps them in new elements. The order of the calls below is the order
// in which the cards appear.
TextInputsSection::TextInputsSection(vorn::Context<TextInputsSection>& cx)
{
    // Builds a field, lets configure adjust it before it becomes the entity's value, and puts the
    // handle into fields_, which is what gets it drawn. The handle is also returned, so name and
    // limited refer to the same entities as their entries in the list.
    auto field = [&](char const* label, std::function<void(TextField&, vorn::Context<TextField>&)> configure) {
        auto made = cx.new_entity<TextField>([&](vorn::Context<TextField>& c) {
            TextField f(util::SharedString::from_static(label), c);
            configure(f, c);
            return f;
        });
        fields_.push_back(made);
        return made;
    };
    // The counterpart of field for text areas, with areas_ as its list. Its configure gets no
    // context, as none of the areas needs one to be set up.
    auto area = [&](char const* label, std::function<void(TextArea&)> configure) {
        auto made = cx.new_entity<TextArea>([&](vorn::Context<TextArea>& c) {
            TextArea a(util::SharedString::from_static(label), c);
            configure(a);
            return a;
        });
        areas_.push_back(made);
        return made;
    };
    name = field("Name", [](TextField& f, auto&) { f.placeholder = "Your name"; });
    limited = field("Code", [](TextField& f, auto&) {
        f.placeholder = "Ten characters at most";
        f.limit = 10;
    });
    field("Date", [](TextField& f, auto&) { f.format_template = util::SharedString("DD/MM/YYYY"); });
    // The chained setters work on a moved field, so their result is assigned back to f, which is
    // the object the builder returns.
    field("Password", [](TextField& f, auto&) { f = std::move(f).secret().with_text("hunter2"); });
    field("Project id", [](TextField& f, auto&) {
        f.read_only = true;
        // Replacing the empty range at 0 inserts the text into content that is still empty.
        f.content.replace(0, 0, "orlith-42");
    });
    field("Locked", [](TextField& f, vorn::Context<TextField>& c) {
        f.content.replace(0, 0, "Locked");
        f.set_disabled(true, c);
    });
    // Made without the field helper, so it stays out of fields_ and the loop in render() doesn't
    // draw it a second time; it appears only in the framed form row.
    email_ = cx.new_entity<TextField>([](vorn::Context<TextField>& c) { return TextField("Email", c).with_text("writer.example"); });
    message = area("Message", [](TextArea& a) {
        a.submits = true;
        a.placeholder = "Enter sends, Shift-Enter starts a new line";
    });
    note = area("Note", [](TextArea& a) {
        a.resizable = true;
        a.placeholder = "Anything to remember";
    });
    area("Scene", [](TextArea& a) {
        a.fill = ui::text_area::TextAreaFill::Clear;
        a.height = ui::text_area::Rows{3};
        a.placeholder = "Describe the scene";
    });
    area("Lists", [](TextArea& a) {
        a.fill = ui::text_area::TextAreaFill::Sunken;
        a.height = ui::text_area::Tall{};
        a.content.replace(0, 0, "Tide tables\nLamp oil\nLetters");
    });
    area("Grows", [](TextArea& a) {
        a.height = ui::text_area::Grow{1, 4};
        a.placeholder = "Grows up to four rows";
    });

    // The callback captures nothing and gets the section as self. The subscription is stored in
    // the section, so the two share a lifetime. Of the fields, only this one is listened to.
    subscriptions_.push_back(cx.subscribe(name, [](TextInputsSection& self, vorn::Entity<TextField> field,
                                                   ui::text_field::TextFieldEvent const& event, vorn::Context<TextInputsSection>& cx) {
        // Events other than Submit leave the log as it is, so it gains one entry for a submission
        // and none for an edit.
        if (event == ui::text_field::TextFieldEvent::Submit) {
            // The text is read when the event arrives and copied into a string of its own, so
            // later typing doesn't alter what was logged.
            self.log_.push_back("name: " + std::string(cx.read_entity(field).content.text.view()));
            cx.notify();
        }
    }));
    subscriptions_.push_back(cx.subscribe(message, [](TextInputsSection& self, vorn::Entity<TextArea> area,
                                                      ui::text_area::TextAreaEvent const& event, vorn::Context<TextInputsSection>& cx) {
        if (event == ui::text_area::TextAreaEvent::Submit) {
            self.log_.push_back("message: " + std::string(cx.read_entity(area).content.text.view()));
            cx.notify();
        }
    }));
}

// Builds the whole section again from the entities, log_ and hovered_link_. Nothing here changes
// that state; the handlers made below do, and they call notify() afterwards so that the change is
// shown.
vorn::Div TextInputsSection::render(vorn::Window&, vorn::Context<TextInputsSection>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    theme::Palette const& palette = theme.palette();
    vorn::App& app = cx.app();

    vorn::Div fields = vorn::div().flex().flex_row().flex_wrap().gap(rems(1.0f));
    // child() is called on a moved Div and its result assigned back, so the row collects one card
    // in each round.
    for (auto const& f : fields_) {
        fields = std::move(fields).child(card(std::string(cx.read_entity(f).label.view()), vorn::into_any_element(ui::input::Input(f)), app, 220.0f));
    }
    vorn::Div areas = vorn::div().flex().flex_row().flex_wrap().gap(rems(1.0f));
    for (auto const& a : areas_) {
        areas = std::move(areas).child(card(std::string(cx.read_entity(a).label.view()), vorn::into_any_element(vorn::AnyView(a)), app, 220.0f));
    }

    ui::input::Input email(email_);
    // The mark is set on this frame's Input element, not on the email_ entity, so it has to be set
    // again in each render.
    email.invalid = true;
    ui::field::Field email_row("Email", vorn::into_any_element(std::move(email)));
    email_row.hint = util::SharedString("We never share it.");
    email_row.error = util::SharedString("That address has no @.");

    vorn::HighlightStyle link;
    link.color = palette.*ui::roles::link;
    // The underline takes its colour from link.color, which must therefore be set first.
    link.underline = vorn::UnderlineStyle{px(1), *link.color, false};
    // Starts as a copy of link, so thickness and style stay equal; the text colour and the
    // underline's colour are then both replaced, since the underline holds its own copy.
    vorn::HighlightStyle hovered = link;
    hovered.color = palette.*ui::roles::link_hover;
    hovered.underline->color = *hovered.color;
    // The position in this list is the link's number everywhere: 0 is the first entry and 1 the
    // last one, for the highlights, the click handler and hovered_link_ alike.
    std::vector<vorn::TextRange> const ranges = {range_of(answer_text, first_link), range_of(answer_text, last_link)};
    std::vector<vorn::Highlight> highlights;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        // An empty hovered_link_ compares unequal to any index, so with no link under the pointer
        // both get the plain style.
        highlights.emplace_back(ranges[i], hovered_link_ == i ? hovered : link);
    }
    // The handlers hold a weak handle, so they don't keep the section alive, and the result of
    // update() is dropped because a section that is gone has nothing to record.
    auto self = cx.weak_entity();
    ui::selectable::text::Links links{
        ranges, vorn::ElementId("answer-links"),
        std::make_shared<std::function<void(std::size_t, vorn::Window&, vorn::App&)>>([self](std::size_t i, vorn::Window&, vorn::App& app) {
            (void)self.update(app, [&](TextInputsSection& s, vorn::Context<TextInputsSection>& cx) {
                s.log_.push_back(i == 0 ? "link: first" : "link: last");
                cx.notify();
            });
        }),
        std::make_shared<std::function<void(std::optional<std::size_t>, vorn::Window&, vorn::App&)>>(
            [self](std::optional<std::size_t> i, vorn::Window&, vorn::App& app) {
                (void)self.update(app, [&](TextInputsSection& s, vorn::Context<TextInputsSection>& cx) {
                    // An empty value clears the hover, which puts both links back to the plain
                    // style.
                    s.hovered_link_ = i;
                    cx.notify();
                });
            })};
    auto paragraph = [](std::string_view text) {
        return ui::selectable::text::SelectableText(vorn::StyledText(util::SharedString(text)));
    };
    vorn::Div answer = vorn::div()
                           .flex()
                           .flex_col()
                           .gap(rems(0.75f))
                           .child(ui::selectable::text::SelectableText(
                               vorn::StyledText(util::SharedString(answer_text)).with_highlights(std::move(highlights)), std::move(links)))
                           .child(vorn::div().flex().flex_col().child(paragraph("Tide tables")).child(paragraph("Lamp oil")))
                           .child(paragraph("Select across the paragraphs and copy with Ctrl-C."));

    // Shows the newest entry only, for example "Last: link: first" after the first link was
    // followed. The empty check must come first, as back() needs an entry.
    std::string const last = log_.empty() ? std::string("Nothing submitted yet.") : "Last: " + log_.back();
    // The rows, the form field and the answer are moved into the tree, so none of them may be used
    // after this statement.
    return vorn::div()
        .flex()
        .flex_col()
        .gap(rems(0.75f))
        .child(ui::type_style(vorn::div(), theme::type_scale::title, theme).child("Text inputs"))
        .child(vorn::div().text_color(palette.text_muted).child(util::SharedString(last)))
        .child(std::move(fields))
        .child(std::move(areas))
        .child(card("Form field", vorn::into_any_element(std::move(email_row)), app, 300.0f))
        .child(card("Selectable answer",
                    vorn::into_any_element(ui::selectable::region::Selectable(vorn::ElementId("gallery-answer"),
                                                                              vorn::into_any_element(std::move(answer)))),
                    app, 460.0f));
}

}  // namespace gallery
