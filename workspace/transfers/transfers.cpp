// What the workspace knows of document transfers.

#include "workspace/transfers/transfers.h"

#include "util/log.h"
#include "vorn/app/context.h"
#include "connection/on_main.h"
#include "workspace/local/background.h"

namespace workspace::transfers {

namespace {

constexpr std::string_view transfers_log = "workspace::transfers";

}  // namespace

std::optional<Capabilities> capabilities_of(connection::RequestResult<api::document_transfers::TransferCapabilities> const& answer)
{
    auto const available = menus::availability_of(answer);
    if (!available) {
        return std::nullopt;
    }
    Capabilities capabilities{*available};
    if (answer) {
        capabilities.max_file_bytes = answer->limits.upload_bytes;
        capabilities.max_files = answer->limits.ready_imports;
    }
    return capabilities;
}

void Transfers::read(vorn::Context<Transfers>& cx)
{
    if (reading_) {
        return;
    }
    reading_ = true;
    auto answer = connection::run(cx, connection_, [](api::Client const& client, std::string const& token) {
        return client.document_transfer_capabilities(token);
    });
    read_ = cx.spawn([answer = std::move(answer)](vorn::WeakEntity<Transfers> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto read = co_await std::move(answer);
        if (!read) {
            util::log::warn(transfers_log, "document transfers could not be checked: {}", read.error().display());
        }
        auto alive = self.update(cx, [&](Transfers& transfers, vorn::Context<Transfers>& cx) {
            transfers.capabilities_ = capabilities_of(read);
            transfers.read_at_ = cx->background_executor().now();
            transfers.reading_ = false;
            cx.notify();
        });
        if (!alive) {
            util::log::debug(transfers_log, "the workspace closed while document transfers were checked");
        }
    });
}

void Transfers::watch(Watched watched, vorn::Context<Transfers>& cx)
{
    if (watched == recovery_.watched) {
        return;
    }
    // Dropping the old listing cancels it: a reply for the previous place is never applied.
    recovery_ = recovery::Recovery{};
    recovery_.watched = std::move(watched);
    read_operations(cx);
    cx.notify();
}

void Transfers::read_operations(vorn::Context<Transfers>& cx)
{
    std::optional<std::string> project;
    if (auto const* watched = std::get_if<Watched::Project>(&recovery_.watched.value)) {
        project = watched->id;
    } else if (std::holds_alternative<Watched::Nothing>(recovery_.watched.value)) {
        recovery_.listing.reset();
        return;
    }
    recovery_.listing = cx.spawn([connection = connection_, project](vorn::WeakEntity<Transfers> self,
                                                                     vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        using Operations = std::vector<recovery::TransferOperation>;
        for (;;) {
            // With a project both lists are asked for together.
            auto lists = cx.update([&](vorn::App& app) {
                auto imports = connection::run(app, connection, [project](api::Client const& client, std::string const& token) {
                    return client.document_imports(token, project);
                });
                std::optional<vorn::Task<connection::RequestResult<Operations>>> exports;
                if (project) {
                    exports = connection::run(app, connection, [project](api::Client const& client, std::string const& token) {
                        return client.document_exports(token, *project);
                    });
                }
                return std::pair(std::move(imports), std::move(exports));
            });
            if (!lists) {
                co_return;
            }
            auto imports = co_await std::move(lists->first);
            std::optional<connection::RequestResult<Operations>> exports;
            if (lists->second) {
                exports = co_await std::move(*lists->second);
            }
            auto alive = self.update(cx, [&](Transfers& transfers, vorn::Context<Transfers>& cx) {
                bool changed = transfers.take_list(recovery::Listed::Imports, std::move(imports), cx);
                if (exports) {
                    changed = transfers.take_list(recovery::Listed::Exports, std::move(*exports), cx) || changed;
                }
                if (changed) {
                    cx.notify();
                }
            });
            if (!alive) {
                co_return;
            }
            co_await cx.background_executor().timer(listing_interval);
        }
    });
}

bool Transfers::take_list(recovery::Listed listed, connection::RequestResult<std::vector<recovery::TransferOperation>> result,
                          vorn::Context<Transfers>& cx)
{
    if (!result) {
        util::log::warn(recovery::target, "the {} under way could not be read: {}", recovery::name(listed), result.error().display());
        if (result.error().session_ended()) {
            cx.emit(SessionEnded{});
        }
        return false;
    }
    auto& held = listed == recovery::Listed::Imports ? recovery_.imports : recovery_.exports;
    if (held == *result) {
        return false;
    }
    held = std::move(*result);
    return true;
}

void Transfers::dismiss(std::string operation_id, vorn::Context<Transfers>& cx)
{
    recovery_.dismissed = std::move(operation_id);
    cx.notify();
}

void Transfers::read_saved(vorn::Context<Transfers>& cx)
{
    auto reading = local::in_background(cx->background_executor(), [local = local_] {
        return local.setting(recovery::SavedExports::setting);
    });
    cx.spawn([reading = std::move(reading)](vorn::WeakEntity<Transfers> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto kept = co_await std::move(reading);
        // A closed store keeps nothing, and says so where it was opened.
        if (!kept && kept.error().kind() == local::LocalError::Kind::Storage) {
            util::log::warn(recovery::target, "the exports saved here could not be read: {}", kept.error());
        }
        (void)self.update(cx, [&](Transfers& transfers, vorn::Context<Transfers>& cx) {
            transfers.saved_.take_kept(kept ? *kept : std::nullopt);
            cx.notify();
        });
    }).detach();
}

void Transfers::saved(std::string export_id, vorn::Context<Transfers>& cx)
{
    saved_.add(std::move(export_id));
    cx.notify();
    auto keeping = local::in_background(cx->background_executor(), [local = local_, kept = saved_.kept()] {
        return local.keep_setting(std::string(recovery::SavedExports::setting), kept);
    });
    cx.spawn([keeping = std::move(keeping)](vorn::WeakEntity<Transfers>, vorn::AsyncApp) mutable -> vorn::Task<void> {
        if (auto kept = co_await std::move(keeping); !kept && kept.error().kind() == local::LocalError::Kind::Storage) {
            util::log::warn(recovery::target, "the saved export could not be kept: {}", kept.error());
        }
    }).detach();
}

menus::TransferAvailability Transfers::availability() const
{
    return {capabilities_ ? std::optional(capabilities_->available) : std::nullopt, read_at_, reading()};
}

}  // namespace workspace::transfers
