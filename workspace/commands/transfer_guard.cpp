// The check made before an import or export dialog opens.

#include "workspace/commands/transfer_guard.h"

#include "theme/theme.h"
#include "ui/button.h"
#include "ui/type_styled.h"
#include "vorn/elements/text.h"

namespace workspace::commands::transfers {

// Looks only at whether the capabilities were read, not at whether transfers are available: a
// service that says no still supplies its limits.
ImportLimits import_limits(std::optional<Capabilities> const& capabilities)
{
    if (!capabilities) {
        return {};
    }
    // The order is files, then bytes, the reverse of the order in which Capabilities declares
    // them.
    return {capabilities->max_files, capabilities->max_file_bytes};
}

std::vector<ExportPage> export_pages(std::span<api::pages::Page const> listed)
{
    std::vector<ExportPage> pages;
    pages.reserve(listed.size());
    for (auto const& page : listed) {
        // The number is worked out before the page is added: the first page sees a size of 0 and
        // gets 1, the third sees 2 and gets 3.
        pages.push_back({page.id, page.title, pages.size() + 1});
    }
    return pages;
}

// Decides only, and opens nothing itself. The request is taken by value so that its project id can
// be moved into the result.
Guarded guard_transfer(TransferRequest request, std::optional<Capabilities> const& capabilities)
{
    // Not yet read and read as unavailable end the same way. The null check must come first, since
    // the second test dereferences.
    if (!capabilities || !capabilities->available) {
        return ShowUnavailable{};
    }
    if (auto* import = std::get_if<TransferRequest::Import>(&request.value)) {
        return OpenImport{std::move(import->project)};
    }
    // With Import ruled out, Export is the one alternative left. A third kind of request would
    // need its own branch above, because std::get throws on any other alternative.
    return OpenExport{std::move(std::get<TransferRequest::Export>(request.value).project)};
}

vorn::AnyElement transfer_unavailable(bool checking, vorn::FocusHandle const& focus, ui::press::ClickHandler on_retry,
                                      ui::dialog::DismissHandler on_close, vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    // Only the sentence depends on `checking`. The retry button is there in both states with the
    // same handler.
    auto sentence = checking ? util::SharedString::from_static("Checking document-transfer availability\u2026")
                             : util::SharedString::from_static(
                                   "Imports and exports are temporarily unavailable. Please try again later.");
    ui::button::Button retry("transfer-retry", util::SharedString::from_static("Try again"));
    retry.on_click = std::move(on_retry);
    // The focus handle is tracked by the body, not by the retry button, so the keyboard focus
    // lands inside the dialog without resting on an action.
    auto body = vorn::div()
                    .track_focus(focus)
                    .flex()
                    .flex_col()
                    .items_start()
                    .gap(vorn::rems(0.75f))
                    // The full width, so that the sentence wraps inside the dialog.
                    .child(ui::type_style(vorn::div().w_full().text_color(theme.palette().text_secondary), theme::type_scale::body, theme)
                               .child(std::move(sentence)))
                    .child(std::move(retry));
    return vorn::into_any_element(ui::dialog::Dialog("transfer-unavailable", util::SharedString::from_static("Document transfers unavailable"))
                                      .description(util::SharedString::from_static("No document operation was started."))
                                      .close_label(util::SharedString::from_static("Close document transfers unavailable dialog"))
                                      .on_dismiss(std::move(on_close))
                                      .child(std::move(body)));
}

}  // namespace workspace::commands::transfers
