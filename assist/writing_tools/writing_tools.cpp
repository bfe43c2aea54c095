// The selection toolbar: its menus, presses and the page changes its commands make.

#include "assist/writing_tools/writing_tools.h"

#include <algorithm>

#include "assist/ask/ask_card.h"
#include "assist/plain_text.h"
#include "assist/prompts/rule_prompts.h"
#include "assist/rewrite/card.h"
#include "assist/rewrite/suggestions.h"
#include "document/text.h"
#include "editor/actions.h"
#include "editor/tools.h"
#include "theme/theme.h"
#include "ui/icon/icon.h"
#include "util/log.h"
#include "util/utf8.h"
#include "vorn/elements/div.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace assist::writing_tools {

using ui::text_area::TextArea;
using ui::text_area::TextAreaEvent;

namespace attaching {

// The toolbar with the pointer that points at the selection: above the toolbar when it sits
// below the selection, under it when it sits above.
vorn::AnyElement with_pointer(vorn::AnyElement toolbar, editor::selection_tools::Placement placement, vorn::App& app)
{
    // The pointer takes the same dark surface colour as the panel's background, so the two read as
    // one shape. The order of the children alone puts it on the side facing the selection.
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    bool const below = placement == editor::selection_tools::Placement::Below;
    auto pointer = ui::icon::fitted_svg(below ? ui::icon::IconName::PointerUp : ui::icon::IconName::PointerDown, 1.25f)
                       .w(vorn::rems(1.25f))
                       .h(vorn::rems(0.375f))
                       .text_color(theme.dark.surface);
    auto column = vorn::div().flex().flex_col().items_center();
    if (below) {
        return vorn::into_any_element(std::move(column).child(std::move(pointer)).child(std::move(toolbar)));
    }
    return vorn::into_any_element(std::move(column).child(std::move(toolbar)).child(std::move(pointer)));
}

bool in_use(editor::Editor const& editor, WritingTools const& tools, vorn::Window const& window, vorn::App& app)
{
    // Focus in the composer's field counts as well as focus in the page, since opening a composer
    // moves it from one to the other. With nothing focused the answer is false.
    auto const focused = window.focused();
    return focused && (*focused == editor.focus_handle().id() ||
                       *focused == app.read_entity(tools.composer_field()).focus_handle.id());
}

}  // namespace attaching

vorn::WeakEntity<WritingTools> WritingTools::attach(vorn::Entity<editor::Editor> const& editor, Assistant assistant, vorn::Window& window, vorn::App& app)
{
    // Builds the tools with one field that serves every composer. The label and placeholder set
    // here are only starting values, as open_composer replaces them with the texts of its mode.
    auto tools = app.new_entity<WritingTools>([&](vorn::Context<WritingTools>& cx) {
        auto field = cx.new_entity<TextArea>([](vorn::Context<TextArea>& fcx) {
            TextArea made(util::SharedString("Inline edit instruction"), fcx);
            made.placeholder = util::SharedString("How should Orlith edit this?");
            made.submits = true;
            made.appearance = true;
            made.fill = ui::text_area::TextAreaFill::Clear;
            made.height = ui::text_area::Grow{1, 6};
            return made;
        });
        WritingTools made(std::move(assistant), editor.downgrade(), field);
        // A change only asks for a redraw, which lets render_composer switch layout and enable the
        // button. Submitting takes the same path as the send button, and cancelling closes the
        // composer.
        made.subscriptions_[0] = cx.subscribe_in(field, window,
                                                 [](WritingTools& self, vorn::Entity<TextArea> const&, TextAreaEvent const& event,
                                                    vorn::Window& window, vorn::Context<WritingTools>& cx) {
                                                     switch (event) {
                                                     case TextAreaEvent::Changed: cx.notify(); break;
                                                     case TextAreaEvent::Submit: self.send(window, cx); break;
                                                     case TextAreaEvent::Cancel: self.close_menu(window, cx); break;
                                                     }
                                                 });
        made.subscriptions_[1] = cx.observe_in(editor, window,
                                               [](WritingTools& self, vorn::Entity<editor::Editor> const&, vorn::Window& window,
                                                  vorn::Context<WritingTools>& cx) { self.editor_changed(window, cx); });
        // The composer's send button and retry strip depend on the host's settings, so a change in
        // the host has to redraw the tools even though nothing in them changed.
        made.subscriptions_[2] = cx.observe(made.assistant_.host, [](WritingTools&, vorn::Entity<host::AssistHost> const&,
                                                                     vorn::Context<WritingTools>& cx) { cx.notify(); });
        return made;
    });
    // The caller gets a weak handle only. The strong one is captured by the render closure, which
    // is handed to the editor, while the tools hold the editor weakly, so the two do not keep each
    // other alive in a cycle.
    auto weak = tools.downgrade();
    // Read before the closure is moved away: the editor receives the field's focus handle next to
    // the render function, so it can tell focus in the composer from focus that has left the page.
    auto focus = app.read_entity(app.read_entity(tools).composer_field()).focus_handle;
    auto render = std::make_shared<std::function<vorn::AnyElement(editor::selection_tools::Placement, vorn::Window&, vorn::App&)>>(
        [tools](editor::selection_tools::Placement placement, vorn::Window& window, vorn::App& app) {
            bool bare = false;
            // Whether the toolbar goes bare is decided in the same update that draws it, so the
            // pointer and the drawn content are judged from one state.
            auto drawn = tools.update(app, [&](WritingTools& self, vorn::Context<WritingTools>& cx) {
                auto const* open = self.open_now(cx);
                // The composer stands under the selection on its own: it has no pointer.
                bare = open != nullptr && std::holds_alternative<composer::Composer>(open->menu);
                return self.render(window, cx);
            });
            return bare ? std::move(drawn) : attaching::with_pointer(std::move(drawn), placement, app);
        });
    editor.update(app, [&](editor::Editor& e, vorn::Context<editor::Editor>& cx) {
        e.set_selection_tools(editor::selection_tools::SelectionTools{std::move(render), std::move(focus)}, cx);
        cx.notify();
    });
    return weak;
}

// A menu belongs to the selection it was opened for. When the editor's selection differs, the menu
// counts as closed although open_ still holds it, and selecting the same range again would make it
// current unless something has reset it meanwhile.
Open const* WritingTools::open_now(vorn::App& app) const
{
    auto const editor = editor_.upgrade();
    if (!open_ || !editor || app.read_entity(*editor).selection() != open_->selection) {
        return nullptr;
    }
    return &*open_;
}

// This object is not const, so the cast only takes off the const added for the shared lookup. A
// caller that changes the menu has to call notify itself.
Open* WritingTools::open_now_mut(vorn::App& app) { return const_cast<Open*>(std::as_const(*this).open_now(app)); }

// Resets the menu whatever selection it was opened for, and does nothing, not even a redraw, when
// none is stored. The field's text stays; open_composer clears it the next time.
void WritingTools::close_menu(vorn::Window& window, vorn::Context<WritingTools>& cx)
{
    if (!open_) {
        return;
    }
    open_.reset();
    auto const field_focus = cx.read_entity(composer_field_).focus_handle.id();
    // Focus goes back to the page only if the composer's field had it. Otherwise closing a menu
    // would pull the focus away from wherever the writer has put it.
    if (window.focused() == field_focus) {
        if (auto editor = editor_.upgrade(); editor && window.input()) {
            window.input()->focus(cx.read_entity(*editor).focus_handle(), cx);
        }
    }
    cx.notify();
}

// Menus are compared by kind, not content. With the rewrites menu open, asking for it again on the
// same selection closes it, asking for the formatting menu replaces it, and asking for it on
// another selection opens it anew. A composer is never toggled shut here: it always replaces what
// was open.
void WritingTools::toggle_menu(editor::Selection selection, OpenMenu menu, vorn::Context<WritingTools>& cx)
{
    bool const same = open_ && open_->selection == selection && !std::holds_alternative<composer::Composer>(menu) &&
                      open_->menu.index() == menu.index();
    if (same) {
        open_.reset();
    } else {
        open_ = Open{std::move(menu), selection};
    }
    cx.notify();
}

void WritingTools::pressed_outside(vorn::Window& window, vorn::Context<WritingTools>& cx)
{
    // Several surfaces can report the same press as outside. Only the first report schedules the
    // judgement, and a later one must not turn a claimed press back into a pending one.
    if (presses_ != PressState::Idle) {
        return;
    }
    presses_ = PressState::Pending;
    // Judged once every listener of this press has run: a surface the press landed in claims it
    // in the bubble phase, after the capture phase reported it outside the others.
    cx.defer_in(window, [](WritingTools& self, vorn::Window& window, vorn::Context<WritingTools>& cx) {
        // The exchange returns the state to idle whatever the verdict, ready for the next press.
        // For a press on a menu's own trigger, the menu reports it outside (pending), the trigger
        // claims it (inside), and the menu stays open for the click to toggle. Without the claim
        // the press would close the menu and the click would open it again.
        PressState const seen = std::exchange(self.presses_, PressState::Idle);
        if (seen == PressState::Pending) {
            self.close_menu(window, cx);
        }
    });
}

void WritingTools::pressed_inside()
{
    // A claim with no report before it is dropped. If it were stored, no deferred step would be
    // due to clear it, and the next press outside would be ignored.
    if (presses_ != PressState::Idle) {
        presses_ = PressState::Inside;
    }
}

void WritingTools::define(editor::Selection selection, vorn::Context<WritingTools>& cx)
{
    auto const editor = editor_.upgrade();
    if (!editor) {
        return;
    }
    // A selection made backwards has its head before its anchor, so the two are sorted before the
    // text between them is read.
    auto text = document::text::text_between(cx.read_entity(*editor).document(), std::min(selection.anchor, selection.head),
                                             std::max(selection.anchor, selection.head), block_separator, leaf_text);
    if (!text) {
        util::log::error("assist::writing_tools::define", "the selection is outside the page: {}", text.error().message());
        return;
    }
    // Worked out before the text is moved into the menu on the next line; within that one
    // expression the move would come first and leave nothing to examine.
    auto suggested = rewrite::suggestions::suggested(*text);
    toggle_menu(selection, menus::Rewrites{std::move(*text), std::move(suggested), std::nullopt, std::nullopt}, cx);
}

void WritingTools::choose(rewrite::Rewrite option, std::optional<rewrite::Target> target, vorn::Window& window,
                          vorn::Context<WritingTools>& cx)
{
    // The menu closes first, so any focus in the composer's field is back on the page before the
    // card starts. `option` and `target` are copies and outlive the menu they may have come from.
    close_menu(window, cx);
    if (auto const editor = editor_.upgrade()) {
        (void)rewrite::card::RewriteCard::start(*editor, assistant_.clone(), rewrite::card::asks::Preset{option, target}, std::nullopt, window, cx);
    }
}

void WritingTools::align(std::uint8_t alignment, vorn::Window& window, vorn::Context<WritingTools>& cx)
{
    window.dispatch_action(std::make_unique<editor::actions::AlignText>(alignment), cx);
    close_menu(window, cx);
}

void WritingTools::send(vorn::Window& window, vorn::Context<WritingTools>& cx)
{
    // A copy is taken because the trimmed view points into the field's own text, while this string
    // is later handed to a card.
    std::string text(util::utf8::trim_white_space(cx.read_entity(composer_field_).content.text.view()));
    auto const* composer = open_ ? std::get_if<composer::Composer>(&open_->menu) : nullptr;
    if (composer == nullptr || text.empty()) {
        return;
    }
    host::AssistHost const& host = cx.read_entity(assistant_.host);
    if (composer->mode == composer::Mode::Instruct && host.settings != host::SettingsState::Read) {
        return;
    }
    // The model and the mode are read out before close_menu, which resets open_ and leaves
    // `composer` dangling. An empty key means that no model was settled on, and the card receives
    // no value instead of an empty name.
    util::SharedString const key = composer::effective_model(host, *composer);
    std::optional<util::SharedString> model = key.empty() ? std::nullopt : std::optional(key);
    composer::Mode const mode = composer->mode;
    close_menu(window, cx);
    auto const editor = editor_.upgrade();
    if (!editor) {
        return;
    }
    if (mode == composer::Mode::Instruct) {
        (void)rewrite::card::RewriteCard::start(*editor, assistant_.clone(), rewrite::card::asks::Instruction{std::move(text)}, std::move(model),
                                          window, cx);
    } else {
        (void)ask::AskCard::start(*editor, assistant_.clone(), std::move(text), std::move(model), window, cx);
    }
}

// Everything that can fail comes first: with the editor gone or the range outside the page, it
// returns before the field, the focus or the open menu has been touched.
void WritingTools::open_composer(composer::Mode mode, document::Position from, document::Position to, vorn::Window& window,
                                 vorn::Context<WritingTools>& cx)
{
    auto const editor = editor_.upgrade();
    if (!editor) {
        return;
    }
    auto const& document = cx.read_entity(*editor).document();
    auto const text = document::text::text_between(document, std::min(from, to), std::max(from, to), block_separator, leaf_text);
    if (!text) {
        util::log::error("assist::writing_tools::composer", "the selection is outside the page: {}", text.error().message());
        return;
    }
    composer::Composer opened;
    opened.mode = mode;
    opened.rules = prompts::rule_prompts(util::utf8::trim_white_space(*text));
    opened.request = prompts::request(assistant_.project_id, assistant_.page_id, document, from, to);
    // A fresh read of the settings is requested at each opening, because instructing stays
    // disabled until they have been read.
    assistant_.host.update(cx, [](host::AssistHost&, vorn::Context<host::AssistHost>& hcx) {
        hcx.emit(host::HostRequest{host::requests::RefreshSettings{}});
    });
    auto const& words = composer::texts(mode);
    composer_field_.update(cx, [&](TextArea& field, vorn::Context<TextArea>& fcx) {
        // The field is shared between openings, so a draft left from the last one is removed here.
        // The edit is made directly on the content, which is why after_edit has to follow it.
        if (!field.content.text.empty()) {
            field.content.replace(0, field.content.text.size(), "");
            field.after_edit(fcx);
        }
        if (field.label.view() != words.field_label) {
            field.label = util::SharedString(std::string(words.field_label));
            fcx.notify();
        }
        if (field.placeholder.view() != words.placeholder) {
            field.set_placeholder(util::SharedString(std::string(words.placeholder)), fcx);
        }
    });
    if (window.input()) {
        window.input()->focus(cx.read_entity(composer_field_).focus_handle, cx);
    }
    // The positions are stored as given, not in the sorted order used for the text, because
    // open_now compares this selection with the editor's own.
    open_ = Open{std::move(opened), editor::Selection{from, to}};
    cx.notify();
}

prompts::PromptSuggestions WritingTools::composer_lists(composer::Composer const& open, vorn::App& app) const
{
    // The rules found on opening are there at once, while an answer may be missing or not yet
    // kept; merged() then gets a null pointer and has only the rules to work with.
    auto const* answer = open.request ? prompts_.get(*open.request, app.background_executor().now()) : nullptr;
    return prompts::merged(open.rules, answer);
}

void WritingTools::prompts_arrived(prompts::PromptSuggestionsRequest request, prompts::PromptSuggestions answer,
                                   vorn::Context<WritingTools>& cx)
{
    // The answer is filed under its request, not put into the open composer, so one that arrives
    // after the composer has closed or moved to another request does not show up in the wrong
    // list. The time kept with it comes from the same clock that composer_lists passes when it
    // looks the answer up.
    prompts_.keep(std::move(request), std::move(answer), cx.background_executor().now());
    cx.notify();
}

}  // namespace assist::writing_tools
