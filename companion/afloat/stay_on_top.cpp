// Keeping the companion's stay-on-top choice.

#include "companion/kept_settings.h"
#include "companion/links.h"
#include "companion/afloat/floating.h"
#include "companion/vael.h"

namespace workspace::vael {

void Vael::stay_on_top(bool on, vorn::Context<Vael>& cx)
{
    floating_->stay_on_top(on);
    links_->setting_writes().keep(std::string(keys::stays_on_top), on ? "on" : "off", "workspace::vael::afloat",
                         "Stay on top could not be kept on this computer: {}", cx);
    if (floating_->afloat()) {
        // Afloat, the choice shows by itself: switched off, the companion comes back at once.
        if (!on) {
            come_back_from_the_screen(cx);
        }
        return;
    }
    if (on) {
        speak(util::SharedString::from_static(
                  "When you leave Orlith, I'll stay on top of your other apps, so you can ask me anything from wherever you are."),
              std::chrono::seconds(6), false, cx);
    } else {
        speak(util::SharedString::from_static("Okay, I'll stay in Orlith's window."), std::chrono::seconds(4), false, cx);
    }
}

}  // namespace workspace::vael
