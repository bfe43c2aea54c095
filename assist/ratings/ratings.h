#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "api/voice.h"
#include "vorn/app/context.h"

// The writer's helpful and not-helpful votes on AI results, shared by the checks' issue cards and
// the chat's answers. The entity does no network work: it asks for reads and saves with
// `RatingRequest` events, which the workspace's rating requests serve and report back.
namespace assist::ratings {

using api::result_ratings::ResultRating;
using api::result_ratings::Vote;

enum class State : std::uint8_t { Loading, Ready, Saving, Saved, SaveFailed, Missing, Unavailable };

struct Rating {
    // The service's record, once a read or a save returned one.
    std::optional<ResultRating> stored;
    State state = State::Loading;
    // With `SaveFailed`: the read that follows the failed save is under way.
    bool rereading = false;

    // A vote is taken only against a stored record, and one request at a time.
    bool accepts_vote() const;
    // The line under the vote buttons, if any.
    std::optional<std::string_view> status_line() const;

    bool operator==(Rating const&) const = default;
};

namespace requests {

struct Read {
    std::string result_id;
    bool operator==(Read const&) const = default;
};
struct Save {
    std::string result_id;
    // The revision of the stored record the vote was made against.
    std::uint32_t expected_revision = 0;
    // Already `Withdrawn` when the writer repeated the stored vote.
    Vote vote = Vote::Withdrawn;
    bool operator==(Save const&) const = default;
};

}  // namespace requests

using RatingRequest = std::variant<requests::Read, requests::Save>;

// How a read ended: the record, no record after every attempt, or another failure.
namespace read {
struct Found {
    ResultRating rating;
};
struct NotFound {};
struct Failed {};
}  // namespace read
using ReadOutcome = std::variant<read::Found, read::NotFound, read::Failed>;

class ResultRatings {
public:
    Rating const* get(std::string const& result_id) const;

    // Starts following a result: a new entry in `Loading` and a read; a known id does nothing.
    void want(std::string const& result_id, vorn::Context<ResultRatings>& cx);
    // A `Positive` or `Negative` vote; the stored vote again withdraws it.
    void vote(std::string const& result_id, Vote vote, vorn::Context<ResultRatings>& cx);
    // A save ended with the stored record, or failed (none), which reads the record again.
    void saved(std::string const& result_id, std::optional<ResultRating> stored, vorn::Context<ResultRatings>& cx);
    // A read ended.
    void read_ended(std::string const& result_id, ReadOutcome outcome, vorn::Context<ResultRatings>& cx);

private:
    // Entries are never removed while the entity lives.
    std::unordered_map<std::string, Rating> ratings_;
};

}  // namespace assist::ratings
