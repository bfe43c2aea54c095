// What the companion says of its own accord, and the copied answer's marker: both go again after
// a while, by a task the companion holds.

#include "vorn/platform/platform.h"
#include "workspace/vael/vael.h"
#include "workspace/vael/state.h"

namespace workspace::vael {

namespace {

constexpr std::chrono::seconds copied_for{2};

}  // namespace

void Vael::speak(util::SharedString text, std::chrono::seconds seconds, bool celebrates, vorn::Context<Vael>& cx)
{
    auto clearing = cx.spawn([seconds](vorn::WeakEntity<Vael> self, vorn::AsyncApp app) -> vorn::Task<void> {
        co_await app.background_executor().timer(seconds);
        (void)self.update(app, [](Vael& v, vorn::Context<Vael>& c) {
            v.state_->saying.reset();
            c.notify();
        });
    });
    state_->saying = Said{std::move(text), std::move(clearing), celebrates};
    state_->hidden = false;
    cx.notify();
}

void Vael::copy_answer(std::string text, vorn::Context<Vael>& cx)
{
    cx->platform().write_to_clipboard(vorn::ClipboardItem{{vorn::ClipboardString{std::move(text), std::nullopt}}});
    if (!state_->turn) {
        return;
    }
    state_->copied = state_->turn->id;
    state_->copied_clearing = cx.spawn([](vorn::WeakEntity<Vael> self, vorn::AsyncApp app) -> vorn::Task<void> {
        co_await app.background_executor().timer(copied_for);
        (void)self.update(app, [](Vael& v, vorn::Context<Vael>& c) {
            v.state_->copied.reset();
            c.notify();
        });
    });
    cx.notify();
}

}  // namespace workspace::vael
