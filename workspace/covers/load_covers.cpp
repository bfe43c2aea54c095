// Loading the covers the library lists.

#include "api/bridge/on_main.h"
#include "util/log.h"
#include "workspace/covers/fetched.h"
#include "workspace/parts/parts.h"
#include "workspace/workspace.h"

namespace workspace {

namespace {

constexpr std::string_view load_covers_log = "workspace::covers";

}  // namespace

// The image is fetched straight on the I/O runtime: a cover is no request of the writer's account,
// so it needs no identity token, and a sign-in hiccup must not fail it for the workspace's life.
void Workspace::load_covers(vorn::Context<Workspace>& cx)
{
    auto const* projects = cx.read_entity(views_->library).projects().known();
    if (!projects) {
        return;
    }
    for (auto& address : views_->covers.missing(*projects)) {
        auto url = covers::fetch_address(address);
        if (!url) {
            views_->covers.set(std::move(address), covers::CoverImage{covers::CoverImage::Failed{}});
            continue;
        }
        auto fetch = api::spawn(cx.app(), [client = session_->connection.client(), url = *url] { return client.image(url); });
        auto task = cx.spawn([address, url = std::move(*url), fetch = std::move(fetch)](vorn::WeakEntity<Workspace> self,
                                                                                   vorn::AsyncApp cx) mutable -> vorn::Task<void> {
            covers::CoverImage cover = covers::fetched(co_await std::move(fetch), url, load_covers_log, "a cover image");
            auto const stored = self.update(cx, [&](Workspace& workspace, vorn::Context<Workspace>& cx) {
                workspace.views_->covers.set(address, std::move(cover));
                cx.notify();
            });
            if (!stored) {
                util::log::debug(load_covers_log, "the workspace closed while a cover loaded");
            }
        });
        views_->covers.set(std::move(address), covers::CoverImage{covers::CoverImage::Loading{std::move(task)}});
    }
}

}  // namespace workspace
