// The network work of each sign-in step.

#include "onboarding/flow/steps.h"

#include "api/auth_refusal.h"
#include "util/json.h"

namespace onboarding::flow {
namespace {

using refusal::Refusal;
using api::auth_refusal::AuthRefusal;

// Builds each sign-in step as a chain of asynchronous calls that ends in an answer or a `Refusal`.
// A chain uses `then` where the callback may start another call and `map` where it only converts a
// reply; this helper wraps an outcome that is already known, so both branches of a `then` return
// the same `Step` type. The code check and the ticket exchange both finish in the shared
// custom-token sign-in, and the entry step falls back on the look-up. Callbacks capture clients
// and inputs by value because the reply can arrive after the function has returned.
template <typename T>
Step<T> ready(std::expected<T, Refusal> value)
{
    return Step<T>::ready(std::move(value));
}

// The `Rejected` test must stay first: it short-circuits, so the rejection is dereferenced only
// for an error that carries one, and a transport or decode error gives false.
bool sorts_as(api::ApiError const& error, AuthRefusal::Kind kind)
{
    return error.kind() == api::ApiError::Kind::Rejected && AuthRefusal::of(*error.rejection()).kind() == kind;
}

// The custom-token half shared by the code check and the ticket.
Step<SignedInAnswer> sign_in_with_custom_token(auth::Firebase const& firebase, std::string const& token, bool new_user)
{
    // Firebase's result holds only the session, so the new-account flag from the earlier service
    // reply travels in the capture and is joined to it here.
    return firebase.sign_in_with_custom_token(token).map(
        [new_user](auth::AuthResult<auth::Session> session) -> std::expected<SignedInAnswer, Refusal> {
            if (!session) {
                return std::unexpected(Refusal::firebase(std::move(session.error())));
            }
            return SignedInAnswer{std::move(*session), new_user};
        });
}

}  // namespace

Step<LookUpAnswer> look_up(api::Client client, std::string email)
{
    return client.look_up_email(email).map(
        [](api::ApiResult<std::optional<api::auth_email::EmailAccount>> reply) -> std::expected<LookUpAnswer, Refusal> {
            if (reply) {
                // The inner optional is passed on unchanged. An `Account` holding none says that
                // no account exists, while the empty answers below say that the look-up could not
                // tell.
                return LookUpAnswer(Account{std::move(*reply)});
            }
            // Transport and decode errors leave here, which also guards the dereference of the
            // rejection further down. The empty answer is a success, so the caller goes on instead
            // of showing a refusal.
            if (reply.error().kind() != api::ApiError::Kind::Rejected) {
                return LookUpAnswer();
            }
            auto const kind = AuthRefusal::of(*reply.error().rejection()).kind();
            // These two kinds say nothing about the address. A kind such as `EmailRateLimited`
            // passes this test and becomes a refusal.
            if (kind == AuthRefusal::ServiceUnavailable || kind == AuthRefusal::Other) {
                return LookUpAnswer();
            }
            return std::unexpected(Refusal::service(std::move(reply.error())));
        });
}

Step<EmailAnswer> continue_with_email(api::Client client, std::string email)
{
    // The call is still given `email` itself, so the callback holds copies for a later look-up;
    // `mutable` lets it move those copies on.
    return client.send_email_code(email).then(
        [client, email](api::ApiResult<api::auth_email::CodeRequest> sent) mutable -> Step<EmailAnswer> {
            if (sent) {
                return ready<EmailAnswer>(EmailAnswer(*sent));
            }
            // Only an e-mail delivery failure starts the look-up. A rate limit or a lost
            // connection ends the step with the service's refusal.
            if (!sorts_as(sent.error(), AuthRefusal::EmailDeliveryUnavailable)) {
                return ready<EmailAnswer>(std::unexpected(Refusal::service(std::move(sent.error()))));
            }
            return look_up(std::move(client), std::move(email))
                .map([](std::expected<LookUpAnswer, Refusal> answer) -> std::expected<EmailAnswer, Refusal> {
                    if (!answer) {
                        return std::unexpected(std::move(answer.error()));
                    }
                    // An empty `LookUpAnswer` still makes a successful `EmailAnswer`, so a reader
                    // must first pick the variant's alternative and then test the optional inside
                    // it.
                    return EmailAnswer(std::move(*answer));
                });
        });
}

Step<SignedInAnswer> verify_code(api::Client client, auth::Firebase firebase, std::string email, std::string code)
{
    // The stage that fails decides the wording: a bad code ends as a service refusal here, a
    // failed token sign-in as a Firebase one in the shared helper.
    return client.verify_email_code(email, code)
        .then([firebase](api::ApiResult<api::auth_email::VerifyReply> reply) -> Step<SignedInAnswer> {
            if (!reply) {
                return ready<SignedInAnswer>(std::unexpected(Refusal::service(std::move(reply.error()))));
            }
            return sign_in_with_custom_token(firebase, reply->custom_token, reply->is_new_user);
        });
}

Step<PasswordAnswer> sign_in_with_password(auth::Firebase firebase, api::Client client, std::string email,
                                           std::string password)
{
    return firebase.sign_in_with_password(email, password)
        .then([client, email](auth::AuthResult<auth::Session> session) -> Step<PasswordAnswer> {
            if (session) {
                // The flag is false because a password sign-in opens an existing account and
                // creates none.
                return ready<PasswordAnswer>(PasswordAnswer(SignedInAnswer{std::move(*session), false}));
            }
            // The error is compared before it is moved into the refusal. Only the unverified
            // address goes on to the request for a code.
            if (session.error() != auth::AuthError::Kind::EmailNotVerified) {
                return ready<PasswordAnswer>(std::unexpected(Refusal::firebase(std::move(session.error()))));
            }
            // This turns a Firebase error into a successful answer holding the code request. If
            // the code cannot be sent, the refusal carries the service's error, not the unverified
            // address.
            return client.send_email_code(email).map(
                [](api::ApiResult<api::auth_email::CodeRequest> sent) -> std::expected<PasswordAnswer, Refusal> {
                    if (!sent) {
                        return std::unexpected(Refusal::service(std::move(sent.error())));
                    }
                    return PasswordAnswer(*sent);
                });
        });
}

Step<Sent> create_account(auth::Firebase firebase, std::string email, std::string password)
{
    // The policy is fetched first, and a failed fetch ends the step, so no sign-up is sent with an
    // unchecked password.
    return firebase.password_policy().then(
        [firebase, email, password](auth::AuthResult<auth::PasswordPolicy> policy) -> Step<Sent> {
            if (!policy) {
                return ready<Sent>(std::unexpected(Refusal::firebase(std::move(policy.error()))));
            }
            // All unmet requirements travel in one refusal, so the message can name them together.
            if (auto unmet = policy->unmet(password); !unmet.empty()) {
                return ready<Sent>(std::unexpected(Refusal::password(std::move(unmet))));
            }
            return firebase.sign_up(email, password).map([](auth::AuthResult<void> made) -> std::expected<Sent, Refusal> {
                if (!made && made.error() == auth::AuthError::Kind::InvalidCredentials) {
                    // A sign-up sends no credentials to be wrong: of the codes that read so, the
                    // identity service gives it only the one for an address it cannot take.
                    return std::unexpected(Refusal::malformed_address());
                }
                // `AccountExists` is the one error left out, so it falls through to `Sent`. The
                // test above must come first, or a malformed address would be worded as a wrong
                // e-mail or password.
                if (!made && made.error() != auth::AuthError::Kind::AccountExists) {
                    return std::unexpected(Refusal::firebase(std::move(made.error())));
                }
                return Sent{};
            });
        });
}

Step<Sent> send_password_reset(api::Client client, std::string email)
{
    // Read here rather than through the client's reset request, which takes an empty success
    // body as sent: an empty reply is not the service's acknowledgement and must not tell the
    // writer that a link is on its way.
    std::string body = R"({"email":)";
    // The surrounding text holds no quotes for the value, so `write_string` has to supply them
    // along with the escaping.
    util::json::write_string(body, email);
    body += '}';
    api::Request request(api::Method::Post, client.endpoint({"auth", "password-reset", "send"}));
    request.json_body(std::move(body));
    return client.exchange(std::move(request)).map([](api::ApiResult<api::Response> reply) -> std::expected<Sent, Refusal> {
        if (!reply) {
            return std::unexpected(Refusal::service(std::move(reply.error())));
        }
        // A status outside 200 to 299 arrives as an ordinary response here, not as an error, so
        // the rejection is built by hand from status and body.
        if (reply->status < 200 || reply->status > 299) {
            auto rejection = api::Rejection::from_response(reply->status, reply->body);
            if (AuthRefusal::of(rejection).kind() == AuthRefusal::UserNotFound) {
                return Sent{};
            }
            return std::unexpected(Refusal::service(api::ApiError::rejected(std::move(rejection))));
        }
        auto const document = util::json::parse(reply->body);
        using Type = util::json::Value::Type;
        // Any object counts, whatever its members, and so does `[]`. A filled array such as `[1]`,
        // a bare string or text that does not parse goes on to the decode error.
        if (document && (document->root().is(Type::Object) ||
                         (document->root().is(Type::Array) && document->root().items.empty()))) {
            return Sent{};
        }
        return std::unexpected(
            Refusal::service(api::ApiError::decode({"the reply to the reset request is not a JSON object"})));
    });
}

Step<SignedInAnswer> exchange_ticket(api::Client client, auth::Firebase firebase, std::string ticket)
{
    return client.exchange_desktop_ticket(ticket).then(
        [firebase](api::ApiResult<api::desktop_auth::ExchangeReply> reply) -> Step<SignedInAnswer> {
            if (!reply) {
                // The pointer is null for an error that is not a rejection, so it is tested before
                // the status is read. A 401 gives the ticket refusal; a 500 or a lost connection
                // keeps the service's wording.
                auto const* rejection = reply.error().rejection();
                if (rejection && rejection->status == 401) {
                    return ready<SignedInAnswer>(std::unexpected(Refusal::ticket()));
                }
                return ready<SignedInAnswer>(std::unexpected(Refusal::service(std::move(reply.error()))));
            }
            return sign_in_with_custom_token(firebase, reply->custom_token, reply->is_new_user);
        });
}

}  // namespace onboarding::flow
