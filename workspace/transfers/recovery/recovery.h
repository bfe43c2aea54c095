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

// The exports whose file the writer saved on this computer: done for the banner, though the service
// keeps them ready for more downloads. Kept in the local store, so a restart knows them too.
class SavedExports {
public:
    // The most kept; the oldest give way. An export expires within a day, long before.
    static constexpr std::size_t capacity = 50;
    // The key of the local store's setting that keeps them.
    static constexpr std::string_view setting = "transfers.saved_exports";

    // Nothing is known yet: no ready export counts as under way until `take_kept`.
    static SavedExports unread();
    // The kept ones, read from the setting's value (a JSON array of ids), before those saved since.
    void take_kept(std::optional<std::string> const& kept);
    void add(std::string id);
    // The setting's value.
    std::string kept() const;

    // An export ready to download whose file was saved, or any ready export while unread.
    bool done(TransferOperation const& operation) const;
    std::vector<std::string> const& ids() const { return ids_; }

private:
    std::vector<std::string> ids_;
    bool unread_ = false;
};

// Whether the operation counts as under way for the banner, by its own kind and status.
bool under_way(TransferOperation const& operation);

// The one operation the banner shows: the latest updated of those under way and not done, an
// export winning a tie, the later of one list winning there; none when it is the dismissed one.
TransferOperation const* shown(Recovery const& recovery, SavedExports const& saved = {});

// The banner's sentence for `operation`.
std::string_view sentence(TransferOperation const& operation);

// The name of the file `operation` makes (an export) or reads (an import), when it is known.
std::optional<util::SharedString> file_name(TransferOperation const& operation);

}  // namespace workspace::transfers::recovery
