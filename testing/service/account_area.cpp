// The stand-in's account area.

#include "testing/service/account_area.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "testing/service/access_area.h"
#include "testing/service/identity_area.h"
#include "testing/service/json_replies.h"
#include "util/url.h"

namespace standin {

namespace {

std::string path(std::string_view rest) { return api_path(rest); }

// Despite the name the result is predictable: ("deletion", 1) gives "deletion_0001". Numbers above
// 9999 simply take more digits.
std::string random_token(std::string_view prefix, int number) { return fmt::format("{}_{:04}", prefix, number); }

}  // namespace

void AccountArea::install(Service& service)
{
    // Kept for the handlers, which reach the access and identity areas through it while they
    // answer. It has to be set before a request arrives.
    service_ = &service;
    // Turns a member function into a handler bound to this object. The handler holds `this` and
    // the route by value, so it outlives the lambdas of this function, but the area itself must
    // live as long as the routes are served.
    auto const mine = [this](Route route) -> Handler {
        return [this, route](Exchange const& exchange) { return (this->*route)(exchange); };
    };
    // Routes that need the writer's token.
    auto const signed_in = [&](Route route) { return standin::signed_in(service, mine(route)); };
    // E-mail sign-in (no token), behind the access proxy when the test puts it there.
    auto const gated = [&](Route route) -> Handler {
        // The inner handler is built once and moved into the closure, because `mine` is gone when
        // `install` returns.
        return [this, handler = mine(route)](Exchange const& exchange) {
            // The flag is read on each request, so a test can put the proxy in front after the
            // routes are installed. The access area is looked up only while the flag is set.
            if (behind_access_proxy && !service_->area<AccessArea>().admits(exchange.request)) {
                return Reply::empty(403);
            }
            return handler(exchange);
        };
    };

    // Profile.
    service.route("GET", path("me/profile"), signed_in(&AccountArea::read_profile));
    service.route("PATCH", path("me/profile"), signed_in(&AccountArea::change_profile));

    // E-mail sign-in, the browser's sign-in and its ticket.
    service.route("POST", path("auth/email-code/send"), gated(&AccountArea::send_email_code));
    service.route("POST", path("auth/email-lookup"), gated(&AccountArea::look_up_email));
    service.route("POST", path("auth/email-code/verify"), gated(&AccountArea::verify_email_code));
    service.route("POST", path("auth/password-reset/send"), mine(&AccountArea::send_password_reset));
    service.route("POST", path("desktop/auth/exchange"), mine(&AccountArea::exchange_desktop_ticket));
    service.route("GET", "/auth/desktop", mine(&AccountArea::open_browser_sign_in));

    // Account set-up.
    service.route("GET", path("me/setup-onboarding"), signed_in(&AccountArea::read_setup));
    service.route("PATCH", path("me/setup-onboarding"), signed_in(&AccountArea::change_setup));

    // E-mail change, security and feedback.
    service.route("POST", path("auth/email-change/send"), signed_in(&AccountArea::send_email_change));
    service.route("POST", path("auth/email-change/verify"), signed_in(&AccountArea::verify_email_change));
    service.route("POST", path("sessions/revoke"), signed_in(&AccountArea::revoke_sessions));
    service.route("POST", path("me/account-deletion-requests"), signed_in(&AccountArea::request_deletion));
    service.route("POST", path("feedback"), signed_in(&AccountArea::send_feedback));
    // The grant that opens the realtime channel; the collaboration rooms grant their own.
    service.route("POST", path("realtime/tickets"), signed_in(&AccountArea::grant_realtime_ticket));

    // The preferences document.
    service.route("GET", path("me/preferences"), signed_in(&AccountArea::read_preferences));
    service.route("POST", path("me/preferences/ensure"), signed_in(&AccountArea::ensure_preferences));
    service.route("PATCH", path("me/preferences"), signed_in(&AccountArea::change_preferences));

    // Voice seed, project voice and result ratings.
    service.route("GET", path("projects/{}/voice-seed"), signed_in(&AccountArea::read_voice_seed));
    service.route("PUT", path("projects/{}/voice-seed"), signed_in(&AccountArea::write_voice_seed));
    service.route("GET", path("projects/{}/voice-instructions"), signed_in(&AccountArea::read_project_voice));
    service.route("PUT", path("projects/{}/voice-instructions"), signed_in(&AccountArea::write_project_voice));
    service.route("GET", path("ai-result-ratings"), signed_in(&AccountArea::read_rating));
    service.route("PUT", path("ai-result-ratings"), signed_in(&AccountArea::write_rating));

    // Newsletter.
    service.route("GET", path("me/newsletter"), signed_in(&AccountArea::read_newsletter));
    service.route("PATCH", path("me/newsletter"), signed_in(&AccountArea::set_newsletter_topic));
    // POST and PATCH share one handler, so either method sets a topic in the same way.
    service.route("POST", path("me/newsletter"), signed_in(&AccountArea::set_newsletter_topic));

    // Share links, and the public page each opens on the web origin.
    service.route("GET", path("projects/{}/share-links"), signed_in(&AccountArea::read_share_link));
    service.route("POST", path("projects/{}/share-links"), signed_in(&AccountArea::make_share_link));
    service.route("PATCH", path("share-links/{}"), signed_in(&AccountArea::protect_share_link));
    service.route("DELETE", path("share-links/{}"), signed_in(&AccountArea::delete_share_link));
    service.route("GET", "/shared/{}", mine(&AccountArea::open_shared));
    service.route("POST", "/shared/{}/unlock", mine(&AccountArea::unlock_shared));
}

Reply AccountArea::read_profile(Exchange const&)
{
    // Until a profile exists the member is sent as JSON null, not left out.
    return ok(Json{{"profile", profile ? *profile : Json(nullptr)}});
}

Reply AccountArea::change_profile(Exchange const& exchange)
{
    auto body = json_body(exchange);
    if (!body) {
        return bad_request("The body is not a JSON object.");
    }
    // Starts from the stored profile, or from two empty names when there is none. A name absent
    // from the body therefore keeps its value: changing only "preferred_name" leaves "full_name"
    // as it was.
    Json next = profile.value_or(Json{{"full_name", ""}, {"preferred_name", ""}});
    for (char const* name : {"full_name", "preferred_name"}) {
        if (auto text = text_member(*body, name)) {
            next[name] = *text;
        }
    }
    profile = next;
    return ok(Json{{"profile", next}});
}

Reply AccountArea::send_email_code(Exchange const& exchange)
{
    auto body = json_body(exchange);
    // An unreadable body is folded into a missing address, so both end in the same refusal below.
    auto email = body ? text_member(*body, "email") : std::nullopt;
    if (!email || email->find('@') == std::string::npos) {
        return Reply::refusal(400, "invalid_email", "That address does not look right.");
    }
    // A new request replaces the code still waiting for this address. The cooldown in the reply is
    // only reported: a second request is accepted at once.
    email_codes[*email] = "123456";
    return ok(Json{{"sent", true}, {"cooldown_seconds", code_cooldown_seconds}});
}

Reply AccountArea::look_up_email(Exchange const& exchange)
{
    auto body = json_body(exchange);
    auto email = body ? text_member(*body, "email") : std::nullopt;
    if (!email) {
        return Reply::refusal(400, "invalid_email", "That address does not look right.");
    }
    // The map holds the provider to report for each address. An address found neither here nor at
    // the identity service gets "exists": false with a null provider.
    auto found = accounts.find(*email);
    if (found == accounts.end()) {
        // An account made with a password at the identity service signs in by e-mail.
        if (service_->area<IdentityArea>().accounts.contains(*email)) {
            return ok(Json{{"exists", true}, {"provider", "email"}});
        }
        return ok(Json{{"exists", false}, {"provider", nullptr}});
    }
    return ok(Json{{"exists", true}, {"provider", found->second}});
}

Reply AccountArea::verify_email_code(Exchange const& exchange)
{
    auto body = json_body(exchange);
    auto email = body ? text_member(*body, "email") : std::nullopt;
    auto code = body ? text_member(*body, "code") : std::nullopt;
    // Without an address the iterator is set to the end, so one test below covers a missing
    // address, an address with no code sent, and a wrong code. That test checks for the end before
    // it reads `second`.
    auto expected = email ? email_codes.find(*email) : email_codes.end();
    if (!code || expected == email_codes.end() || expected->second != *code) {
        return Reply::refusal(400, "invalid_verification_code", "That code is not right.");
    }
    // A code works once. A wrong code does not get this far, so the right one can still be tried
    // afterwards.
    email_codes.erase(expected);
    auto& identity = service_->area<IdentityArea>();
    // Must be worked out before the `emplace` below, which would make every address look known.
    bool const is_new = !accounts.contains(*email) && !identity.accounts.contains(*email);
    // `emplace` leaves an existing entry alone, so an account listed with another provider keeps
    // it after signing in by code.
    accounts.emplace(*email, Json("email"));
    std::string token = "custom-token-for-" + *email;
    // The identity area has to know the token and its address before the reply is sent, since the
    // client receives nothing but the token to go on with.
    identity.grant_custom_token(token, *email);
    return ok(Json{{"custom_token", token}, {"is_new_user", is_new}});
}

Reply AccountArea::send_password_reset(Exchange const& exchange)
{
    // Only the shape of the body is checked. The answer is an empty object whatever address was
    // given, and nothing is stored.
    if (!json_body(exchange)) {
        return bad_request("The body is not a JSON object.");
    }
    return ok(Json::object());
}

Reply AccountArea::exchange_desktop_ticket(Exchange const& exchange)
{
    auto body = json_body(exchange);
    auto ticket = body ? text_member(*body, "ticket") : std::nullopt;
    // A missing ticket, a wrong one and one already spent all get the same 401. Both optionals are
    // tested before they are compared.
    if (!ticket || !desktop_ticket || *ticket != *desktop_ticket) {
        return Reply::refusal(401, "expired_token", "The sign-in link has expired.");
    }
    // Clearing the ticket makes it single-use: a second exchange with the same text is refused as
    // expired.
    desktop_ticket.reset();
    service_->area<IdentityArea>().grant_custom_token("custom-token-from-ticket", desktop_ticket_email);
    Json reply{{"custom_token", "custom-token-from-ticket"}};
    // The member is left out for a known writer instead of being sent as false.
    if (desktop_ticket_new_user) {
        reply["is_new_user"] = true;
    }
    return ok(reply);
}

// The browser sign-in page: it signs the writer in at once and sends the browser back to the
// application with a fresh ticket and the state the application gave it.
Reply AccountArea::open_browser_sign_in(Exchange const& exchange)
{
    // Counted before use, so the first ticket is "browser-ticket-1". Opening the page again
    // replaces a ticket that was not exchanged, and the earlier one stops working.
    ++browser_sign_ins;
    desktop_ticket = fmt::format("browser-ticket-{}", browser_sign_ins);
    std::string location = callback + "?ticket=";
    util::url::append_form_encoded(location, *desktop_ticket);
    if (auto const state = exchange.query_value("state")) {
        location += "&state=";
        // The state comes from the request and may hold "&" or "=", which would split the query of
        // the redirect if it were not encoded. Without a state the parameter is left out
        // altogether.
        util::url::append_form_encoded(location, *state);
    }
    Reply reply = Reply::empty(302);
    reply.headers.emplace_back("Location", location);
    return reply;
}

Reply AccountArea::read_setup(Exchange const&)
{
    return ok(Json{{"onboarding", setup_onboarding ? *setup_onboarding : Json(nullptr)}});
}

Reply AccountArea::change_setup(Exchange const& exchange)
{
    auto body = json_body(exchange);
    if (!body) {
        return bad_request("The body is not a JSON object.");
    }
    // The first change starts from this default record, later ones from the stored record, so
    // members missing from the body keep their values.
    Json record = setup_onboarding.value_or(Json{{"entry_source", "joined"}, {"inviter_user_id", nullptr},
                                                 {"inviter_name", nullptr}, {"completed_at", nullptr}});
    for (char const* name : {"entry_source", "inviter_user_id", "inviter_name"}) {
        // Presence is tested, not type: an explicit null is copied and clears an inviter field,
        // while an absent member changes nothing.
        if (body->contains(name)) {
            record[name] = (*body)[name];
        }
    }
    // Completion goes one way here: false or no "completed" leaves `completed_at` as it was. A
    // present value that is not a boolean makes `value` throw.
    if (body->value("completed", false)) {
        record["completed_at"] = "2026-01-02T03:04:05Z";
    }
    setup_onboarding = record;
    return ok(Json{{"onboarding", record}});
}

Reply AccountArea::send_email_change(Exchange const& exchange)
{
    auto body = json_body(exchange);
    auto address = body ? text_member(*body, "email") : std::nullopt;
    if (!address) {
        return Reply::refusal(400, "invalid_email", "That address does not look right.");
    }
    // Refused already at this step, before a code exists, when the address belongs to an identity
    // account.
    if (service_->area<IdentityArea>().accounts.contains(*address)) {
        return Reply::refusal(400, "user_already_exists", "Another account uses that address.");
    }
    // One change can be pending at a time. Asking again with another address replaces the first,
    // although the code stays the same.
    email_change = {*address, "654321"};
    return ok(Json{{"sent", true}});
}

Reply AccountArea::verify_email_change(Exchange const& exchange)
{
    auto body = json_body(exchange);
    auto code = body ? text_member(*body, "code") : std::nullopt;
    // The pending change stays after a wrong code, so the writer can try again.
    if (!code || !email_change || email_change->second != *code) {
        return Reply::refusal(400, "invalid_verification_code", "That code is not right.");
    }
    // The address is copied out before the pending change is cleared on the next line.
    email = email_change->first;
    email_change.reset();
    // The writer signs in with the new address from now on: the identity account moves to it,
    // and the live tokens stay the account's.
    auto& identity = service_->area<IdentityArea>();
    // The bearer token tells which identity account is to move. Without an entry for it, only this
    // area's `email` changes.
    auto const owner = identity.id_tokens.find(exchange.bearer().value_or(""));
    // The account is not moved when it already has the address, nor when another account has taken
    // the address since the code was sent.
    if (owner != identity.id_tokens.end() && owner->second != email && !identity.accounts.contains(email)) {
        // This has to be a copy: the loop below rewrites `owner->second` itself, and a reference
        // would turn into the new address halfway, leaving the remaining tokens unmatched.
        std::string const previous = owner->second;
        // Extracting the node changes the key while the account's contents stay as they are. The
        // handle is empty when no account is kept under the old address, and then only the tokens
        // move.
        if (auto account = identity.accounts.extract(previous)) {
            account.key() = email;
            identity.accounts.insert(std::move(account));
        }
        // All three kinds of token name their account by address, so each entry with the old one
        // has to be rewritten or it would point to an account that is no longer there.
        for (auto* tokens : {&identity.id_tokens, &identity.refresh_tokens, &identity.custom_tokens}) {
            for (auto& [token, address] : *tokens) {
                if (address == previous) {
                    address = email;
                }
            }
        }
    }
    return ok(Json{{"email", email}});
}

Reply AccountArea::revoke_sessions(Exchange const& exchange)
{
    ++sessions_revoked;
    // Every session of the account ends: its identity tokens are refused here and its refresh
    // tokens at the identity service, so no device of it signs in again without its password.
    auto& identity = service_->area<IdentityArea>();
    auto const bearer = exchange.bearer().value_or("");
    auto const owner = identity.id_tokens.find(bearer);
    // The calling token is revoked on its own, because it may have no entry at the identity
    // service, in which case the block below does nothing.
    service_->revoke_token(bearer);
    if (owner != identity.id_tokens.end()) {
        // Copied because `erase_if` removes the very entry `owner` points to while the predicate
        // still compares against the address.
        std::string const account = owner->second;
        // The predicate also does work: each identity token of the account is revoked as its entry
        // is dropped. Tokens of other accounts stay.
        std::erase_if(identity.id_tokens, [&](auto const& entry) {
            if (entry.second != account) {
                return false;
            }
            service_->revoke_token(entry.first);
            return true;
        });
        // Refresh tokens are only removed from the identity area's map, with no revocation at this
        // service.
        std::erase_if(identity.refresh_tokens, [&](auto const& entry) { return entry.second == account; });
    }
    return ok(Json{{"status", "revoked"}});
}

Reply AccountArea::request_deletion(Exchange const& exchange)
{
    auto body = json_body(exchange);
    auto confirmation = body ? text_member(*body, "confirmation") : std::nullopt;
    if (!confirmation) {
        return bad_request("A confirmation is needed.");
    }
    deletion_confirmations.push_back(*confirmation);
    // The number is the size after adding, so the first request is answered with "deletion_0001"
    // and ids follow the order of the list.
    return ok(Json{{"request_id", random_token("deletion", static_cast<int>(deletion_confirmations.size()))}});
}

Reply AccountArea::send_feedback(Exchange const& exchange)
{
    auto body = json_body(exchange);
    if (!body) {
        return bad_request("The body is not a JSON object.");
    }
    // The whole body is kept as it was sent, so a test can read members that this handler does not
    // look at.
    feedback.push_back(*body);
    return ok(Json{{"id", random_token("feedback", static_cast<int>(feedback.size()))}});
}

Reply AccountArea::grant_realtime_ticket(Exchange const& exchange)
{
    auto body = json_body(exchange);
    auto client = body ? text_member(*body, "client_id") : std::nullopt;
    if (!client) {
        return bad_request("A client id is needed.");
    }
    ++grants_issued;
    // The running count keeps grants apart when one client asks twice: client "c1" gets
    // "ticket-c1-1" and then "ticket-c1-2".
    return ok(Json{{"grant", fmt::format("ticket-{}-{}", *client, grants_issued)}});
}

Reply AccountArea::read_preferences(Exchange const&)
{
    // Null tells the client that no document exists yet; reading does not create one.
    return ok(Json{{"preferences", preferences ? *preferences : Json(nullptr)}});
}

Reply AccountArea::ensure_preferences(Exchange const&)
{
    // Safe to repeat: a document already there is returned with its revision and contents
    // unchanged.
    if (!preferences) {
        preferences = Json{{"revision", 1}, {"ui_state", Json::object()}, {"vael_story_memory", true}};
    }
    return ok(Json{{"preferences", *preferences}});
}

Reply AccountArea::change_preferences(Exchange const& exchange)
{
    auto body = json_body(exchange);
    auto mutation = body ? text_member(*body, "mutation_id") : std::nullopt;
    // `mutation` is empty whenever the body is, so testing it first guards the use of `body` after
    // it.
    if (!mutation || !body->contains("expected_revision")) {
        return bad_request("A mutation id and the expected revision are needed.");
    }
    if (!preferences) {
        return Reply::refusal(404, "not_found", "There are no preferences yet.");
    }
    // This must come before the revision test. A change sent with revision 1 moves the document to
    // 2; the same change sent again still expects 1 and would get a conflict instead of the
    // current document.
    if (applied_mutations.contains(*mutation)) {
        return ok(Json{{"preferences", *preferences}});
    }
    if ((*body)["expected_revision"] != (*preferences)["revision"]) {
        return Reply::refusal(409, "revision_conflict", "The preferences changed meanwhile.");
    }
    // Each member given replaces the stored one as a whole; `ui_state` is not merged key by key.
    // Other members of the body are ignored.
    for (char const* name : {"ui_state", "vael_story_memory"}) {
        if (body->contains(name)) {
            (*preferences)[name] = (*body)[name];
        }
    }
    (*preferences)["revision"] = (*preferences)["revision"].get<std::uint64_t>() + 1;
    // Recorded only once the change is made, so a mutation refused for its revision can be sent
    // again under the same id.
    applied_mutations.insert(*mutation);
    return ok(Json{{"preferences", *preferences}});
}

Reply AccountArea::read_voice_seed(Exchange const& exchange)
{
    auto found = voice_seeds.find(exchange.params[0]);
    if (found == voice_seeds.end()) {
        // The revision 0 shown here is the one the first write has to send.
        return ok(Json{{"voice_seed", Json{{"text", ""}, {"revision", 0}, {"word_count", 0}, {"source", "none"},
                                           {"refresh_status", "succeeded"}}}});
    }
    // A written sample's voice is prepared over three reads: pending, running, then succeeded.
    static constexpr std::array<std::string_view, 3> preparation{"pending", "running", "succeeded"};
    // A missing count starts at 0. Reads 0 and 1 give "pending" and "running"; the clamp to 2
    // keeps later ones at "succeeded" and the index inside the array.
    int& reads = voice_seed_reads[exchange.params[0]];
    found->second["refresh_status"] = preparation[static_cast<std::size_t>(std::min(reads, 2))];
    reads += 1;
    return ok(Json{{"voice_seed", found->second}});
}

Reply AccountArea::write_voice_seed(Exchange const& exchange)
{
    auto body = json_body(exchange);
    auto text = body ? text_member(*body, "text") : std::nullopt;
    if (!text) {
        return bad_request("A text is needed.");
    }
    Json& seed = voice_seeds[exchange.params[0]];
    // Null stands for a sample not yet written and counts as revision 0.
    std::uint64_t const revision = seed.is_null() ? 0 : seed["revision"].get<std::uint64_t>();
    // A body without "revision" yields null here, which equals no number, so it is answered as a
    // conflict. The first write sends 0 and is stored as 1.
    if ((*body)["revision"] != revision) {
        return Reply::refusal(409, "voice_seed_conflict", "The sample changed meanwhile.");
    }
    std::uint64_t words = 0;
    bool in_word = false;
    // A word is counted at its first byte after a blank or the start, so runs of blanks count
    // once: "one  two" gives 2. Only space, newline and tab separate words.
    for (char c : *text) {
        bool const blank = c == ' ' || c == '\n' || c == '\t';
        words += (!blank && !in_word) ? 1 : 0;
        in_word = !blank;
    }
    seed = Json{{"text", *text},         {"revision", revision + 1},    {"word_count", words},
                {"source", "seed"},      {"refresh_status", "pending"}};
    // Restarts the preparation, so the next read shows "pending" again even if the previous sample
    // had reached "succeeded".
    voice_seed_reads[exchange.params[0]] = 0;
    return ok(Json{{"voice_seed", seed}});
}

Reply AccountArea::read_project_voice(Exchange const& exchange)
{
    auto found = project_voices.find(exchange.params[0]);
    // A project with no voice is answered with an empty text at revision 0, not with a 404.
    return ok(Json{{"voice_instructions",
                    found != project_voices.end() ? found->second : Json{{"text", ""}, {"revision", 0}}}});
}

Reply AccountArea::write_project_voice(Exchange const& exchange)
{
    auto body = json_body(exchange);
    auto text = body ? text_member(*body, "text") : std::nullopt;
    if (!text) {
        return bad_request("A text is needed.");
    }
    Json& voice = project_voices[exchange.params[0]];
    std::uint64_t const revision = voice.is_null() ? 0 : voice["revision"].get<std::uint64_t>();
    // Same rule as for the voice seed: the writer must name the current revision, 0 for the first
    // write, and a missing one counts as a conflict.
    if ((*body)["revision"] != revision) {
        return Reply::refusal(409, "voice_instructions_conflict", "The voice changed meanwhile.");
    }
    voice = Json{{"text", *text}, {"revision", revision + 1}};
    return ok(Json{{"voice_instructions", voice}});
}

Reply AccountArea::read_rating(Exchange const& exchange)
{
    std::string const operation = exchange.query_value("operation_id").value_or("");
    // The leading "0" lets an absent version parse as 0 where `stoul` would throw on an empty
    // string. It does not alter a number: "12" becomes "012", read in decimal as 12.
    auto const version = static_cast<std::uint32_t>(std::stoul("0" + exchange.query_value("result_version").value_or("")));
    auto found = ratings.find({operation, version});
    if (found == ratings.end()) {
        return Reply::refusal(404, "not_found", "There is no rating.");
    }
    return ok(found->second);
}

Reply AccountArea::write_rating(Exchange const& exchange)
{
    auto body = json_body(exchange);
    auto operation = body ? text_member(*body, "operation_id") : std::nullopt;
    // A missing version reads as null and is refused along with negative numbers, fractions and
    // text.
    if (!operation || !(*body)["result_version"].is_number_unsigned()) {
        return bad_request("An operation and a version are needed.");
    }
    auto const version = (*body)["result_version"].get<std::uint32_t>();
    // Each pair of operation and version has a rating and a revision of its own, so rating version
    // 2 does not touch the rating of version 1.
    Json& rating = ratings[{*operation, version}];
    std::uint32_t const revision = rating.is_null() ? 0 : rating["revision"].get<std::uint32_t>();
    if ((*body)["expected_revision"] != revision) {
        return Reply::refusal(409, "revision_conflict", "The rating changed meanwhile.");
    }
    // The rating is stored as sent, without a check of its value, and read back unchanged.
    rating = Json{{"operation_id", *operation}, {"result_version", version}, {"rating", (*body)["rating"]},
                  {"revision", revision + 1}};
    return ok(rating);
}

Reply AccountArea::read_newsletter(Exchange const&) { return ok(Json{{"preferences", newsletter}}); }

Reply AccountArea::set_newsletter_topic(Exchange const& exchange)
{
    auto body = json_body(exchange);
    auto topic = body ? text_member(*body, "topic") : std::nullopt;
    // Only these two topics are accepted, which keeps a misspelt one from adding a new member to
    // the preferences.
    if (!topic || (*topic != "changelog" && *topic != "tips-offers") || !(*body)["subscribed"].is_boolean()) {
        return bad_request("A topic and a state are needed.");
    }
    newsletter[*topic] = (*body)["subscribed"];
    return ok(Json{{"preferences", newsletter}});
}

Reply AccountArea::read_share_link(Exchange const& exchange)
{
    auto found = share_links.find(exchange.params[0]);
    if (found == share_links.end()) {
        // A project without a link is a normal state, answered with an empty 204, not an error.
        return Reply::empty(204);
    }
    return ok(found->second);
}

Reply AccountArea::make_share_link(Exchange const& exchange)
{
    auto body = json_body(exchange);
    if (!body || (*body)["permission"] != "view") {
        return bad_request("Only view links can be made.");
    }
    Json& link = share_links[exchange.params[0]];
    // A project has one link. Asking again returns the existing one with its view count and
    // protection, still with status 201. The token derives from the project: "p1" gives
    // "share_p1".
    if (link.is_null()) {
        link = Json{{"share_token", "share_" + exchange.params[0]}, {"view_count", 0}, {"password_protected", false}};
    }
    return Reply::json(201, link.dump());
}

Reply AccountArea::protect_share_link(Exchange const& exchange)
{
    // The route names the link by its token, while `share_links` is keyed by project, hence the
    // search.
    Json* link = link_by_token(exchange.params[0]);
    auto body = json_body(exchange);
    if (!link) {
        return Reply::refusal(404, "not_found", "There is no such link.");
    }
    // Presence matters: null is a request to lift the protection, while a body without the member
    // is refused.
    if (!body || !body->contains("password")) {
        return bad_request("A password or null is needed.");
    }
    auto const& password = (*body)["password"];
    // The password goes into its own map and only the flag into the link, because the link record
    // is what the replies send out. An empty string still counts as a password.
    if (password.is_string()) {
        share_link_passwords[exchange.params[0]] = password.get<std::string>();
    } else {
        share_link_passwords.erase(exchange.params[0]);
    }
    (*link)["password_protected"] = password.is_string();
    return ok(*link);
}

Reply AccountArea::delete_share_link(Exchange const& exchange)
{
    for (auto it = share_links.begin(); it != share_links.end(); ++it) {
        if (it->second["share_token"] == exchange.params[0]) {
            share_links.erase(it);
            // Returning at once matters, since the loop's iterator is no longer valid after the
            // erase.
            return Reply::empty(204);
        }
    }
    return Reply::refusal(404, "not_found", "There is no such link.");
}

// The pointer leads into `share_links`, so callers change the stored link through it. It is null
// for an unknown token and must not be used after that link is erased.
AccountArea::Json* AccountArea::link_by_token(std::string const& token)
{
    for (auto& [project, link] : share_links) {
        if (link["share_token"] == token) {
            return &link;
        }
    }
    return nullptr;
}

// The public page of a link on the web origin: each opening counts one view; a protected link
// opens only through its password, which is checked here and never shown.
Reply AccountArea::view_shared(std::string const& token, std::optional<std::string> const& password)
{
    Json* link = link_by_token(token);
    if (!link) {
        return Reply::refusal(404, "not_found", "There is no such link.");
    }
    if ((*link)["password_protected"] == true) {
        auto kept = share_link_passwords.find(token);
        if (!password || kept == share_link_passwords.end() || kept->second != *password) {
            // The status tells the two cases apart: 401 when no password was offered, 403 when one
            // was offered and did not match. Neither counts as a view.
            return Reply::refusal(password ? 403 : 401, "password_required", "This project needs its password.");
        }
    }
    (*link)["view_count"] = (*link)["view_count"].get<std::uint64_t>() + 1;
    Reply page{200, "<!doctype html><title>Shared project</title>", {{"Content-Type", "text/html"}}};
    return page;
}

// This route passes no password, so a protected link is answered with 401 here.
Reply AccountArea::open_shared(Exchange const& exchange) { return view_shared(exchange.params[0], std::nullopt); }

Reply AccountArea::unlock_shared(Exchange const& exchange)
{
    auto body = json_body(exchange);
    auto password = body ? text_member(*body, "password") : std::nullopt;
    // A missing password becomes an empty one, so this route answers a protected link with 403
    // where plain opening gives 401. A link without protection opens and counts a view whatever
    // the body holds.
    return view_shared(exchange.params[0], password ? std::optional<std::string>(*password) : std::optional<std::string>(""));
}

}  // namespace standin
