#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

// The companion's margin comments as the service keeps them, per page: "list" gives the page's
// comments in the order they came, "add" keeps a note under a fresh id and answers it, "delete"
// takes one away. A page reading's reactions replace the page's earlier reactions.
namespace standin {

class ReadingComments {
public:
    using Json = nlohmann::json;

    // The "vael2_comments" answer's fields for the request object (its "action", "page_id" and,
    // for "add", "note"; for "delete", "comment_id").
    Json answer(Json const& request);
    // Keeps the reactions of a reading as the page's reactions; its notes stay.
    void keep_reactions(std::string const& page_id, Json const& reactions);

private:
    std::mutex mutex_;
    std::map<std::string, Json> pages_;
    std::uint64_t next_ = 1;
};

}  // namespace standin
