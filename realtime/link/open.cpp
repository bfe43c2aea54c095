// Opening the realtime socket: the ticket, the upgrade and the acknowledgement.

#include "realtime/link/open.h"

#include <algorithm>
#include <mutex>

#include "api/preferences.h"

namespace realtime::link {

namespace {

// Turns the untimed handshake() into a timed opening. It keeps no state between openings: open()
// builds a new race on each call.
class LinkOpener final : public Opener {
public:
    LinkOpener(Endpoint endpoint, std::shared_ptr<api::TokenSource> signed_in, std::shared_ptr<runtime::Clock> clock)
        : endpoint_(std::move(endpoint)), signed_in_(std::move(signed_in)), clock_(std::move(clock))
    {
    }

    api::Call<Opened> open() override
    {
        // The limit covers every step together: the token, the ticket, the upgrade and the
        // acknowledgement. Whichever finishes first decides; the other is dropped.
        struct Race {
            // Guards the handshake slot, which open() fills and the timer callback empties.
            std::mutex mutex;
            std::optional<api::Call<Opened>> handshake;
        };
        api::Completer<Opened> outcome;
        auto race = std::make_shared<Race>();
        // The qualifier is needed: inside its own initializer the local name handshake would hide
        // the function.
        auto handshake = link::handshake(endpoint_, *signed_in_);
        handshake.on_done([outcome](Opened opened) { outcome.complete(std::move(opened)); });
        {
            std::lock_guard lock(race->mutex);
            race->handshake.emplace(std::move(handshake));
        }
        // The race, and with it the running handshake, is held through the outcome. The timer has
        // just a weak pointer to it, so when the race is gone there is nothing left to drop.
        outcome.keep(race);
        clock_->post_at(clock_->now() + open_limit, [outcome, weak = std::weak_ptr<Race>(race)] {
            outcome.complete(std::unexpected(OpenError::timed_out()));
            if (auto alive = weak.lock()) {
                // Declared before the lock, so it is destroyed after the mutex is released: the
                // handshake's teardown never runs while the mutex is held.
                std::optional<api::Call<Opened>> dropped;
                std::lock_guard lock(alive->mutex);
                dropped.swap(alive->handshake);
            }
        });
        return outcome.call();
    }

private:
    Endpoint endpoint_;
    std::shared_ptr<api::TokenSource> signed_in_;
    std::shared_ptr<runtime::Clock> clock_;
};

}  // namespace

std::shared_ptr<Opener> opener(Endpoint endpoint, std::shared_ptr<api::TokenSource> signed_in, std::shared_ptr<runtime::Clock> clock)
{
    return std::make_shared<LinkOpener>(std::move(endpoint), std::move(signed_in), std::move(clock));
}

std::string new_client_id()
{
    // The hyphens of the UUID are removed, so "1b4e28ba-2fa1-..." becomes "conn_1b4e28ba2fa1...".
    auto uuid = api::preferences::new_mutation_id();
    std::erase(uuid, '-');
    return "conn_" + uuid;
}

api::Call<Opened> handshake(Endpoint const& endpoint, api::TokenSource& signed_in)
{
    // The steps run later, when the caller's reference may be gone, so each continuation captures
    // its own copy of the endpoint. A failed step returns a ready error and the steps after it are
    // not started: without a token no grant is requested.
    return signed_in.id_token().then([endpoint](api::TokenResult token) -> api::Call<Opened> {
        if (!token) {
            return api::Call<Opened>::ready(std::unexpected(OpenError::no_id_token(std::move(token.error()))));
        }
        return endpoint.client.issue_realtime_grant(*token, new_client_id())
            .then([endpoint](api::ApiResult<std::string> grant) -> api::Call<Opened> {
                if (!grant) {
                    return api::Call<Opened>::ready(std::unexpected(OpenError::no_grant(std::move(grant.error()))));
                }
                // The grant is used exactly as issued; an empty one goes on as empty.
                return upgrade(endpoint, std::move(*grant));
            });
    });
}

}  // namespace realtime::link
