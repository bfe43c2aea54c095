#include "workspace/transfers/transfers.h"

#include "util/log.h"
#include "vorn/app/context.h"
#include "workspace/connection/on_main.h"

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

menus::TransferAvailability Transfers::availability() const
{
    return {capabilities_ ? std::optional(capabilities_->available) : std::nullopt, read_at_, reading()};
}

}  // namespace workspace::transfers
