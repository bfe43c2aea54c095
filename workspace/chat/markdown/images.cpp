// The answers' pictures, fetched only from trusted hosts.

#include "workspace/chat/markdown/images.h"

#include <algorithm>

#include "api/bridge/on_main.h"
#include "util/log.h"
#include "util/url.h"
#include "workspace/covers/fetched.h"

namespace workspace::chat::markdown::images {

namespace {

// Keeps one entry for each picture address and moves it from loading to its outcome. want checks
// the address against the configured hosts, starts a fetch and stores a loading entry that holds
// the task; when the fetch ends, the task replaces the entry and notifies, and find reads whatever
// is there.
constexpr std::string_view images_log = "workspace::chat::markdown::images";

}  // namespace

std::vector<std::string> const& allowed_hosts(vorn::App const& app)
{
    // Static because a reference is returned, which must outlive the call when no hosts are set.
    static std::vector<std::string> const none;
    auto const* set = app.try_global<AllowedHosts>();
    return set ? set->hosts : none;
}

bool is_allowed(std::string_view address, std::vector<std::string> const& hosts)
{
    auto const url = util::url::Url::parse(address);
    // The host is compared as a whole: with "a.example" listed, "b.a.example" is refused.
    return url && url->scheme() == "https" && url->has_host() && std::ranges::find(hosts, url->host()) != hosts.end();
}

void AnswerImages::want(std::string const& address, vorn::Context<AnswerImages>& cx)
{
    if (images_.contains(address)) {
        return;
    }
    auto url = api::Url::parse(address);
    if (!url || !is_allowed(address, allowed_hosts(cx.app()))) {
        // The failure is stored like any outcome, so asking again returns early above.
        images_.emplace(address, covers::CoverImage{covers::CoverImage::Failed{}});
        return;
    }
    // An answer's picture is no request of the writer's account: the client fetches it without
    // a token, straight on the I/O runtime.
    auto fetch = api::spawn(cx.app(), [client = client_, url = *url] { return client.image(url); });
    // The entity is held weakly, so a running fetch does not keep a closed chat's pictures alive.
    auto task = cx.spawn([address, url = std::move(*url), fetch = std::move(fetch)](vorn::WeakEntity<AnswerImages> self,
                                                                               vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        covers::CoverImage image = covers::fetched(co_await std::move(fetch), url, images_log, "an answer's image");
        auto const stored = self.update(cx, [&](AnswerImages& images, vorn::Context<AnswerImages>& cx) {
            // The key already holds the loading entry, which emplace would leave in place.
            images.images_.insert_or_assign(address, std::move(image));
            cx.notify();
        });
        if (!stored) {
            util::log::debug(images_log, "the chat closed while an image loaded");
        }
    });
    images_.emplace(address, covers::CoverImage{covers::CoverImage::Loading{std::move(task)}});
}

covers::CoverImage const* AnswerImages::find(std::string_view address) const
{
    // The map is keyed by std::string without transparent lookup, hence the copy.
    auto const found = images_.find(std::string(address));
    return found == images_.end() ? nullptr : &found->second;
}

}  // namespace workspace::chat::markdown::images
