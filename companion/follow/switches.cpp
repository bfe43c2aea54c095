// The menu's two switches of reading along: each flips its flag, keeps it on this computer, says
// what it means and starts reading along afresh.

#include "vorn/window/window.h"
#include "companion/follow/reading_along.h"
#include "companion/kept_settings.h"
#include "companion/links.h"
#include "companion/vael.h"

namespace workspace::vael {

void Vael::follow_me(vorn::Window& window, vorn::Context<Vael>& cx)
{
    bool const follows = along_->switch_follows();
    follow::keep_setting(links_->setting_writes(), follow::keys::follows, follows, cx);
    if (follows) {
        speak(util::SharedString::from_static(
                  "I'll read along and keep notes on your story. If a detail clashes with an earlier page, someone turns up who "
                  "left, the timeline slips or a thread gets dropped, I'll let you know."),
              std::chrono::seconds(9), false, cx);
    } else {
        speak(util::SharedString::from_static("Okay, I'll stop reading along. Turn Follow me back on whenever you like."),
              std::chrono::seconds(4), false, cx);
    }
    restart_following(window, cx);
    // A writer back with reading along off hears the recap once they turn it on.
    offer_recap(cx);
}

void Vael::watch_my_voice(vorn::Window& window, vorn::Context<Vael>& cx)
{
    bool const watches = along_->switch_watches_voice();
    follow::keep_setting(links_->setting_writes(), follow::keys::watches_voice, watches, cx);
    if (watches) {
        speak(util::SharedString::from_static(
                  "I'll also tell you when a paragraph drifts far from the writing voice you set for Caret and Dari Vuzar."),
              std::chrono::seconds(6), false, cx);
    } else {
        speak(util::SharedString::from_static("Okay, I won't watch your voice anymore."), std::chrono::seconds(4), false, cx);
    }
    restart_following(window, cx);
}

}  // namespace workspace::vael
