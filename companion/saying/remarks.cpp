// What the companion says of its own accord, and the copied answer's marker: both go again after
// a while, by a task the companion holds.

#include "vorn/platform/platform.h"
#include "companion/dock/dock.h"
#include "companion/turn/exchange.h"
#include "companion/vael.h"

namespace workspace::vael {

namespace {

constexpr std::chrono::seconds copied_for{2};

}  // namespace

void Vael::speak(util::SharedString text, std::chrono::seconds seconds, bool celebrates, vorn::Context<Vael>& cx)
{
    auto clearing = cx.spawn([seconds](vorn::WeakEntity<Vael> self, vorn::AsyncApp app) -> vorn::Task<void> {
        co_await app.background_executor().timer(seconds);
        (void)self.update(app, [](Vael& v, vorn::Context<Vael>& c) {
            v.dock_->stop_saying();
            c.notify();
        });
    });
    dock_->say(Said{std::move(text), std::move(clearing), celebrates});
    dock_->show();
    cx.notify();
}

void Vael::copy_answer(std::string text, vorn::Context<Vael>& cx)
{
    cx->platform().write_to_clipboard(vorn::ClipboardItem{{vorn::ClipboardString{std::move(text), std::nullopt}}});
    if (!exchange_->turn()) {
        return;
    }
    dock_->mark_copied(exchange_->turn()->id, cx.spawn([](vorn::WeakEntity<Vael> self, vorn::AsyncApp app) -> vorn::Task<void> {
        co_await app.background_executor().timer(copied_for);
        (void)self.update(app, [](Vael& v, vorn::Context<Vael>& c) {
            v.dock_->clear_copied();
            c.notify();
        });
    }));
    cx.notify();
}

}  // namespace workspace::vael
