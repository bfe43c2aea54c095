// Typing without an input method server, with dead keys and compose sequences.

#include "vorn_linux/input_method/compose_input.h"

#include <xcb/xcb.h>

#include "util/utf8.h"
#include "vorn_linux/keyboard/keyboard_state.h"
#include "vorn_linux/keyboard/xkb_keyboard_layout.h"

namespace vorn_linux {

// Typing without a server runs each key's keysym through an xkb compose state and falls back to
// the text the layout gives. The compose status picks the path: a sequence under way gathers what
// it shows in pending_ and marks it, a finished one is inserted, and a cancelled one has its shown
// text inserted before the key is typed by itself. pending_ mirrors the marked text, so it is
// cleared whenever that text is replaced or dropped.
bool is_typed_text(std::string_view text)
{
    if (text.empty()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size();) {
        auto const c = util::utf8::decode_lossy(text, i);
        if (c.c < 0x20 || (c.c >= 0x7f && c.c <= 0x9f)) {
            return false;
        }
        i += c.len;
    }
    return true;
}

// Without a compose table compose_ stays null, and handle_key then types plain layout text.
ComposeInput::ComposeInput(KeyboardState& keyboard, vorn::TextInputClient client)
    : keyboard_(keyboard),
      client_(client),
      compose_(keyboard.compose_table() ? xkb_compose_state_new(keyboard.compose_table(), XKB_COMPOSE_STATE_NO_FLAGS)
                                        : nullptr)
{
}

bool ComposeInput::handle_key(xcb_key_press_event_t const& event, vorn::KeyDownEvent const& key_down)
{
    vorn::Modifiers const& held = key_down.keystroke.modifiers;
    if (held.control || held.platform || held.function) {
        return false;
    }
    xkb_keysym_t const keysym = keyboard_.keysym(event);
    std::string const text = keyboard_.typed_text(event);
    // A key the compose state ignores, such as Shift, leaves its status unchanged. Reading
    // COMPOSING again would treat that key as a step of the sequence, so an ignored key counts as
    // NOTHING and the sequence waits.
    xkb_compose_feed_result const fed =
        compose_ ? xkb_compose_state_feed(compose_.get(), keysym) : XKB_COMPOSE_FEED_IGNORED;
    xkb_compose_status const status =
        fed == XKB_COMPOSE_FEED_ACCEPTED ? xkb_compose_state_get_status(compose_.get()) : XKB_COMPOSE_NOTHING;
    switch (status) {
    case XKB_COMPOSE_COMPOSING:
        // Dead keys show their accent; a compose key shows nothing of its own.
        if (auto dead = dead_key_character(keysym); !dead.empty()) {
            pending_ += dead;
            show_pending();
        } else if (is_typed_text(text)) {
            pending_ += text;
            show_pending();
        }
        // Taken even when nothing was shown, as with the compose key itself.
        return true;
    case XKB_COMPOSE_COMPOSED: {
        // The first call only measures, without the terminator; the second needs room for it,
        // hence the + 1. Both come before the reset, which forgets the result.
        int const size = xkb_compose_state_get_utf8(compose_.get(), nullptr, 0);
        std::string composed(static_cast<std::size_t>(std::max(size, 0)), '\0');
        xkb_compose_state_get_utf8(compose_.get(), composed.data(), composed.size() + 1);
        xkb_compose_state_reset(compose_.get());
        pending_.clear();
        client_.insert_text(composed, vorn::TextInputRange::none());
        return true;
    }
    // The shown text goes in first, then the key takes the ordinary path below: a dead acute
    // followed by q gives ´ and then q.
    case XKB_COMPOSE_CANCELLED:
        xkb_compose_state_reset(compose_.get());
        flush_pending();
        break;
    case XKB_COMPOSE_NOTHING: break;
    }
    if (!is_typed_text(text)) {
        return false;
    }
    client_.insert_text(text, vorn::TextInputRange::none());
    return true;
}

void ComposeInput::reset()
{
    if (compose_) {
        xkb_compose_state_reset(compose_.get());
    }
    if (!pending_.empty()) {
        // Cleared first, so that show_pending takes its empty branch and unmarks.
        pending_.clear();
        show_pending();
    }
}

void ComposeInput::show_pending()
{
    if (pending_.empty()) {
        client_.set_marked_text("", vorn::TextInputRange::none(), vorn::TextInputRange::none());
        client_.unmark_text();
        return;
    }
    // The caret after the accent.
    std::uint64_t const end = util::utf8::utf16_length(pending_);
    client_.set_marked_text(pending_, {end, 0}, vorn::TextInputRange::none());
}

void ComposeInput::flush_pending()
{
    if (pending_.empty()) {
        return;
    }
    client_.insert_text(pending_, vorn::TextInputRange::none());
    pending_.clear();
}

}  // namespace vorn_linux
