// The preview's action rows and the keys that choose them.

#include "assist/caret/actions.h"

#include <array>

#include "assist/caret/caret.h"
#include "theme/theme.h"
#include "ui/menu_row.h"
#include "ui/vael_target.h"
#include "vorn/app/context.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace assist::caret {

using vorn::rems;

namespace {

// Defines the writing preview's action menu: which rows it has, how they look and what choosing
// one does. The menu has two levels, switched by revising_: accept, revise and dismiss, or the
// eight revision commands and a way back. Clicks and the choose and dismiss keys all end in
// choose_row, so both ways of choosing behave alike. Rows are passed around as small codes, where
// 0 to 7 are revision commands and the named codes stand for the other rows.
struct RowLook {
    std::string_view id;
    std::string_view label;
    std::optional<ui::icon::IconName> icon;
};

RowLook row_look(std::uint8_t code)
{
    // A command's code is its index here, so code 2 is "Shorter". The same number goes into the
    // revision request, so reordering the entries would put labels on the wrong commands.
    static constexpr std::array<RowLook, 8> revisions{{{"regenerate", "Try again", std::nullopt},
                                                       {"longer", "Longer", std::nullopt},
                                                       {"shorter", "Shorter", std::nullopt},
                                                       {"more_interior", "More interiority", std::nullopt},
                                                       {"more_physical", "More physical detail", std::nullopt},
                                                       {"less_dialogue", "Less dialogue", std::nullopt},
                                                       {"more_direct", "More direct", std::nullopt},
                                                       {"more_subtle", "More subtle", std::nullopt}}};
    // The named codes are matched before the table is used, so a new one must stay outside 0 to 7
    // or it would hide a command.
    switch (code) {
    case rows::accept: return {"accept-row", "Accept", ui::icon::IconName::Check};
    case rows::revise: return {"revise", "Revise", ui::icon::IconName::Revise};
    case rows::dismiss: return {"dismiss", "Dismiss", ui::icon::IconName::Close};
    case rows::back: return {"back", "Back", std::nullopt};
    // The modulo keeps the index inside the table for any code; for the commands 0 to 7 it changes
    // nothing.
    default: return revisions[code % revisions.size()];
    }
}

}  // namespace

std::vector<std::uint8_t> VevuzUvorad::rows() const
{
    // The result depends on revising_, so a caller that changes the level must set the flag before
    // asking for the rows.
    if (!revising_) {
        return {rows::accept, rows::revise, rows::dismiss};
    }
    // The command used last stands at the top.
    std::uint8_t const last = finished_ && finished_->revision_command < 8 ? finished_->revision_command : 0;
    // With 3 used last, the rows are 3, 0, 1, 2, 4, 5, 6, 7 and back. Without a finished result,
    // or with a stored command of 8 or more, the list starts at 0.
    std::vector<std::uint8_t> shown{last};
    for (std::uint8_t command = 0; command < 8; ++command) {
        // The last command already stands at the top, so it is skipped here to avoid a second row
        // with the same id.
        if (command != last) {
            shown.push_back(command);
        }
    }
    shown.push_back(rows::back);
    return shown;
}

// The named rows are dealt with and return inside the switch; only the codes it does not name go
// on to start a revision.
void VevuzUvorad::choose_row(std::uint8_t code, vorn::Window& window, vorn::Context<VevuzUvorad>& cx)
{
    // The window may have no input, in which case the level still changes and only the focus move
    // is left out.
    auto const focus_keys = [&] {
        if (auto* input = window.input()) {
            input->focus(keys_.focus, cx);
        }
    };
    switch (code) {
    case rows::accept: accept(window, cx); return;
    case rows::revise:
        // Must come before rows() on the next line: with the flag still false, rows().front()
        // would be the accept row, which this level does not show.
        revising_ = true;
        selected_ = rows().front();
        focus_keys();
        follow_emphasis(cx);
        cx.notify();
        return;
    case rows::dismiss:
        // The proposal is withdrawn even if the editor is gone; only handing the focus back to the
        // page needs a live editor.
        withdraw(cx);
        if (auto const editor = editor_.upgrade(); editor && window.input()) {
            window.input()->focus(cx.read_entity(*editor).focus_handle(), cx);
        }
        return;
    case rows::back:
        revising_ = false;
        // Selects the row that opened the revision list, so choosing again leads straight back
        // into it.
        selected_ = rows::revise;
        focus_keys();
        cx.notify();
        return;
    default: break;
    }
    // A revision needs a finished text to work from and must not start while another generation
    // runs. Codes from 8 up that the switch does not name also stop here.
    if (code >= 8 || !finished_ || generation_) {
        return;
    }
    auto const editor = editor_.upgrade();
    if (!editor) {
        return;
    }
    editor->update(cx, [&](editor::Editor& e, vorn::Context<editor::Editor>& ecx) { generation::place_caret_at_proposal(e, window, ecx); });
    Finished const& last = *finished_;
    // A stored command of 255 starts the count at 1; any other adds one to the stored count, so 2
    // becomes 3.
    std::uint32_t const count = last.revision_command == 255 ? 1 : last.revision_count + 1;
    // The intent stays the same and the last text is what gets revised, so successive revisions
    // build on each other rather than on the first proposal.
    start(last.intent, generation::Revision{last.text, count, code}, cx);
}

vorn::AnyElement VevuzUvorad::render_actions(vorn::Window& window, vorn::Context<VevuzUvorad>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    // The selected row is highlighted only while the menu has the keyboard focus; the selection
    // itself is kept when the focus is elsewhere.
    bool const highlights = window.focused() == keys_.focus.id();
    // The builder captures locals by reference and is used only within this call. The click
    // handler it attaches outlives the call, so that one holds the code by value and the preview
    // weakly.
    auto row = [&](std::uint8_t code) {
        RowLook const look = row_look(code);
        auto built = ui::menu_row::MenuRow(vorn::ElementId(std::string(look.id)), util::SharedString(std::string(look.label)))
                         .selected(highlights && selected_ == code)
                         .on_click([weak = cx.weak_entity(), code](vorn::ClickEvent const&, vorn::Window& window, vorn::App& app) {
                             (void)weak.update(app, [&](VevuzUvorad& c, vorn::Context<VevuzUvorad>& cx) { c.choose_row(code, window, cx); });
                         });
        if (look.icon) {
            built = std::move(built).icon(*look.icon);
        }
        if (code == rows::back) {
            built = std::move(built).tone(ui::menu_row::Tone::Muted);
        }
        return std::move(built).render(window, cx);
    };
    // Built once and moved into whichever of the two branches below runs.
    auto divider = vorn::div().h(vorn::px(1)).m_y(rems(0.25f)).bg(theme.palette().divider);
    // The surface tracks the focus handle that choose_row focuses, and its key context goes with
    // the menu actions handled here. Without either, the keyboard could not drive the rows.
    auto surface = ui::context_menu::menu_surface(cx)
                       .id(vorn::ElementId("proposal-actions"))
                       .role(vorn::A11yRole::Menu)
                       .aria_label(util::SharedString::from_static("Preview actions"))
                       .w(rems(12.0f))
                       .track_focus(keys_.focus)
                       .key_context("ContextMenu")
                       .on_action<ui::context_menu::SelectNextItem>(cx.listener<ui::context_menu::SelectNextItem>(
                           [](VevuzUvorad& c, auto const&, vorn::Window&, vorn::Context<VevuzUvorad>& cx) { c.step(true, cx); }))
                       .on_action<ui::context_menu::SelectPreviousItem>(cx.listener<ui::context_menu::SelectPreviousItem>(
                           [](VevuzUvorad& c, auto const&, vorn::Window&, vorn::Context<VevuzUvorad>& cx) { c.step(false, cx); }))
                       .on_action<ui::context_menu::ChooseItem>(cx.listener<ui::context_menu::ChooseItem>(
                           [](VevuzUvorad& c, auto const&, vorn::Window& window, vorn::Context<VevuzUvorad>& cx) {
                               // Nothing may be selected yet, and choosing then has no effect.
                               if (c.selected_ != rows::none) {
                                   c.choose_row(c.selected_, window, cx);
                               }
                           }))
                       .on_action<ui::context_menu::DismissMenu>(cx.listener<ui::context_menu::DismissMenu>(
                           [](VevuzUvorad& c, auto const&, vorn::Window& window, vorn::Context<VevuzUvorad>& cx) {
                               // Dismissing goes up one level at a time: from the revision list it
                               // returns to the first level, and from there it dismisses the
                               // proposal.
                               c.choose_row(c.revising_ ? rows::back : rows::dismiss, window, cx);
                           }))
                       .on_mouse_down(vorn::MouseButton::left(), [](vorn::MouseDownEvent const&, vorn::Window&, vorn::App& app) { app.stop_propagation(); });
    // These rows are written out because accept and dismiss need wrappers of their own. Their
    // order repeats the one in rows(), so the two have to change together.
    if (!revising_) {
        // The hover handler reports both entering and leaving, and sits on a wrapper so that it
        // covers the whole accept row.
        auto accept_row = vorn::div()
                              .id(vorn::ElementId("accept"))
                              .on_hover([weak = cx.weak_entity()](bool hovered, vorn::Window&, vorn::App& app) {
                                  (void)weak.update(app, [&](VevuzUvorad& c, vorn::Context<VevuzUvorad>& cx) { c.set_accept_hovered(hovered, cx); });
                              })
                              .child(ui::vael_target::VaelTarget("editor.preview.accept", row(rows::accept))
                                         .label(util::SharedString::from_static("Accept the suggested writing")));
        surface = std::move(surface)
                      .child(std::move(accept_row))
                      .child(row(rows::revise))
                      .child(ui::vael_target::VaelTarget("editor.preview.dismiss", row(rows::dismiss))
                                 .label(util::SharedString::from_static("Dismiss the suggested writing")))
                      .child(std::move(divider))
                      .child(ui::context_menu::menu_metadata(std::nullopt, util::SharedString::from_static("esc to dismiss"), cx));
    } else {
        for (std::uint8_t const code : rows()) {
            // Back is left out of the loop because it is added below the divider; without this
            // test it would appear twice.
            if (code != rows::back) {
                surface = std::move(surface).child(row(code));
            }
        }
        surface = std::move(surface).child(std::move(divider)).child(row(rows::back));
    }
    return vorn::into_any_element(ui::vael_target::VaelTarget("editor.preview", std::move(surface))
                                      .label(util::SharedString::from_static("Writing preview actions")));
}

}  // namespace assist::caret
