// What the companion says of its own accord, and the copied answer's marker: both go again after
// a while, by a task the companion holds.

#include "vorn/platform/platform.h"
#include "workspace/vael/vael.h"

namespace workspace::vael {

namespace {

constexpr std::chrono::seconds copied_for{2};

}  // namespace

void Vael::speak(util::SharedString text, std::chrono::seconds seconds, bool celebrates, vorn::Context<Vael>& cx)
{
    auto clearing = cx.spawn([seconds](vorn::WeakEntity<Vael> self, vorn::AsyncApp app) -> vorn::Task<void> {
        co_await app.background_executor().timer(seconds);
        (void)self.update(app, [](Vael& v, vorn::Context<Vael>& c) {
            v.saying.reset();
            c.notify();
        });
    });
    saying = Said{std::move(text), std::move(clearing), celebrates};
    hidden = false;
    cx.notify();
}

void Vael::copy_answer(std::string text, vorn::Context<Vael>& cx)
{
    cx->platform().write_to_clipboard(vorn::ClipboardItem{{vorn::ClipboardString{std::move(text), std::nullopt}}});
    if (!turn) {
        return;
    }
    copied = turn->id;
    copied_clearing = cx.spawn([](vorn::WeakEntity<Vael> self, vorn::AsyncApp app) -> vorn::Task<void> {
        co_await app.background_executor().timer(copied_for);
        (void)self.update(app, [](Vael& v, vorn::Context<Vael>& c) {
            v.copied.reset();
            c.notify();
        });
    });
    cx.notify();
}

}  // namespace workspace::vael
