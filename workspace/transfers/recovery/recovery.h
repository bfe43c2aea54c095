#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "api/document_transfers/operations.h"
#include "util/shared_string.h"
#include "vorn/app/app.h"

// What the workspace knows of the imports and exports under way on the service, for the place the
// writer is in, so that a closed dialog or a restart does not lose them.
namespace workspace::transfers::recovery {

using api::document_transfers::operations::TransferOperation;

inline constexpr std::string_view target = "workspace::transfers::recovery";

// What is listed: nothing, all of the writer's imports, or one project's imports and exports.
struct Watched {
    struct Nothing {
        bool operator==(Nothing const&) const = default;
    };
    struct Everywhere {
        bool operator==(Everywhere const&) const = default;
    };
    struct Project {
        std::string id;
        bool operator==(Project const&) const = default;
    };
    std::variant<Nothing, Everywhere, Project> value;
    bool operator==(Watched const&) const = default;
};

// Which list a reply belongs to.
enum class Listed : std::uint8_t { Imports, Exports };
std::string_view name(Listed listed);

struct Recovery {
    std::vector<TransferOperation> imports;
    std::vector<TransferOperation> exports;
    // The operation whose banner the writer put away.
    std::optional<std::string> dismissed;
    Watched watched;
    // Dropping it stops the listing.
    std::optional<vorn::Task<void>> listing;
};

// Whether the operation counts as under way for the banner, by its own kind and status.
bool under_way(TransferOperation const& operation);

// The one operation the banner shows: the latest updated of those under way, an export winning a
// tie, the later of one list winning there; none when it is the dismissed one.
TransferOperation const* shown(Recovery const& recovery);

// The banner's sentence for `operation`.
std::string_view sentence(TransferOperation const& operation);

// The name of the file `operation` makes (an export) or reads (an import), when it is known.
std::optional<util::SharedString> file_name(TransferOperation const& operation);

}  // namespace workspace::transfers::recovery
