// Serving the ratings' read and save requests.

#include "workspace/rating_requests/rating_requests.h"

#include "util/log.h"
#include "util/overloaded.h"
#include "connection/on_main.h"

namespace workspace::rating_requests {

namespace ratings = assist::ratings;

namespace {

// True only for a reply in which the service itself rejected the request with 404. Both pointers
// can be null, for errors of another sort, so each is tested before it is followed.
bool not_found(connection::RequestError const& error)
{
    auto const* api_error = error.api_error();
    return api_error != nullptr && api_error->rejection() != nullptr && api_error->rejection()->status == 404;
}

}  // namespace

// Keeps the ratings weakly, so this client does not hold them alive. The subscription is stored in
// a member because it has to last as long as requests are to be served.
RatingRequests::RatingRequests(connection::Connection connection, vorn::Entity<ratings::ResultRatings> const& ratings,
                               vorn::Context<RatingRequests>& cx)
    : connection_(std::move(connection)), ratings_(ratings.downgrade())
{
    rating_requests_ = cx.subscribe(ratings, [](RatingRequests& self, vorn::Entity<ratings::ResultRatings> const&,
                                                ratings::RatingRequest const& request, vorn::Context<RatingRequests>& cx) {
        std::visit(util::Overloaded{
                       [&](ratings::requests::Read const& read) { self.read(read.result_id, cx); },
                       [&](ratings::requests::Save const& save) { self.save(save, cx); },
                   },
                   request);
    });
}

// Reads and saves share one entry per result id, so a save also cancels a read of that result
// under way, and the reverse. Requests for different ids run side by side. A finished task stays
// in its entry until the next request for its id.
void RatingRequests::serve(std::string const& result_id, vorn::Task<void> task)
{
    tasks_.insert_or_assign(result_id, std::move(task));
}

// Asks for one rating, repeating only on a not-found reply, and hands the store a single outcome
// at the end.
void RatingRequests::read(std::string result_id, vorn::Context<RatingRequests>& cx)
{
    auto task = cx.spawn([connection = connection_, ratings = ratings_, result_id](vorn::WeakEntity<RatingRequests>,
                                                                                   vorn::AsyncApp cx) -> vorn::Task<void> {
        // Failure is the starting value, so the branch for other errors can just leave the loop.
        ratings::ReadOutcome outcome = ratings::read::Failed{};
        // With three attempts and a 500 ms pause, a result that stays unknown is asked for at 0,
        // about 500 and about 1000 ms, plus the time of the replies.
        for (int attempt = 1;; ++attempt) {
            auto call = cx.update([&](vorn::App& app) {
                return connection::run(app, connection, [result_id](api::Client const& client, std::string const& token) {
                    return client.result_rating(token, result_id, result_version);
                });
            });
            // The app is gone, so there is nobody to report to.
            if (!call) {
                co_return;
            }
            auto reply = co_await std::move(*call);
            if (reply) {
                outcome = ratings::read::Found{std::move(*reply)};
                break;
            }
            // A reply that arrived but could not be read ends here as well, and is not asked for
            // again.
            if (!not_found(reply.error())) {
                util::log::warn(target, "a result's rating could not be read: {}", reply.error().display());
                break;
            }
            // Tested before the pause, so the last refusal is reported at once. It is not logged,
            // since a missing rating is an expected answer.
            if (attempt == not_found_attempts) {
                outcome = ratings::read::NotFound{};
                break;
            }
            co_await cx.background_executor().timer(not_found_retry);
        }
        auto alive = ratings.update(cx, [&](ratings::ResultRatings& r, vorn::Context<ratings::ResultRatings>& rcx) {
            r.read_ended(result_id, std::move(outcome), rcx);
        });
        if (!alive) {
            util::log::debug(target, "the ratings closed as one was read");
        }
    });
    serve(result_id, std::move(task));
}

void RatingRequests::save(ratings::requests::Save request, vorn::Context<RatingRequests>& cx)
{
    // The lambda takes its own copy of the request, as the post outlives this function and the id
    // is still needed below.
    auto call = connection::run(cx, connection_, [request](api::Client const& client, std::string const& token) {
        return client.rate_result(token, request.result_id, result_version, request.vote, request.expected_revision);
    });
    auto result_id = request.result_id;
    auto task = cx.spawn([call = std::move(call), ratings = ratings_, result_id](vorn::WeakEntity<RatingRequests>,
                                                                                 vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto reply = co_await std::move(call);
        // Left empty when the save fails, which is how `saved` learns of the failure.
        std::optional<ratings::ResultRating> stored;
        if (reply) {
            stored = std::move(*reply);
        } else {
            util::log::warn(target, "a result's rating could not be saved: {}", reply.error().display());
        }
        auto alive = ratings.update(cx, [&](ratings::ResultRatings& r, vorn::Context<ratings::ResultRatings>& rcx) {
            r.saved(result_id, std::move(stored), rcx);
        });
        if (!alive) {
            util::log::debug(target, "the ratings closed as one was saved");
        }
    });
    // Stored under the same id as a read would be, so a read begun before this save cannot report
    // after it.
    serve(result_id, std::move(task));
}

}  // namespace workspace::rating_requests
