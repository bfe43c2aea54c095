// The signed-in state's token requests, served one refresh at a time for every caller.

#include "auth/signed_in.h"
#include "util/try.h"

#include <deque>
#include <mutex>
#include <variant>

namespace auth {

namespace {

// Someone waiting for the session: for a token, or for a forced renewal.
struct Waiter {
    bool renew = false;
    api::Completer<AuthResult<std::string>> token;
    api::Completer<AuthResult<void>> renewed;

    bool gone() const { return renew ? renewed.aborted() : token.aborted(); }

    void fail(AuthError error) const
    {
        if (renew) {
            renewed.complete(std::unexpected(std::move(error)));
        } else {
            token.complete(std::unexpected(std::move(error)));
        }
    }

    void succeed(std::string id_token) const
    {
        if (renew) {
            renewed.complete({});
        } else {
            token.complete(std::move(id_token));
        }
    }
};

}  // namespace

// The session under its lock. `refreshing` is the asynchronous lock: while it is set, a refresh is
// in flight and every caller queues behind it in arrival order. The refresh itself belongs to the
// state, not to the caller that started it, so a rotated refresh token is never lost because that
// caller went away.
struct SignedIn::State : std::enable_shared_from_this<State> {
    State(Firebase firebase, std::variant<StoredSession, Session> credentials, StoredSession kept)
        : firebase(std::move(firebase)), credentials(std::move(credentials)), rotated(std::move(kept))
    {
    }

    Firebase firebase;
    std::mutex mutex;
    std::variant<StoredSession, Session> credentials;
    RotatedSender rotated;
    bool refreshing = false;
    std::deque<Waiter> queue;

    // A valid token when one is held and no refresh is under way.
    std::optional<std::string> fresh_token() const
    {
        auto const* session = std::get_if<Session>(&credentials);
        if (session && !session->expires_within(refresh_margin, std::chrono::system_clock::now())) {
            return session->id_token;
        }
        return std::nullopt;
    }

    StoredSession stored() const
    {
        if (auto const* session = std::get_if<Session>(&credentials)) {
            return session->stored();
        }
        return std::get<StoredSession>(credentials);
    }

    void enqueue(Waiter waiter)
    {
        {
            std::lock_guard lock(mutex);
            queue.push_back(std::move(waiter));
        }
        serve();
    }

    // Serves the queue until it is empty or a refresh has to be waited for.
    void serve()
    {
        for (;;) {
            std::unique_lock lock(mutex);
            if (refreshing || queue.empty()) {
                return;
            }
            Waiter waiter = std::move(queue.front());
            queue.pop_front();
            if (waiter.gone()) {
                continue;
            }
            if (!waiter.renew) {
                if (auto token = fresh_token()) {
                    lock.unlock();
                    waiter.succeed(std::move(*token));
                    continue;
                }
            }
            refreshing = true;
            StoredSession const from = stored();
            lock.unlock();

            auto refresh = firebase.resume(from);
            refresh.on_done([self = shared_from_this(), waiter = std::move(waiter)](AuthResult<Session> session) {
                self->finish(waiter, std::move(session));
            });
            refresh.detach();
            return;
        }
    }

    void finish(Waiter const& waiter, AuthResult<Session> session)
    {
        if (!session) {
            {
                std::lock_guard lock(mutex);
                refreshing = false;
            }
            // The old session stays; the next caller makes its own attempt.
            waiter.fail(std::move(session.error()));
            serve();
            return;
        }
        // The channel's keeper writes a rotation to the credential store before its session is
        // installed and handed out; `refreshing` stays set meanwhile, so every caller waits too.
        auto kept = rotated.send_if_rotated(session->stored());
        kept.on_done([self = shared_from_this(), waiter, session = std::move(*session)](bool) mutable {
            // The keeper marks a rotation kept from the main thread; the callers go on where
            // replies are delivered, as they would without a keeper.
            auto const& runtime = self->firebase.runtime();
            if (runtime.on_worker()) {
                self->install(waiter, session);
            } else {
                runtime.post([self, waiter, session = std::move(session)] { self->install(waiter, session); });
            }
        });
        kept.detach();
    }

    void install(Waiter const& waiter, Session const& session)
    {
        renewed(session);
        {
            std::lock_guard lock(mutex);
            refreshing = false;
        }
        waiter.succeed(session.id_token);
        serve();
    }

    // Installs a refreshed session, once the channel holds its stored form. Runs while
    // `refreshing` is set, so channel updates follow the order of the refreshes.
    void renewed(Session const& session)
    {
        std::lock_guard lock(mutex);
        credentials = session;
    }
};

SignedIn::SignedIn(Firebase firebase, std::shared_ptr<State> state, std::optional<std::string> email)
    : firebase_(std::move(firebase)),
      user_id_(std::make_shared<std::string const>(state->stored().user_id)),
      state_(std::move(state)),
      email_(std::make_shared<std::optional<std::string> const>(std::move(email)))
{
}

SignedIn SignedIn::create(Firebase firebase, Session session)
{
    auto email = session.email;
    auto kept = session.stored();
    auto state = std::make_shared<State>(firebase, std::move(session), std::move(kept));
    return SignedIn(std::move(firebase), std::move(state), std::move(email));
}

SignedIn SignedIn::kept(Firebase firebase, StoredSession stored)
{
    auto email = stored.email;
    auto copy = stored;
    auto state = std::make_shared<State>(firebase, std::move(stored), std::move(copy));
    return SignedIn(std::move(firebase), std::move(state), std::move(email));
}

AuthCall<std::string> SignedIn::id_token() const
{
    {
        std::lock_guard lock(state_->mutex);
        if (!state_->refreshing && state_->queue.empty()) {
            if (auto token = state_->fresh_token()) {
                return AuthCall<std::string>::ready(std::move(*token));
            }
        }
    }
    Waiter waiter;
    auto call = waiter.token.call();
    state_->enqueue(std::move(waiter));
    return call;
}

AuthCall<void> SignedIn::renew() const
{
    Waiter waiter;
    waiter.renew = true;
    auto call = waiter.renewed.call();
    state_->enqueue(std::move(waiter));
    return call;
}

AuthCall<ProviderProfile> SignedIn::provider_profile() const
{
    return id_token().then([firebase = firebase_](AuthResult<std::string> token) -> AuthCall<ProviderProfile> {
        if (!token) {
            return AuthCall<ProviderProfile>::ready(std::unexpected(std::move(token.error())));
        }
        return firebase.account(*token).map([](AuthResult<Account> account) -> AuthResult<ProviderProfile> {
            ORLITH_TRY(account);
            return ProviderProfile::of(*account);
        });
    });
}

RotatedReceiver SignedIn::subscribe_rotated() const { return state_->rotated.subscribe(); }

RotatedReceiver SignedIn::keep_rotated() const { return state_->rotated.subscribe_keeper(); }

}  // namespace auth
