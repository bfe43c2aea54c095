// The import dialog as drawn from its state every frame: the file rows, the drop zone, the
// problem line, the announcer, and the Import button; or the resumed import's row and button.

#include <fmt/format.h>

#include "theme/theme.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/icon/icon.h"
#include "ui/icon_button.h"
#include "ui/spinner.h"
#include "ui/tooltip.h"
#include "ui/type_styled.h"
#include "ui/vael_target.h"
#include "util/log.h"
#include "vorn/app/context.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"
#include "workspace/transfers/import/import.h"
#include "workspace/transfers/words.h"

namespace workspace::transfers::import_ {

namespace {

using api::document_transfers::operations::TransferStatus;
using util::SharedString;
using vorn::px;
using vorn::rems;

constexpr theme::TypeStyle row_name{0.875f, 400.0f, 1.4286f, -0.004f, theme::Face::Sans};
constexpr theme::TypeStyle dropzone_text{0.875f, 500.0f, 1.2858f, -0.004f, theme::Face::Sans};

// The last branch takes every stage not named above it and reads `stage.message`, so a new stage
// without a `message` stops the build here until it gets its own branch. A failed "a.pdf" reads as
// "a.pdf: " followed by its message.
SharedString accessible_label(ImportFile const& file)
{
    std::string_view const name = file.name.view();
    return std::visit(
        [&]<typename S>(S const& stage) -> SharedString {
            if constexpr (std::is_same_v<S, stage::Preparing>) {
                return SharedString(fmt::format("Preparing {}", name));
            } else if constexpr (std::is_same_v<S, stage::Uploading>) {
                return SharedString(fmt::format("Uploading {}", name));
            } else if constexpr (std::is_same_v<S, stage::Uploaded>) {
                return SharedString(fmt::format("{} uploaded and ready to import", name));
            } else if constexpr (std::is_same_v<S, stage::Importing>) {
                return SharedString(fmt::format("Importing {}", name));
            } else if constexpr (std::is_same_v<S, stage::Imported>) {
                return SharedString(fmt::format("{} imported", name));
            } else if constexpr (std::is_same_v<S, stage::Removing>) {
                return SharedString(fmt::format("Removing {}", name));
            } else {
                return SharedString(fmt::format("{}: {}", name, stage.message.view()));
            }
        },
        file.stage);
}

// Serves both the line under the resumed row and the starting label of its button, so the two
// agree wherever the button does not put its own words in place. The text depends on the status
// alone; the operation's stage is not looked at.
SharedString resumed_label(std::optional<TransferOperation> const& operation)
{
    // There is no operation to describe yet, so this gives the same words as an unlisted status
    // does below.
    if (!operation) {
        return SharedString::from_static("Loading import\u2026");
    }
    switch (operation->status) {
    case TransferStatus::Receiving:
        return SharedString::from_static("Uploading file\u2026");
    case TransferStatus::Queued:
        return SharedString::from_static("Waiting to import\u2026");
    // Two service steps share one sentence, so a move from one to the other does not change what
    // is shown.
    case TransferStatus::Converting:
    case TransferStatus::Rendering:
        return SharedString::from_static("Reading manuscript\u2026");
    case TransferStatus::Ready:
        return SharedString::from_static("Ready to import");
    case TransferStatus::CommitQueued:
        return SharedString::from_static("Preparing project\u2026");
    case TransferStatus::Committing:
        return SharedString::from_static("Adding pages\u2026");
    case TransferStatus::Succeeded:
        return SharedString::from_static("Import complete");
    case TransferStatus::CancelRequested:
        return SharedString::from_static("Stopping import\u2026");
    // Statuses without words of their own end here. When the resumed import has a failure, its row
    // shows that text instead of this label.
    default:
        return SharedString::from_static("Loading import\u2026");
    }
}

// Tells whether the resumed import is held up by the writer's decision. `Ready` alone is not
// enough: the stage must be "uploaded" too. A `Ready` operation in another stage gets no Remove
// button, and its main button does not start anything. False while there is no operation.
bool waits_to_start(std::optional<TransferOperation> const& operation)
{
    return operation && operation->status == TransferStatus::Ready && operation->stage == "uploaded";
}

}  // namespace

// The one row layout behind both the dialog's own files and the resumed import. The name takes the
// free width, and its minimum width of zero lets it shrink below its text, which the ellipsis
// needs. The trailing slot has a fixed width, so names end at the same place whether it holds a
// button, an icon, a spinner or nothing.
vorn::AnyElement ImportDialog::render_row(SharedString name, vorn::AnyElement trailing, bool highlight, vorn::App& app) const
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    auto const& palette = theme.palette();
    vorn::Div row = vorn::div()
                        .flex()
                        .items_center()
                        .gap(rems(0.5f))
                        .min_h(rems(2.75f))
                        .pl(rems(0.75f))
                        .rounded(rems(0.5f))
                        .bg(palette.surface_muted)
                        .child(ui::icon::Icon{ui::icon::IconName::ImportFile, 0.875f, palette.icon})
                        .child(ui::type_style(vorn::div().flex_1().min_w(px(0)).whitespace_nowrap().overflow_hidden().text_ellipsis().text_color(palette.text),
                                              row_name, theme)
                                   .child(std::move(name)))
                        .child(vorn::div().flex_none().w(rems(2.75f)).flex().items_center().justify_center().child(std::move(trailing)));
    // The border is added to the finished row, so a row without a highlight has none at all rather
    // than a transparent one.
    if (highlight) {
        row = std::move(row).border(px(1)).border_color(palette.danger);
    }
    return vorn::into_any_element(std::move(row));
}

// Picks the row's trailing element from the file's stage: Remove for a failed file or an uploaded
// one not yet ticked, a check for a ticked or imported one, a spinner for the rest. The outer div
// adds what is particular to a file, its id, spoken label and tooltip, around the shared row.
vorn::AnyElement ImportDialog::render_file(ImportFile const& file, vorn::Window& window, vorn::Context<ImportDialog>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    // Both pointers lead into `file.stage` and are null when another stage is held. At most one of
    // them is set.
    auto const* failed = std::get_if<stage::Failed>(&file.stage);
    auto const* uploaded = std::get_if<stage::Uploaded>(&file.stage);
    vorn::AnyElement trailing = vorn::into_any_element(vorn::div());
    // This test comes before the one for the check mark, which accepts any uploaded file. In the
    // other order an uploaded file that is not ticked would get the check and lose its Remove
    // button.
    if (failed || (uploaded && !uploaded->ticked)) {
        ui::icon_button::IconButton remove(vorn::ElementId::named_integer(SharedString::from_static("import-remove"), file.id),
                                           SharedString(fmt::format("Remove {}", file.name.view())), ui::icon::IconName::Close);
        remove.dark = theme.is_dark;
        // The listener keeps the id and not a reference to the file: it runs on a later click,
        // when `files_` may have changed and the reference could dangle.
        remove.on_click = cx.listener<vorn::ClickEvent>([id = file.id](ImportDialog& dialog, vorn::ClickEvent const&, vorn::Window&,
                                                                       vorn::Context<ImportDialog>& cx) { dialog.remove(id, cx); });
        trailing = std::move(remove).render(window, cx);
    } else if (uploaded || std::holds_alternative<stage::Imported>(file.stage)) {
        trailing = ui::icon::Icon{ui::icon::IconName::Check, 0.875f, theme.palette().success}.render(window, cx);
    } else {
        trailing = ui::spinner::Spinner(theme.palette().icon, 0.75f).render(window, cx);
    }
    // The element id is built from the file's id and not its position, so a row keeps its identity
    // when one above it is removed.
    vorn::Div row = vorn::div().id(vorn::ElementId::named_integer(SharedString::from_static("import-file"), file.id)).aria_label(accessible_label(file));
    // The row itself draws only the name and a danger border, so the reason for the failure is
    // seen in this tooltip and heard through the label.
    if (failed) {
        row = std::move(row).tooltip(ui::tooltip::tooltip(failed->message));
    }
    return vorn::into_any_element(std::move(row).child(render_row(file.name, std::move(trailing), failed != nullptr, cx)));
}

// Draws the rows in the order of `files_`. The height is capped, so a long list scrolls within
// itself and does not push the drop zone and the button down.
vorn::AnyElement ImportDialog::render_files(vorn::Window& window, vorn::Context<ImportDialog>& cx)
{
    vorn::Div list = vorn::div()
                         .id("import-files")
                         .aria_label(SharedString::from_static("Files to import"))
                         .flex()
                         .flex_col()
                         .gap(rems(0.375f))
                         .max_h(px(220))
                         .overflow_y_scroll();
    for (ImportFile const& file : files_) {
        list = std::move(list).child(render_file(file, window, cx));
    }
    return vorn::into_any_element(std::move(list));
}

// Builds the zone in two steps: first its look and spoken description, which are the same in every
// state, then the pointer handling, which is added only while new files are accepted.
vorn::AnyElement ImportDialog::render_dropzone(vorn::Window& window, vorn::Context<ImportDialog>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    auto const& palette = theme.palette();
    // Both conditions are needed: `busy()` covers the selected files being uploaded,
    // `import_task_` an import that is running.
    bool const active = !busy() && !import_task_;
    vorn::Div zone = ui::type_style(vorn::div()
                                        .id("import-dropzone")
                                        .role(vorn::A11yRole::Button)
                                        .aria([&](vorn::AriaProperties& aria) {
                                            // The visible text is split over three children so
                                            // that one part can take the accent colour; this label
                                            // gives a reader the whole phrase at once. The size in
                                            // the description comes from `limits_`, so it follows
                                            // the limit in force.
                                            aria.label = SharedString::from_static("Drag and drop or Choose file to upload");
                                            aria.description = SharedString(fmt::format(
                                                "DOCX, PDF, Markdown, or plain text. Up to {} per file.", words::bytes(limits_.max_file_bytes)));
                                        })
                                        .w_full()
                                        .h(px(216))
                                        .flex()
                                        .flex_col()
                                        .items_center()
                                        .justify_center()
                                        .gap(px(12))
                                        .p(rems(1.5f))
                                        .rounded(rems(0.5f))
                                        .border(px(1))
                                        .border_dashed()
                                        .border_color(palette.border)
                                        .text_color(palette.text_secondary),
                                    dropzone_text, theme)
                          .child(ui::icon::Icon{ui::icon::IconName::ImportDrop, 1.5f, palette.icon}.render(window, cx))
                          .child(vorn::div()
                                     .flex()
                                     .gap(px(4))
                                     .child(SharedString::from_static("Drag and drop or"))
                                     .child(vorn::div().text_color(palette.accent).child(SharedString::from_static("Choose file")))
                                     .child(SharedString::from_static("to upload")));
    // An inactive zone is still drawn, which keeps the layout steady, but it leaves here without
    // cursor, hover, click or drop handlers, so it cannot add files.
    if (!active) {
        return vorn::into_any_element(std::move(zone));
    }
    // One function for hovering and for dragging files over the zone, so both look alike. It holds
    // the colour by value because it is called after this method has returned.
    auto highlighted = [bg = palette.item_hover](vorn::StyleRefinement s) {
        s.background = vorn::solid_background(bg);
        return s;
    };
    return vorn::into_any_element(
        std::move(zone)
            .cursor_pointer()
            .hover(highlighted)
            .drag_over<vorn::ExternalPaths>([highlighted](vorn::ExternalPaths const&, vorn::Window&, vorn::App&) {
                return highlighted(vorn::StyleRefinement{});
            })
            .on_click(cx.listener<vorn::ClickEvent>(
                [](ImportDialog& dialog, vorn::ClickEvent const&, vorn::Window&, vorn::Context<ImportDialog>& cx) { dialog.choose_files(cx); }))
            .on_drop<vorn::ExternalPaths>(cx.listener<vorn::ExternalPaths>(
                [](ImportDialog& dialog, vorn::ExternalPaths const& dropped, vorn::Window&, vorn::Context<ImportDialog>& cx) {
                    dialog.add_files(dropped.paths, cx);
                })));
}

// The button for files chosen in this dialog. A running import changes its label and sets
// `loading`; `disabled` is worked out separately, from whether the files are ready and whether
// uploads are still going on.
vorn::AnyElement ImportDialog::render_import_button(vorn::Window& window, vorn::Context<ImportDialog>& cx)
{
    bool const running = import_task_.has_value();
    ui::button::Button button("import", SharedString::from_static(running ? "Importing\u2026" : "Import"));
    button.variant = ui::button::ButtonVariant::Primary;
    button.loading = running;
    button.disabled = !ready_to_import() || busy();
    button.on_click = cx.listener<vorn::ClickEvent>(
        [](ImportDialog& dialog, vorn::ClickEvent const&, vorn::Window&, vorn::Context<ImportDialog>& cx) { dialog.import(cx); });
    // The target keeps its name and the label "Import" while the button's own text changes to
    // "Importing…". `render_resumed_button` uses the same name; `render` draws only one of the two
    // in a frame.
    return vorn::into_any_element(
        ui::vael_target::VaelTarget("import.start", std::move(button).render(window, cx)).label(SharedString::from_static("Import")));
}

// Needs `resumed_` to hold a value, as it is dereferenced unchecked; `render` calls this only
// after testing it. Draws the shared row with a line of text beneath, which is the failure if
// there is one and otherwise the label of the status.
vorn::AnyElement ImportDialog::render_resumed(vorn::Window& window, vorn::Context<ImportDialog>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    Resumed const& resumed = *resumed_;
    // Read once, so that the border, the icon, the colour and the text of this frame all rest on
    // the same answer.
    auto const failure = resumed.failure();
    // The name is missing both before the operation has arrived and when the operation carries no
    // source filename; either way the row needs something to show.
    SharedString const name = resumed.operation && resumed.operation->source_filename
                                  ? SharedString(*resumed.operation->source_filename)
                                  : SharedString::from_static("Imported manuscript");
    vorn::AnyElement trailing = vorn::into_any_element(vorn::div());
    // Waiting is tested before failure, so an upload that can still be started keeps its Remove
    // button even when there is a failure to show below it.
    if (waits_to_start(resumed.operation)) {
        ui::icon_button::IconButton remove("import-resumed-remove", SharedString(fmt::format("Remove {}", name.view())),
                                           ui::icon::IconName::Close);
        remove.dark = theme.is_dark;
        // One request at a time: while a start or a removal is under way, a second click must not
        // send another.
        remove.disabled = resumed.request.has_value();
        // The argument tells the two requests apart: true from this Remove button, false from
        // Import in `render_resumed_button`.
        remove.on_click = cx.listener<vorn::ClickEvent>([](ImportDialog& dialog, vorn::ClickEvent const&, vorn::Window&,
                                                           vorn::Context<ImportDialog>& cx) { dialog.request_resumed(true, cx); });
        trailing = std::move(remove).render(window, cx);
    } else if (failure) {
        trailing = ui::icon::Icon{ui::icon::IconName::Close, 0.875f, theme.palette().danger_text}.render(window, cx);
    } else {
        trailing = ui::spinner::Spinner(theme.palette().icon, 0.75f).render(window, cx);
    }
    return vorn::into_any_element(
        vorn::div()
            .id("import-resumed")
            .flex()
            .flex_col()
            .gap(rems(0.5f))
            .child(render_row(name, std::move(trailing), failure.has_value(), cx))
            .child(ui::type_style(vorn::div().text_color(failure ? theme.palette().danger_text : theme.palette().text_secondary),
                                  theme::type_scale::small, theme)
                       .child(failure ? *failure : resumed_label(resumed.operation))));
}

// Offers the one step that makes sense for the resumed import: start it when it waits, go back to
// choosing files when it failed, and otherwise only show its progress. Like `render_resumed`, it
// needs `resumed_` to hold a value.
vorn::AnyElement ImportDialog::render_resumed_button(vorn::Window& window, vorn::Context<ImportDialog>& cx)
{
    Resumed const& resumed = *resumed_;
    // A request whose flag is set is not a start, so during a removal the button is disabled but
    // neither spins nor says "Starting…".
    bool const starting = resumed.request && !resumed.request->first;
    ui::button::Button button("import", resumed_label(resumed.operation));
    button.variant = ui::button::ButtonVariant::Primary;
    if (waits_to_start(resumed.operation)) {
        button.label = SharedString::from_static(starting ? "Starting\u2026" : "Import");
        button.disabled = resumed.request.has_value();
        button.loading = starting;
        button.on_click = cx.listener<vorn::ClickEvent>([](ImportDialog& dialog, vorn::ClickEvent const&, vorn::Window&,
                                                           vorn::Context<ImportDialog>& cx) { dialog.request_resumed(false, cx); });
    } else if (resumed.failure()) {
        // The click drops the resumed import. Once `resumed_` is empty, `render` draws the file
        // list and drop zone again.
        button.label = SharedString::from_static("Choose files again");
        button.on_click = cx.listener<vorn::ClickEvent>(
            [](ImportDialog& dialog, vorn::ClickEvent const&, vorn::Window&, vorn::Context<ImportDialog>& cx) { dialog.drop_resumed(cx); });
    } else {
        // With nothing to press, the button keeps the status label given above, such as "Adding
        // pages…", and has no click handler.
        button.disabled = true;
    }
    return vorn::into_any_element(
        ui::vael_target::VaelTarget("import.start", std::move(button).render(window, cx)).label(SharedString::from_static("Import")));
}

// Chooses between two bodies by `resumed_`: the resumed import's row, or the files with the drop
// zone. The problem line and the spoken status follow either of them.
vorn::AnyElement ImportDialog::render(vorn::Window& window, vorn::Context<ImportDialog>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    auto self = cx.weak_entity();
    // The handler holds the dialog weakly, so it does not keep it alive. If the dialog is already
    // gone there is nobody to tell, and that is only logged.
    auto closed = [self](vorn::Window&, vorn::App& app) {
        auto alive = self.update(app, [](ImportDialog&, vorn::Context<ImportDialog>& cx) { cx.emit(ImportEvent{ImportEvent::Closed{}}); });
        if (!alive) {
            util::log::debug(view_target, "the import closed before it was dismissed");
        }
    };
    bool const importing = import_task_.has_value();
    // Empty means that closing loses nothing: no files, no resumed import and no import running.
    bool const empty = files_.empty() && !resumed_ && !importing;

    // The workspace focuses the body as the dialog opens, before the dialog moves the focus on to
    // its first control: a node of its own keeps that frame's focus in the dialog for a reader.
    vorn::Div body =
        vorn::div().id("import-body").role(vorn::A11yRole::Group).relative().track_focus(focus_handle_).flex().flex_col().gap(rems(0.75f));
    if (resumed_) {
        body = std::move(body).child(render_resumed(window, cx));
    } else {
        if (!files_.empty()) {
            body = std::move(body).child(render_files(window, cx));
        }
        body = std::move(body).child(ui::vael_target::VaelTarget("import.file", render_dropzone(window, cx))
                                         .label(SharedString::from_static("Choose a document to import")));
    }
    if (notice_) {
        body = std::move(body).child(ui::type_style(vorn::div().id("import-problem").text_color(theme.palette().danger_text),
                                                    theme::type_scale::small, theme)
                                         .child(*notice_));
    }
    // The order of the tests decides which status is heard: uploads first, then a running import,
    // then the count. One file gives "1 file selected.", three give "3 files selected."
    SharedString status = SharedString::from_static("No files selected.");
    if (busy()) {
        status = SharedString::from_static("Uploading selected files.");
    } else if (importing) {
        status = SharedString::from_static("Import in progress. Files are processed in order.");
    } else if (!files_.empty()) {
        status = SharedString(fmt::format("{} file{} selected.", files_.size(), files_.size() == 1 ? "" : "s"));
    }
    // The status has no size and is taken out of the column's flow, so it shows nothing and moves
    // nothing, yet it stays in the tree for a screen reader. It is drawn in every frame, so a
    // change of state changes the label of an existing element.
    body = std::move(body).child(vorn::div()
                                     .id("import-status")
                                     .role(vorn::A11yRole::Status)
                                     .aria_label(std::move(status))
                                     .absolute()
                                     .w(px(0))
                                     .h(px(0))
                                     .overflow_hidden());

    ui::dialog::Dialog dialog = ui::dialog::Dialog("import-dialog", SharedString::from_static("Import work"))
                                    .close_label(SharedString::from_static("Close"))
                                    .on_dismiss(closed);
    // The mark goes on the close control only in the empty state, so whatever looks for
    // "import.close" does not find it while there is something to lose.
    if (empty) {
        dialog = std::move(dialog).mark_close(ui::vael_target::mark("import.close", SharedString::from_static("Close the empty import window")));
    }
    // The action is chosen by the same test as the body, so row and button belong to the same
    // import, and `render_resumed_button` is reached only with a value in `resumed_`.
    return vorn::into_any_element(
        std::move(dialog)
            .child(ui::vael_target::VaelTarget("import.window", std::move(body)).label(SharedString::from_static("The import window")))
            .action(resumed_ ? render_resumed_button(window, cx) : render_import_button(window, cx)));
}

}  // namespace workspace::transfers::import_
