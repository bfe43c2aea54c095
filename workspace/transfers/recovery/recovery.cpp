// The transfers under way on the service, for the place the writer is in.

#include "workspace/transfers/recovery/recovery.h"

#include <algorithm>

#include "util/json.h"

namespace workspace::transfers::recovery {

namespace {

using api::document_transfers::operations::TransferKind;
using api::document_transfers::operations::TransferStatus;

// Strictly later: seconds decide, nanoseconds break a tie, and equal times give false. `shown`
// relies on that last case.
bool later(util::DateTime const& a, util::DateTime const& b)
{
    return a.seconds != b.seconds ? a.seconds > b.seconds : a.nanosecond > b.nanosecond;
}

}  // namespace

std::string_view name(Listed listed) { return listed == Listed::Imports ? "Imports" : "Exports"; }

// Some statuses count for one kind only: an export in `Converting` or an import in `Rendering` is
// not under way here. A status not listed counts as ended.
bool under_way(TransferOperation const& operation)
{
    bool const import = operation.kind == TransferKind::Import;
    switch (operation.status) {
    case TransferStatus::Queued:
    case TransferStatus::Ready:
    case TransferStatus::CancelRequested:
        return true;
    case TransferStatus::Receiving:
    case TransferStatus::Converting:
    case TransferStatus::CommitQueued:
    case TransferStatus::Committing:
        return import;
    case TransferStatus::Rendering:
        return !import;
    default:
        return false;
    }
}

// Until `take_kept` runs, `done` treats every ready export as saved, so no banner appears for one
// that may turn out to be saved already.
SavedExports SavedExports::unread()
{
    SavedExports saved;
    saved.unread_ = true;
    return saved;
}

// Merges the stored ids with those added before the read finished. Stored `["a","b"]` and present
// `b, c` become `a, b, c`.
void SavedExports::take_kept(std::optional<std::string> const& kept)
{
    unread_ = false;
    std::vector<std::string> ids;
    // A value that does not read keeps nothing: at worst a saved export's banner shows again.
    std::string const text = kept.value_or("[]");
    if (auto parsed = util::json::parse(text); parsed && parsed->root().is(util::json::Value::Type::Array)) {
        for (auto const& id : parsed->root().items) {
            if (id.is(util::json::Value::Type::String) && std::ranges::find(ids_, id.text) == ids_.end()) {
                ids.emplace_back(id.text);
            }
        }
    }
    // The present ids go last because they are newer, and the cut below removes from the front.
    ids.insert(ids.end(), ids_.begin(), ids_.end());
    ids_ = std::move(ids);
    if (ids_.size() > capacity) {
        ids_.erase(ids_.begin(), ids_.end() - static_cast<std::ptrdiff_t>(capacity));
    }
}

// Erasing first moves a known id to the newest place without doubling it. One removal then
// suffices, as at most one id was added.
void SavedExports::add(std::string id)
{
    std::erase(ids_, id);
    ids_.push_back(std::move(id));
    if (ids_.size() > capacity) {
        ids_.erase(ids_.begin());
    }
}

// Writes the JSON array that `take_kept` reads. A length above one means an id already follows the
// bracket, so a comma is due.
std::string SavedExports::kept() const
{
    std::string out = "[";
    for (auto const& id : ids_) {
        if (out.size() > 1) {
            out += ',';
        }
        util::json::write_string(out, id);
    }
    return out + "]";
}

// Only a ready export can be done; imports and exports still in progress never are.
bool SavedExports::done(TransferOperation const& operation) const
{
    if (operation.kind != TransferKind::Export || operation.status != TransferStatus::Ready) {
        return false;
    }
    return unread_ || std::ranges::find(ids_, operation.id) != ids_.end();
}

// Returns a pointer into `recovery`, valid only while its lists stay unchanged, or null.
TransferOperation const* shown(Recovery const& recovery, SavedExports const& saved)
{
    TransferOperation const* latest = nullptr;
    for (auto const* list : {&recovery.imports, &recovery.exports}) {
        for (auto const& operation : *list) {
            // An equally recent operation replaces the one held, so on a tie an export wins over
            // an import, as exports come second.
            if (under_way(operation) && !saved.done(operation) && (latest == nullptr || !later(latest->updated_at, operation.updated_at))) {
                latest = &operation;
            }
        }
    }
    if (latest != nullptr && recovery.dismissed == latest->id) {
        return nullptr;  // older operations stay hidden with it
    }
    return latest;
}

// Meant for operations that are under way: the fallbacks speak of processing, whatever the status.
std::string_view sentence(TransferOperation const& operation)
{
    if (operation.kind == TransferKind::Export) {
        return operation.status == TransferStatus::Ready ? "Export ready to download" : "Export processing";
    }
    switch (operation.status) {
    case TransferStatus::CommitQueued:
    case TransferStatus::Committing:
        return "Import is being added to your project";
    case TransferStatus::Ready:
        return operation.stage == "uploaded" ? "Upload ready to import" : "Import processing";
    default:
        return "Import processing";
    }
}

// For an export, the finished result's name comes before the planned one; an empty result name
// counts as missing.
std::optional<util::SharedString> file_name(TransferOperation const& operation)
{
    if (operation.kind != TransferKind::Export) {
        return operation.source_filename ? std::optional(util::SharedString(*operation.source_filename)) : std::nullopt;
    }
    if (operation.export_result && !operation.export_result->filename.empty()) {
        return util::SharedString(operation.export_result->filename);
    }
    return operation.output_filename ? std::optional(util::SharedString(*operation.output_filename)) : std::nullopt;
}

}  // namespace workspace::transfers::recovery
