#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "realtime/vael/reading/answers.h"
#include "companion/margin/placing.h"
#include "runtime/instant.h"
#include "util/shared_string.h"
#include "vorn/app/app.h"

// The comments the companion keeps in the margin of the writer's pages, as the service listed
// them, and the card the writer opened on a mark.
namespace workspace::vael::margin {

inline constexpr std::string_view log_target = "workspace::vael::margin";
// A page's comments are asked for again at most this often.
inline constexpr auto relist_after = std::chrono::seconds(60);

struct OpenCard {
    std::vector<std::string> ids;
    // A fix that did not go in leaves its sentence under its comment.
    std::map<std::string, util::SharedString> messages;
};

struct Listed {
    std::vector<realtime::vael::reading::Comment> comments;
    runtime::Instant at;
};

struct Margin {
    // The page pruning last worked on, with the comments whose passage it found there.
    std::optional<std::pair<std::string, std::set<std::string>>> found;
    std::optional<OpenCard> card;
    std::optional<vorn::Task<void>> listing;
    std::map<std::string, Listed> listed;

    // The page's listed comments; none for a page never listed.
    std::vector<realtime::vael::reading::Comment> comments(std::string const& page_id) const;
};

}  // namespace workspace::vael::margin
