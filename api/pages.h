#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "api/ids.h"
#include "util/json_writer.h"
#include "util/date_time.h"

namespace document {
class Document;
}  // namespace document

// The pages area: the page record, a page's stored content with its revision, and the bodies of
// the page requests. The page record's JSON form is also the form the local store keeps a
// project's page list in.
namespace api::pages {

using projects::ProjectId;

struct Page {
    PageId id;
    ProjectId project_id;
    // A lower number comes first; may be negative.
    std::int64_t sort_order = 0;
    std::string title;
    std::uint64_t word_count = 0;
    util::DateTime updated_at;

    bool operator==(Page const&) const = default;
};

// A page's stored content. `content` is the text the writing view saved, carried as it is.
struct PageContent {
    std::string content;
    Revision revision = 0;
    bool live = false;
};

struct SavedContent {
    Revision revision = 0;
    std::vector<std::string> warnings;
    bool proposal_recorded = false;
};

struct CreatedPage {
    Page page;
    std::vector<std::string> warnings;
};

struct PageList {
    std::vector<Page> pages;
};

struct PageReply {
    Page page;
};

// The proof that a save carries an accepted companion or chat proposal.
struct ProposalProof {
    std::string proposal_id;
    std::string payload_hash;
    Revision base_revision = 0;
    std::string idempotency_key;
};

// A page's id and the time of its last change, as the outline keeps them.
struct PageStamp {
    PageId id;
    util::DateTime updated_at;
};

// Equal when both hold the same ids in the same order at the same instants; two times written
// with different offsets that name the same instant are equal.
bool same_stamps(std::span<PageStamp const> a, std::span<PageStamp const> b);


// The kept page list: a JSON array of page records as the service writes them (the six keys in
// order), written and read by the record's table.
[[nodiscard]] util::json::Body write_list(std::span<Page const> pages);
[[nodiscard]] std::expected<std::vector<Page>, std::string> read_list(std::string_view text);

// Request bodies.
[[nodiscard]] util::json::Body creation_body(ProjectId const& project, std::optional<std::string_view> title);
[[nodiscard]] util::json::Body save_body(ProjectId const& project, std::string_view content, Revision expected_revision,
                     std::optional<ProposalProof> const& proposal);
// The kept draft's document goes as a JSON object, not as a string.
[[nodiscard]] util::json::Body recovery_body(ProjectId const& project, std::string_view title, document::Document const& content,
                         PageId const& source_page, Revision source_revision);

}  // namespace api::pages
