#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "testing/service/service.h"

namespace standin {

// The account area of the REST interface: profile, e-mail sign-in, account set-up, e-mail change,
// security, feedback, the channel grants, preferences, voice, ratings, newsletter and share links,
// each record held in memory. Tests change the records under `Service::lock()`.
class AccountArea : public Area {
public:
    using Json = nlohmann::ordered_json;

    void install(Service& service) override;

    // {"full_name", "preferred_name"}, or none.
    std::optional<Json> profile;
    // The set-up record, or none.
    std::optional<Json> setup_onboarding;
    // Addresses that have an account, with the provider the look-up names (null for none).
    std::map<std::string, Json> accounts;
    // The one-time code of each address that asked for one.
    std::map<std::string, std::string> email_codes;
    std::uint64_t code_cooldown_seconds = 60;
    // The e-mail sign-in routes sit behind the access proxy: a request without a pass the access
    // area issued gets the proxy's 403.
    bool behind_access_proxy = false;
    // The ticket of the browser sign-in that the exchange accepts, and the account it signs in.
    std::optional<std::string> desktop_ticket;
    std::string desktop_ticket_email = "writer@example.com";
    bool desktop_ticket_new_user = false;
    // The browser sign-in page (GET /auth/desktop) issues tickets "browser-ticket-1", ... and
    // sends the browser on to this callback with the ticket and the "state" it was given.
    std::string callback = "orlith://auth/callback";
    int browser_sign_ins = 0;
    // The pending e-mail change: the new address and its code.
    std::optional<std::pair<std::string, std::string>> email_change;
    std::string email = "writer@example.com";
    std::vector<Json> feedback;
    std::vector<std::string> deletion_confirmations;
    int sessions_revoked = 0;

    // The preferences document, or none; writes whose mutation id was seen are not applied twice.
    std::optional<Json> preferences;
    std::set<std::string> applied_mutations;

    std::map<std::string, Json> voice_seeds;     // by project id
    // Reads of each sample since it was written: its voice's preparation moves on with each.
    std::map<std::string, int> voice_seed_reads;
    std::map<std::string, Json> project_voices;  // by project id
    std::map<std::pair<std::string, std::uint32_t>, Json> ratings;

    Json newsletter = Json{{"changelog", false}, {"tips-offers", false}};

    // Share links by project id.
    std::map<std::string, Json> share_links;
    std::map<std::string, std::string> share_link_passwords;  // by share token

    int grants_issued = 0;

private:
    using Route = Reply (AccountArea::*)(Exchange const&);

    // One function per route, in the order `install` mounts them.
    Reply read_profile(Exchange const&);
    Reply change_profile(Exchange const& exchange);
    Reply send_email_code(Exchange const& exchange);
    Reply look_up_email(Exchange const& exchange);
    Reply verify_email_code(Exchange const& exchange);
    Reply send_password_reset(Exchange const& exchange);
    Reply exchange_desktop_ticket(Exchange const& exchange);
    Reply open_browser_sign_in(Exchange const& exchange);
    Reply read_setup(Exchange const&);
    Reply change_setup(Exchange const& exchange);
    Reply send_email_change(Exchange const& exchange);
    Reply verify_email_change(Exchange const& exchange);
    Reply revoke_sessions(Exchange const&);
    Reply request_deletion(Exchange const& exchange);
    Reply send_feedback(Exchange const& exchange);
    Reply grant_realtime_ticket(Exchange const& exchange);
    Reply read_preferences(Exchange const&);
    Reply ensure_preferences(Exchange const&);
    Reply change_preferences(Exchange const& exchange);
    Reply read_voice_seed(Exchange const& exchange);
    Reply write_voice_seed(Exchange const& exchange);
    Reply read_project_voice(Exchange const& exchange);
    Reply write_project_voice(Exchange const& exchange);
    Reply read_rating(Exchange const& exchange);
    Reply write_rating(Exchange const& exchange);
    Reply read_newsletter(Exchange const&);
    Reply set_newsletter_topic(Exchange const& exchange);
    Reply read_share_link(Exchange const& exchange);
    Reply make_share_link(Exchange const& exchange);
    Reply protect_share_link(Exchange const& exchange);
    Reply delete_share_link(Exchange const& exchange);
    Reply open_shared(Exchange const& exchange);
    Reply unlock_shared(Exchange const& exchange);

    Json* link_by_token(std::string const& token);
    Reply view_shared(std::string const& token, std::optional<std::string> const& password);

    // The service the routes were installed in, for the areas they consult.
    Service* service_ = nullptr;
};

}  // namespace standin
