// The writer's votes on AI results and their reads and saves.

#include "assist/ratings/ratings.h"

#include "util/overloaded.h"

namespace assist::ratings {

// Keeps one vote state per result id and moves it along by emitting requests and taking in their
// reports. An entry begins with want, which asks for a read; read_ended then supplies the record
// that vote needs, and saved either replaces that record or asks for another read. The state, the
// stored record and the rereading flag together decide whether a vote is accepted, so a repeated
// press during a save changes nothing. Reports for an id that was not wanted are ignored.
bool Rating::accepts_vote() const
{
    if (!stored) {
        return false;
    }
    return state == State::Ready || state == State::Saved || (state == State::SaveFailed && !rereading);
}

std::optional<std::string_view> Rating::status_line() const
{
    switch (state) {
    case State::Saving:
        return "Saving feedback\xE2\x80\xA6";
    case State::Saved:
        return "Feedback saved.";
    case State::SaveFailed:
        return "Could not save feedback. Try again.";
    case State::Unavailable:
        return "Feedback is unavailable.";
    case State::Loading:
    case State::Ready:
    case State::Missing:
        return std::nullopt;
    }
    return std::nullopt;
}

Rating const* ResultRatings::get(std::string const& result_id) const
{
    auto const found = ratings_.find(result_id);
    return found == ratings_.end() ? nullptr : &found->second;
}

void ResultRatings::want(std::string const& result_id, vorn::Context<ResultRatings>& cx)
{
    // A single try_emplace both looks up and inserts, so a second card wanting the same id emits
    // no second read.
    if (!ratings_.try_emplace(result_id).second) {
        return;
    }
    cx.emit(RatingRequest{requests::Read{result_id}});
    cx.notify();
}

void ResultRatings::vote(std::string const& result_id, Vote vote, vorn::Context<ResultRatings>& cx)
{
    auto const found = ratings_.find(result_id);
    if (found == ratings_.end() || !found->second.accepts_vote()) {
        return;
    }
    auto& rating = found->second;
    // Compared with the stored record, not with the last press: with Positive stored, Positive
    // sends Withdrawn and Negative sends Negative.
    auto const sent = rating.stored->rating == vote ? Vote::Withdrawn : vote;
    rating.state = State::Saving;
    rating.rereading = false;
    cx.emit(RatingRequest{requests::Save{result_id, rating.stored->revision, sent}});
    cx.notify();
}

void ResultRatings::saved(std::string const& result_id, std::optional<ResultRating> stored, vorn::Context<ResultRatings>& cx)
{
    auto const found = ratings_.find(result_id);
    if (found == ratings_.end()) {
        return;
    }
    auto& rating = found->second;
    if (stored) {
        rating.stored = std::move(stored);
        rating.state = State::Saved;
        rating.rereading = false;
    } else {
        rating.state = State::SaveFailed;
        // Blocks votes until the reread ends, because the revision held here may no longer be the
        // service's.
        rating.rereading = true;
        cx.emit(RatingRequest{requests::Read{result_id}});
    }
    cx.notify();
}

void ResultRatings::read_ended(std::string const& result_id, ReadOutcome outcome, vorn::Context<ResultRatings>& cx)
{
    auto const found = ratings_.find(result_id);
    if (found == ratings_.end()) {
        return;
    }
    auto& rating = found->second;
    // Taken before the visit, whose branches overwrite the state; it keeps the failure line on
    // show after the reread.
    bool const after_failed_save = rating.state == State::SaveFailed;
    std::visit(util::Overloaded{
                   [&](read::Found& found_rating) {
                       rating.stored = std::move(found_rating.rating);
                       rating.state = after_failed_save ? State::SaveFailed : State::Ready;
                   },
                   [&](read::NotFound) { rating.state = State::Missing; },
                   [&](read::Failed) { rating.state = after_failed_save ? State::SaveFailed : State::Unavailable; },
               },
               outcome);
    // Cleared on every outcome, or a failed reread would leave the entry in SaveFailed refusing
    // votes for good.
    rating.rereading = false;
    cx.notify();
}

}  // namespace assist::ratings
