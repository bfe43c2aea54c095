#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "api/client.h"
#include "vorn/app/context.h"
#include "workspace/covers/covers.h"

// The pictures of a chat's answers, fetched only from the image hosts the deployment trusts and
// kept for the chat panel's life: each address is fetched at most once, whatever its outcome.
namespace workspace::chat::markdown::images {

// The three hosts answer images may come from, compared exactly: the service's own image host,
// the user-content host of the search provider and the bucket the service publishes images in.
// Set at start-up from the deployment (ORLITH_ANSWER_IMAGE_HOSTS).
struct AllowedHosts {
    std::vector<std::string> hosts;
};

// The hosts in force; none where start-up set none, so that nothing is fetched.
std::vector<std::string> const& allowed_hosts(vorn::App const& app);

// Whether `address` is an https URL of one of `hosts`; its path, query and port do not matter.
bool is_allowed(std::string_view address, std::vector<std::string> const& hosts);

class AnswerImages {
public:
    // Fetches with `client`, which never sends the writer's token with an image request.
    explicit AnswerImages(api::Client client) : client_(std::move(client)) {}

    // Makes the address known: an allowed new one starts its fetch, any other new one fails at
    // once. A known address, in any state, changes nothing. Never notifies by itself.
    void want(std::string const& address, vorn::Context<AnswerImages>& cx);

    // The address's entry; null while it was never wanted.
    covers::CoverImage const* find(std::string_view address) const;

private:
    api::Client client_;
    std::unordered_map<std::string, covers::CoverImage> images_;
};

}  // namespace workspace::chat::markdown::images
