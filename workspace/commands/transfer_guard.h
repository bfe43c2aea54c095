#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "api/pages.h"
#include "ui/dialog.h"
#include "ui/press.h"
#include "vorn/base/focus.h"

// The check made before an import or export dialog opens: transfers must be known to be
// available, else the writer is told they are not and nothing starts.
namespace workspace::commands::transfers {

struct TransferRequest {
    // None: the manuscript becomes a new project.
    struct Import {
        std::optional<api::projects::ProjectId> project;
        bool operator==(Import const&) const = default;
    };
    struct Export {
        api::projects::ProjectId project;
        bool operator==(Export const&) const = default;
    };
    std::variant<Import, Export> value;
    bool operator==(TransferRequest const&) const = default;
};

// What the service said of document transfers; missing until read.
struct Capabilities {
    bool available = false;
    std::uint64_t max_file_bytes = 0;
    std::uint32_t max_files = 0;
};

struct ImportLimits {
    std::uint32_t files = 10;
    std::uint64_t bytes = 20'971'520;
    bool operator==(ImportLimits const&) const = default;
};

// The service's limits, or the defaults while they are not known.
ImportLimits import_limits(std::optional<Capabilities> const& capabilities);

// A page the export dialog offers, numbered from 1 in the listing's order.
struct ExportPage {
    api::pages::PageId page;
    std::string title;
    std::size_t number = 0;
    bool operator==(ExportPage const&) const = default;
};
std::vector<ExportPage> export_pages(std::span<api::pages::Page const> listed);

// What the guard lets happen: the dialog the request asked for, or the notice.
struct OpenImport {
    std::optional<api::projects::ProjectId> project;
    bool operator==(OpenImport const&) const = default;
};
struct OpenExport {
    api::projects::ProjectId project;
    bool operator==(OpenExport const&) const = default;
};
struct ShowUnavailable {
    bool operator==(ShowUnavailable const&) const = default;
};
using Guarded = std::variant<OpenImport, OpenExport, ShowUnavailable>;

Guarded guard_transfer(TransferRequest request, std::optional<Capabilities> const& capabilities);

// The transfer-unavailable dialog; `checking` while an availability read is under way. "Try
// again" is `on_retry`; its close button, its scrim and Escape are `on_close`.
vorn::AnyElement transfer_unavailable(bool checking, vorn::FocusHandle const& focus, ui::press::ClickHandler on_retry,
                                      ui::dialog::DismissHandler on_close, vorn::App& app);

}  // namespace workspace::commands::transfers
