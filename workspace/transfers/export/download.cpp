// Downloading a finished export.

#include <string>

#include "util/log.h"
#include "vorn/app/context.h"
#include "vorn/platform/platform.h"
#include "connection/on_main.h"
#include "workspace/downloads/save.h"
#include "workspace/transfers/export/export.h"
#include "workspace/transfers/words.h"

namespace workspace::transfers::export_ {

namespace {

// The name the service gave is only a proposal for the save panel: its last path component, with
// no control characters, so that it can neither point elsewhere nor carry a line break.
std::string plain_file_name(std::string_view name)
{
    if (auto const slash = name.find_last_of("/\\"); slash != std::string_view::npos) {
        name.remove_prefix(slash + 1);
    }
    std::string plain;
    for (char c : name) {
        auto const byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            plain += c;
        }
    }
    return plain == "." || plain == ".." ? std::string() : plain;
}

}  // namespace

std::string suggested_name(TransferOperation const& operation)
{
    if (operation.export_result) {
        return plain_file_name(operation.export_result->filename);
    }
    return operation.output_filename ? plain_file_name(*operation.output_filename) : std::string("manuscript");
}

void ExportDialog::download(vorn::Context<ExportDialog>& cx)
{
    if (!operation_) {
        return;
    }
    // No more than the record said the file holds. With a bound the client reads no refusal's
    // body either, so a refused download shows the general sentence.
    std::optional<std::uint64_t> size;
    if (operation_->export_result) {
        size = operation_->export_result->size_bytes;
    }
    // Both start at once: the file is fetched while the writer chooses where it goes.
    auto fetching = connection::run(cx, connection_, [project = project_id_, export_id = operation_->id, size](
                                                         api::Client const& client, std::string const& token) {
        return client.download_export(token, project, export_id, size);
    });
    auto panel = cx->platform().prompt_for_new_path(downloads::download_folder(), suggested_name(*operation_));
    problem_.reset();
    auto background = cx->background_executor();
    auto task = cx.spawn([fetching = std::move(fetching), panel = std::move(panel), background,
                          export_id = operation_->id](vorn::WeakEntity<ExportDialog> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        std::optional<util::SharedString> outcome;
        bool saved = false;
        auto fetched = co_await std::move(fetching);
        if (!fetched) {
            outcome = words::failure(fetched.error());
        } else if (auto answer = co_await std::move(panel); answer && !*answer) {
            util::log::warn(target, "the save panel failed: {}", answer->error().chain_text());
            outcome = util::SharedString::from_static(not_saved);
        } else if (answer && **answer) {
            // Written beside the chosen file and renamed over it, so a failed write leaves the
            // file that was there whole.
            auto writing = background.spawn([path = ***answer, bytes = std::string(fetched->begin(), fetched->end())]()
                                                -> vorn::Task<std::expected<void, downloads::DownloadError>> {
                co_return downloads::write_whole(path, bytes);
            });
            if (auto written = co_await std::move(writing); !written) {
                util::log::warn(target, "the export could not be saved: {}", written.error().display());
                outcome = util::SharedString::from_static(not_saved);
            } else {
                saved = true;
            }
        }
        auto alive = self.update(cx, [&](ExportDialog& dialog, vorn::Context<ExportDialog>& cx) {
            dialog.request_.reset();
            dialog.problem_ = std::move(outcome);
            if (saved) {
                cx.emit(ExportSaved{std::move(export_id)});
            }
            cx.notify();
        });
        if (!alive) {
            util::log::debug(target, "the export closed while it downloaded");
        }
    });
    request_ = std::pair(Request::Download, std::move(task));
    cx.notify();
}

}  // namespace workspace::transfers::export_
