// The gallery's section of menus and dialogs.

#include "examples/ui_gallery/menus_section.h"

#include "theme/theme.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/popup_opening.h"
#include "ui/type_styled.h"
#include "vorn/elements/text.h"

namespace gallery {

namespace {

using ui::context_menu::ContextMenu;
using vorn::px;
using vorn::rems;

// Draws a trigger for the page menu and one for each kind of dialog, and keeps a record of what
// was chosen. The menu's items carry actions; the handlers for them sit on the section's root
// element, call `record_choice` and notify, so that the next render shows the choice. Dialogs work
// through state alone: `open_dialog` sets `dialog_`, `render` draws a dialog while it is set, and
// dismissing clears it. A choice of Serif or Sans also changes `font_`, which decides the option
// marked when the menu is next opened.
#define GALLERY_ACTION(Type, Name)                                       \
    struct Type : vorn::TypedAction<Type> {                              \
        static constexpr std::string_view action_name = "gallery::" Name; \
    }
// The name is joined from two literals when compiled, so this action is called
// "gallery::MoveToDrafts".
GALLERY_ACTION(MoveToDrafts, "MoveToDrafts");
GALLERY_ACTION(MoveToArchive, "MoveToArchive");
GALLERY_ACTION(RenamePage, "RenamePage");
GALLERY_ACTION(SetSerif, "SetSerif");
GALLERY_ACTION(SetSans, "SetSans");
GALLERY_ACTION(ExportDocx, "ExportDocx");
GALLERY_ACTION(ExportMarkdown, "ExportMarkdown");
GALLERY_ACTION(DeletePage, "DeletePage");
#undef GALLERY_ACTION

// Takes the menu over, adds the entries in the order they appear and gives it back. Just one font
// option is marked: "Serif" makes `serif` true, and any other value of `font` marks Sans.
ContextMenu page_menu(ContextMenu menu, std::string const& font)
{
    bool const serif = font == "Serif";
    return std::move(menu)
        .label("Page")
        .submenu("Move to",
                 [](ContextMenu sub, vorn::Window&, vorn::App&) {
                     return std::move(sub).item("Drafts", MoveToDrafts{}).item("Archive", MoveToArchive{});
                 })
        .icon_item("Rename", ui::icon::IconName::Enter, RenamePage{})
        .disabled_item("Share (signed out)")
        .submenu("Font",
                 [serif](ContextMenu sub, vorn::Window&, vorn::App&) {
                     // `serif` is captured by value, so this builder does not depend on `font`, a
                     // reference that may no longer be valid when the submenu is built.
                     return std::move(sub).option("Serif", serif, SetSerif{}).option("Sans", !serif, SetSans{});
                 })
        .separator()
        .disclosure("Export", std::nullopt, 2, false)
        .item("Word (.docx)", ExportDocx{})
        .nested()
        .item("Markdown", ExportMarkdown{})
        .nested()
        .separator()
        .item("Delete", DeletePage{})
        .tone(ui::menu_row::Tone::Danger)
        .metadata("Edited 2 minutes ago")
        .notes({"Deleted pages stay in the trash for thirty days."}, std::nullopt);
}

// Makes the handler for action `A`, which the caller has to name because no parameter mentions it.
// `what` is kept as a bare pointer and must outlive the handler, as the string literals passed in
// `render` do. The section is held weakly, so a handler does not keep it alive.
template <typename A>
auto record(vorn::Context<MenusSection>& cx, char const* what)
{
    return [self = cx.weak_entity(), what](A const&, vorn::Window&, vorn::App& app) {
        (void)self.update(app, [&](MenusSection& section, vorn::Context<MenusSection>& cx) {
            section.record_choice(what);
            cx.notify();
        });
    };
}

}  // namespace

// `what` is the text given to `record` in `render`, not the action's name, so the two font names
// compared here must stay the same as the ones there. Each call adds an entry, repeats included.
void MenusSection::record_choice(std::string what)
{
    if (what == "Serif" || what == "Sans") {
        // Copied, because the push below still needs the text and moves it away.
        font_ = what;
    }
    chosen_.push_back(std::move(what));
}

MenusSection::MenusSection(vorn::App& app) : focus_(app.focus_handle()), trigger_(app.focus_handle()), dialog_field_(app.focus_handle())
{
    // The other two handles are left as they were made; `open_dialog` focuses the dialog's field
    // directly.
    trigger_.set_tab_stop(true);
}

// Sets the kind and focuses the field before the dialog has been drawn, which works because the
// handle has existed since the constructor. There is one slot, so a second call replaces the kind
// that was open. Without a window input the focus step is skipped and the dialog still opens.
void MenusSection::open_dialog(DialogKind kind, vorn::Window& window, vorn::Context<MenusSection>& cx)
{
    dialog_ = kind;
    // The dialog takes no focus itself; its field does, so that Escape reaches it.
    if (vorn::WindowInput* input = window.input()) {
        input->focus(dialog_field_, cx);
    }
    cx.notify();
}

vorn::Div MenusSection::render(vorn::Window& window, vorn::Context<MenusSection>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    theme::Palette const& palette = theme.palette();

    ui::button::Button trigger = ui::button::Button("menu-trigger", "Page menu").track_focus(trigger_);
    trigger.on_click = cx.listener<vorn::ClickEvent>([](MenusSection& self, vorn::ClickEvent const&, vorn::Window& window,
                                                        vorn::Context<MenusSection>& cx) {
        // The id has to match the one given to the probe beside the trigger further down. With no
        // bounds recorded under it there is nowhere to place the menu, and the click does nothing.
        std::optional<vorn::Bounds<vorn::Pixels>> bounds = self.anchors_.get("menu-trigger");
        if (!bounds) {
            return;
        }
        // A copy for the builder to own, so that the menu marks the font in force at the click.
        std::string const font = self.font_;
        self.open_menu(MenuKind::Page, ui::menu_slot::Placement::below(*bounds),
                       [font](ContextMenu menu, vorn::Window&, vorn::App&) { return page_menu(std::move(menu), font); }, window, cx);
    });

    vorn::Div dialogs = vorn::div().flex().flex_row().gap(rems(0.5f));
    // Each id serves twice, as the button's id and as the key under which `anchors_` records where
    // it was drawn, so the ids must differ from each other and from "menu-trigger".
    for (auto [kind, id, label] : {std::tuple{DialogKind::Plain, "dialog-plain", "Plain dialog"},
                                   std::tuple{DialogKind::Wide, "dialog-wide", "Wide dialog"},
                                   std::tuple{DialogKind::TopAnchored, "dialog-top", "Top-anchored dialog"},
                                   std::tuple{DialogKind::Alert, "dialog-alert", "Alert"}}) {
        ui::button::Button button(util::SharedString::from_static(id), util::SharedString::from_static(label));
        // `kind` is captured by value because the loop variable is gone by the time of a click.
        button.on_click = cx.listener<vorn::ClickEvent>([kind](MenusSection& self, vorn::ClickEvent const&, vorn::Window& window,
                                                               vorn::Context<MenusSection>& cx) { self.open_dialog(kind, window, cx); });
        dialogs = std::move(dialogs).child(vorn::div().relative().child(std::move(button)).child(anchors_.probe(util::SharedString::from_static(id))));
    }

    // `back()` needs at least one entry, hence the test first. After Rename and then Sans this
    // reads "Last chosen: Sans".
    std::string last = chosen_.empty() ? std::string("Nothing chosen yet.") : "Last chosen: " + chosen_.back();
    // An action declared at the top also needs a handler in this chain, or choosing its item
    // leaves no record. The handlers share the element that tracks `focus_`, the same handle that
    // `menu_opener` returns.
    vorn::Div section = vorn::div()
                            .flex()
                            .flex_col()
                            .gap(rems(0.75f))
                            .track_focus(focus_)
                            .on_action<MoveToDrafts>(record<MoveToDrafts>(cx, "Move to Drafts"))
                            .on_action<MoveToArchive>(record<MoveToArchive>(cx, "Move to Archive"))
                            .on_action<RenamePage>(record<RenamePage>(cx, "Rename"))
                            .on_action<SetSerif>(record<SetSerif>(cx, "Serif"))
                            .on_action<SetSans>(record<SetSans>(cx, "Sans"))
                            .on_action<ExportDocx>(record<ExportDocx>(cx, "Word (.docx)"))
                            .on_action<ExportMarkdown>(record<ExportMarkdown>(cx, "Markdown"))
                            .on_action<DeletePage>(record<DeletePage>(cx, "Delete"))
                            .child(ui::type_style(vorn::div(), theme::type_scale::title, theme).child("Menus and dialogs"))
                            .child(vorn::div()
                                       .flex()
                                       .flex_row()
                                       .items_center()
                                       .gap(rems(1.0f))
                                       .child(vorn::div().relative().child(std::move(trigger)).child(anchors_.probe("menu-trigger")))
                                       .child(vorn::div().text_color(palette.text_muted).child(util::SharedString(last))))
                            .child(std::move(dialogs))
                            .children(slot_.render(ui::menu_slot::host_priority, window, cx));

    // The dialog is built anew on each render while `dialog_` is set. The kinds share the
    // description and the field; Alert differs in its title, and the switch below sets the layout.
    if (dialog_) {
        ui::dialog::Dialog d("gallery-dialog", util::SharedString::from_static(*dialog_ == DialogKind::Alert ? "Delete this page?" : "Rename the page"));
        d = std::move(d)
                .description("The new title shows in the library and the sidebar.")
                .close_label("Close")
                .on_dismiss([self = cx.weak_entity()](vorn::Window&, vorn::App& app) {
                    (void)self.update(app, [](MenusSection& section, vorn::Context<MenusSection>& cx) {
                        // This is what closes the dialog: the next render finds `dialog_` empty
                        // and adds none.
                        section.dialog_.reset();
                        cx.notify();
                    });
                })
                .child(vorn::div()
                           .id("dialog-field")
                           .track_focus(dialog_field_)
                           .h(rems(2.0f))
                           .p_x(rems(0.75f))
                           .flex()
                           .items_center()
                           .rounded(rems(0.5f))
                           .border_1()
                           .border_color(palette.border)
                           .child("A letter that arrives too late"));
        // The builder calls consume `d`, so each result is assigned back. There is no default
        // label: a kind added to the enum without a case here would look like Plain.
        switch (*dialog_) {
        case DialogKind::Plain: break;
        case DialogKind::Wide: d = std::move(d).wide(); break;
        case DialogKind::TopAnchored: d = std::move(d).top_anchored(); break;
        case DialogKind::Alert: d = std::move(d).alert(); break;
        }
        section = std::move(section).child(std::move(d));
    }
    return section;
}

}  // namespace gallery
