// The stuck offer's countdown: each edit of the followed page starts it afresh, and when it runs
// out the offer shows, unless the writer is elsewhere or was offered ideas less than ten minutes ago.

#include "util/log.h"
#include "vorn/window/window.h"
#include "companion/dock/dock.h"
#include "companion/offer/countdown.h"
#include "companion/vael.h"

namespace workspace::vael {

namespace {

constexpr std::string_view offer_target = "workspace::vael::offer";

}  // namespace

void Vael::wait_to_offer(runtime::Duration delay, vorn::Window& window, vorn::Context<Vael>& cx)
{
    // Replacing the task cancels the countdown before it, so only the last edit's wait counts.
    offer_->wait(cx.spawn_in(window, [delay](vorn::WeakEntity<Vael> self, vorn::AsyncWindowContext cx) -> vorn::Task<void> {
        co_await cx.app().background_executor().timer(delay);
        // A companion that went has dropped its countdown, which is cancelled, not lost: the task
        // only wakes up once more to find it gone.
        if (!self.upgrade()) {
            co_return;
        }
        auto offered = cx.update([&](vorn::Window& window, vorn::App& app) {
            return self.update(app, [&](Vael& v, vorn::Context<Vael>& c) { v.offer(window, c); }).has_value();
        });
        if (!offered || !*offered) {
            util::log::debug(offer_target, "Vael went as it waited to offer ideas");
        }
    }));
}

void Vael::offer(vorn::Window& window, vorn::Context<Vael>& cx)
{
    auto const decision = offer_->ran_out(window.active, cx.background_executor().now());
    if (auto const* wait = std::get_if<offer::Wait>(&decision)) {
        wait_to_offer(wait->left, window, cx);
        return;
    }
    if (!std::holds_alternative<offer::Show>(decision)) {
        return;
    }
    dock_->show();
    cx.notify();
}

void Vael::edited_followed_page(vorn::Window& window, vorn::Context<Vael>& cx)
{
    if (offer_->edited()) {
        cx.notify();
    }
    wait_to_offer(offer::quiet, window, cx);
}

}  // namespace workspace::vael
