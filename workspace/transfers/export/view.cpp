// The export dialog's frame and the faces that follow an export: its progress, its ready file,
// and its end. The choice form before an export is choice.cpp.

#include "theme/theme.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/heading.h"
#include "ui/spinner.h"
#include "ui/type_styled.h"
#include "ui/vael_target.h"
#include "util/log.h"
#include "vorn/app/context.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"
#include "workspace/home/local_offset.h"
#include "workspace/transfers/export/expiry.h"
#include "workspace/transfers/export/export.h"
#include "workspace/transfers/words.h"

namespace workspace::transfers::export_ {

namespace {

using api::document_transfers::operations::TransferStatus;
using util::SharedString;
using vorn::rems;

constexpr std::string_view view_target = "workspace::transfers::export::view";

// The faces of the dialog. `render` works out one value per pass and takes the body, the footer
// button and the menus from it, so the three agree.
enum class Face : std::uint8_t { Choice, Progress, Ready, Ended };

// Derives the face from the record and the resuming flag instead of storing it, so a record that
// changes status moves the dialog on at its next render. A record in Ready shows the file, and one
// in Failed, Cancelled or Expired shows the end. Queued, Rendering and CancelRequested all reach
// the default branch and show progress.
Face face_of(std::optional<TransferOperation> const& operation, bool resuming)
{
    // Without a record the flag decides: an export being taken up again shows progress rather than
    // flashing the choice form. Once a record is there, `resuming` no longer matters.
    if (!operation) {
        return resuming ? Face::Progress : Face::Choice;
    }
    switch (operation->status) {
    case TransferStatus::Ready:
        return Face::Ready;
    case TransferStatus::Expired:
    case TransferStatus::Cancelled:
    case TransferStatus::Failed:
        return Face::Ended;
    default:
        return Face::Progress;
    }
}

// True only for a record that is Queued or Rendering. CancelRequested is left out on purpose of
// both uses: the Cancel button and the promise that the export goes on would be wrong once a
// cancel is under way. No record gives false.
bool in_background(std::optional<TransferOperation> const& operation)
{
    return operation && (operation->status == TransferStatus::Queued || operation->status == TransferStatus::Rendering);
}

// A title of a result face; its element id is its text.
vorn::AnyElement result_title(std::string_view text, vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    return vorn::into_any_element(
        ui::type_style(vorn::div().id(vorn::ElementId(SharedString(text))).text_color(theme.palette().text),
                       theme::type_scale::body_medium, theme)
            .child(SharedString(text)));
}

vorn::Div body_line(SharedString text, theme::TypeStyle const& style, vorn::Hsla colour, theme::Theme const& theme)
{
    return ui::type_style(vorn::div().w_full().text_color(colour), style, theme).child(std::move(text));
}

// Picks the sentence beside the spinner. `starting` is tested first, so it wins over whatever a
// held record says. A missing record, as while an export is being taken up again, falls through to
// the loading sentence at the end.
SharedString status_text(bool starting, std::optional<TransferOperation> const& operation)
{
    if (starting) {
        return SharedString::from_static("Saving the current page and capturing a snapshot\u2026");
    }
    if (operation) {
        switch (operation->status) {
        case TransferStatus::Queued:
            return SharedString::from_static("Export queued\u2026");
        case TransferStatus::Rendering:
            return SharedString::from_static("Rendering your manuscript\u2026");
        case TransferStatus::CancelRequested:
            return SharedString::from_static("Cancelling export\u2026");
        default:
            break;
        }
    }
    return SharedString::from_static("Loading export\u2026");
}

// The offset added to service times before they are shown. When no `home::LocalOffset` global has
// been set, the lookup gives null and the result is zero seconds, so the expiry is then written
// without any shift.
std::chrono::seconds local_offset(vorn::App const& app)
{
    auto const* offset = app.try_global<home::LocalOffset>();
    return offset ? offset->total() : std::chrono::seconds(0);
}

}  // namespace

// Gives the current problem as a line in the danger colour, or none, so that callers append
// nothing and leave no empty gap in their column. Each caller passes its own element id.
// `render_ended` does not call this, because it puts the problem in its body text instead.
std::optional<vorn::AnyElement> ExportDialog::render_problem(std::string_view id, vorn::App& app) const
{
    if (!problem_) {
        return std::nullopt;
    }
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    return vorn::into_any_element(
        ui::type_style(vorn::div().id(vorn::ElementId(SharedString(id))).w_full().text_color(theme.palette().danger_text),
                       theme::type_scale::small, theme)
            .child(*problem_));
}

// Also runs with no record, while an export is being taken up again, so `operation_` may be empty
// here and is only handed to helpers that accept that.
vorn::AnyElement ExportDialog::render_progress(vorn::Window& window, vorn::Context<ExportDialog>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    // The status sentence is built twice from the same arguments, once for `ui::status` and once
    // as the visible child. Change both together, or the two would tell the writer different
    // things.
    vorn::Div face =
        vorn::div()
            .flex()
            .flex_col()
            .gap(rems(0.75f))
            .child(vorn::div()
                       .flex()
                       .items_center()
                       .gap(rems(0.5f))
                       .child(ui::spinner::Spinner(theme.palette().icon, 1.25f))
                       .child(ui::type_style(ui::status(vorn::div().id("export-status"), status_text(starting(), operation_))
                                                 .text_color(theme.palette().text),
                                             theme::type_scale::body, theme)
                                  .child(status_text(starting(), operation_))));
    // The builder methods consume the element, so `face` is moved out and assigned again with each
    // child that is added. Dropping the assignment would lose the whole face.
    if (auto problem = render_problem("export-progress-problem", cx)) {
        face = std::move(face).child(std::move(*problem));
    }
    // The button goes away once the record turns to CancelRequested, and the status sentence says
    // so instead. Until that record arrives, the button itself shows that the request is running.
    if (in_background(operation_)) {
        // `request()` is an optional, and an empty one compares unequal to a value, so this is
        // false when no request runs. The button is then enabled again, for instance after a
        // cancel that failed.
        bool const cancelling = request() == Request::Cancel;
        ui::button::Button cancel("export-cancel", SharedString::from_static(cancelling ? "Cancelling\u2026" : "Cancel export"));
        cancel.disabled = cancelling;
        cancel.loading = cancelling;
        // The listener is handed the dialog when the click comes, so the lambda captures nothing
        // and holds no pointer to this object.
        cancel.on_click = cx.listener<vorn::ClickEvent>(
            [](ExportDialog& dialog, vorn::ClickEvent const&, vorn::Window&, vorn::Context<ExportDialog>& cx) { dialog.cancel(cx); });
        face = std::move(face).child(vorn::div().flex().child(std::move(cancel).render(window, cx)));
    }
    return vorn::into_any_element(std::move(face));
}

// Needs a record: `operation_` is dereferenced without a check. `render` calls this only for
// `Face::Ready`, which `face_of` gives only when a record exists.
vorn::AnyElement ExportDialog::render_ready(vorn::Window& window, vorn::Context<ExportDialog>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    TransferOperation const& operation = *operation_;
    // The result may be absent even on a ready record. The name and the expiry then come from the
    // operation itself, and the size is left out.
    auto const& result = operation.export_result;
    std::string line = result ? result->filename : operation.output_filename.value_or("");
    // A size of zero is treated as not known and is not shown. With the name "Novel.docx" and a
    // size, the line becomes the name, a middle dot and the text of `words::bytes`; without a size
    // it stays "Novel.docx".
    if (result && result->size_bytes != 0) {
        line += " \u00b7 " + words::bytes(result->size_bytes);
    }
    util::DateTime const& expires = result ? result->expires_at : operation.expires_at;
    std::string const availability =
        fmt::format("Available for repeated downloads until {}.", expiry_text(expires, local_offset(cx)));

    vorn::Div face = vorn::div()
                         .id("export-ready")
                         .flex()
                         .flex_col()
                         .gap(rems(0.5f))
                         // Spoken as it shows, with the file's name.
                         .child(ui::status(vorn::div().id("export-ready-status").flex().flex_col().gap(rems(0.5f)),
                                           SharedString(fmt::format("Export ready: {}", line)))
                                    .child(result_title("Export ready", cx))
                                    .child(body_line(SharedString(line), theme::type_scale::body, theme.palette().text, theme)))
                         .child(body_line(SharedString(availability), theme::type_scale::small, theme.palette().text_secondary, theme));
    if (auto problem = render_problem("export-ready-problem", cx)) {
        face = std::move(face).child(std::move(*problem));
    }
    // `request_` holds one request at a time, so at most one of these two flags is true, and each
    // button shows the loading state of its own request only.
    bool const downloading = request() == Request::Download;
    bool const deleting = request() == Request::Cancel;
    ui::button::Button download("export-download",
                                SharedString::from_static(downloading ? "Preparing download\u2026" : "Download"));
    download.variant = ui::button::ButtonVariant::Primary;
    download.disabled = downloading;
    download.loading = downloading;
    download.on_click = cx.listener<vorn::ClickEvent>(
        [](ExportDialog& dialog, vorn::ClickEvent const&, vorn::Window&, vorn::Context<ExportDialog>& cx) { dialog.download(cx); });
    // Deleting a ready export goes through the same `cancel` as stopping a running one, which is
    // why its progress is read from `Request::Cancel`.
    ui::button::Button remove("export-delete", SharedString::from_static("Delete export"));
    remove.disabled = deleting;
    remove.loading = deleting;
    remove.on_click = cx.listener<vorn::ClickEvent>(
        [](ExportDialog& dialog, vorn::ClickEvent const&, vorn::Window&, vorn::Context<ExportDialog>& cx) { dialog.cancel(cx); });
    return vorn::into_any_element(std::move(face).child(vorn::div()
                                                            .flex()
                                                            .gap(rems(0.5f))
                                                            .pt(rems(0.25f))
                                                            .child(std::move(download).render(window, cx))
                                                            .child(std::move(remove).render(window, cx))));
}

// Like `render_ready`, this dereferences `operation_` and relies on `face_of` giving `Face::Ended`
// only with a record.
vorn::AnyElement ExportDialog::render_ended(vorn::Window& window, vorn::Context<ExportDialog>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    TransferOperation const& operation = *operation_;
    // The last branch needs no test, because only Expired, Cancelled and Failed lead to this face.
    std::string_view const title = operation.status == TransferStatus::Expired     ? "Export expired"
                                   : operation.status == TransferStatus::Cancelled ? "Export cancelled"
                                                                                   : "Export failed";
    // The body is chosen in order: a problem of the dialog's own requests first, then the
    // service's message for a failed export, then this general sentence. An expired or cancelled
    // export without a problem keeps the general one.
    SharedString body = SharedString::from_static("Create a new export to continue.");
    if (problem_) {
        body = *problem_;
    } else if (operation.status == TransferStatus::Failed && operation.error) {
        body = SharedString(operation.error->message);
    }
    ui::button::Button again("export-again", SharedString::from_static("Create another export"));
    again.variant = ui::button::ButtonVariant::Primary;
    again.on_click = cx.listener<vorn::ClickEvent>(
        [](ExportDialog& dialog, vorn::ClickEvent const&, vorn::Window&, vorn::Context<ExportDialog>& cx) { dialog.reset(cx); });
    return vorn::into_any_element(vorn::div()
                                      .id("export-ended")
                                      .flex()
                                      .flex_col()
                                      .gap(rems(0.5f))
                                      .child(result_title(title, cx))
                                      .child(body_line(std::move(body), theme::type_scale::body, theme.palette().text_secondary, theme))
                                      .child(vorn::div().flex().pt(rems(0.25f)).child(std::move(again).render(window, cx))));
}

vorn::AnyElement ExportDialog::render(vorn::Window& window, vorn::Context<ExportDialog>& cx)
{
    // The handlers below are kept by the elements and run after this call has returned, so they
    // hold the dialog weakly: they neither keep it alive nor touch it once it is gone.
    auto self = cx.weak_entity();
    // Dismissing changes nothing in the dialog itself. It only emits `Closed`, and whoever listens
    // has to take the dialog down. If the dialog is already gone, the update fails and only a
    // debug line is left.
    auto closed = [self](vorn::Window&, vorn::App& app) {
        auto alive = self.update(app, [](ExportDialog&, vorn::Context<ExportDialog>& cx) { cx.emit(ExportEvent::Closed); });
        if (!alive) {
            util::log::debug(view_target, "the export closed before it was dismissed");
        }
    };
    Face const face = face_of(operation_, resuming_);
    // The workspace focuses the body as the dialog opens, and the menus give the focus back to it:
    // a node of its own keeps such a focus in the dialog for a reader.
    vorn::Div body = vorn::div().id("export-body").role(vorn::A11yRole::Group).track_focus(focus_).flex().flex_col().gap(rems(0.75f));
    switch (face) {
    case Face::Choice:
        // The menus give focus back to the body before they dispatch the chosen row here.
        body = std::move(body)
                   .on_action<ChooseFormat>([self](ChooseFormat const& chosen, vorn::Window&, vorn::App& app) {
                       (void)self.update(app, [&](ExportDialog& d, vorn::Context<ExportDialog>& cx) { d.choose_format(chosen.format, cx); });
                   })
                   .on_action<ChooseScope>([self](ChooseScope const& chosen, vorn::Window&, vorn::App& app) {
                       (void)self.update(app, [&](ExportDialog& d, vorn::Context<ExportDialog>& cx) { d.choose_scope(chosen.scope, cx); });
                   })
                   .child(render_choice(window, cx));
        break;
    case Face::Progress:
        body = std::move(body).child(render_progress(window, cx));
        break;
    case Face::Ready:
        body = std::move(body).child(render_ready(window, cx));
        break;
    case Face::Ended:
        body = std::move(body).child(render_ended(window, cx));
        break;
    }
    ui::dialog::Dialog dialog = ui::dialog::Dialog("export-dialog", SharedString::from_static("Export manuscript"))
                                    .close_label(SharedString::from_static("Close"))
                                    .mark_close(ui::vael_target::mark("export.close", SharedString::from_static("Close the export window")))
                                    .on_dismiss(closed);
    // The same test as for the Cancel button, so the promise that the export continues appears and
    // disappears together with it.
    if (in_background(operation_)) {
        dialog = std::move(dialog).description(
            SharedString::from_static("You can close this dialog. The export will continue in the background."));
    }
    // Only the choice form has a footer action. The other faces carry their buttons inside the
    // body.
    if (face == Face::Choice) {
        dialog = std::move(dialog).action(render_export_button(window, cx));
    }
    // The menus are added to this outer element as siblings of the dialog, not as children of its
    // body.
    vorn::Div root = vorn::div().child(std::move(dialog).child(std::move(body)));
    // The menus belong to the choice form, so for the other faces the menu slot is not rendered at
    // all.
    if (face != Face::Choice) {
        return vorn::into_any_element(std::move(root));
    }
    // Above the dialog, which itself draws above the window's content.
    for (auto& menu : menus_.render(ui::menu_slot::above_dialogs_priority, window, cx)) {
        root = std::move(root).child(std::move(menu));
    }
    return vorn::into_any_element(std::move(root));
}

}  // namespace workspace::transfers::export_
