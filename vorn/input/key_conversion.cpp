// Parsing keystrokes and converting keys through the keyboard layout.

#include "vorn/input/key_conversion.h"

#include <algorithm>
#include <array>

namespace vorn {

namespace {

struct SpecialKeyRow {
    std::uint32_t keysym;
    SpecialKey key;
};

constexpr std::optional<std::string_view> no_text;

// Keypad keys name the key they stand for: a keypad arrow is an arrow. Linefeed is what xdotool,
// text expanders and on-screen keyboards press for a typed newline: it is Return to the writer.
constexpr std::array special_keys{
    SpecialKeyRow{0xff0d, {"enter", "\n", false}},     SpecialKeyRow{0xff8d, {"enter", "\n", false}},
    SpecialKeyRow{0xff0a, {"enter", "\n", false}},
    SpecialKeyRow{0xff09, {"tab", "\t", false}},       SpecialKeyRow{0xff89, {"tab", "\t", false}},
    // Shift-tab: the backward tab types nothing.
    SpecialKeyRow{0xfe20, {"tab", no_text, false}},    SpecialKeyRow{0xff1b, {"escape", no_text, false}},
    SpecialKeyRow{0x0020, {"space", " ", false}},      SpecialKeyRow{0xff80, {"space", " ", false}},
    SpecialKeyRow{0xff08, {"backspace", no_text, false}},
    SpecialKeyRow{0xff52, {"up", no_text, true}},      SpecialKeyRow{0xff97, {"up", no_text, true}},
    SpecialKeyRow{0xff54, {"down", no_text, true}},    SpecialKeyRow{0xff99, {"down", no_text, true}},
    SpecialKeyRow{0xff51, {"left", no_text, true}},    SpecialKeyRow{0xff96, {"left", no_text, true}},
    SpecialKeyRow{0xff53, {"right", no_text, true}},   SpecialKeyRow{0xff98, {"right", no_text, true}},
    SpecialKeyRow{0xffff, {"delete", no_text, true}},  SpecialKeyRow{0xff9f, {"delete", no_text, true}},
    SpecialKeyRow{0xff50, {"home", no_text, true}},    SpecialKeyRow{0xff95, {"home", no_text, true}},
    SpecialKeyRow{0xff57, {"end", no_text, true}},     SpecialKeyRow{0xff9c, {"end", no_text, true}},
    SpecialKeyRow{0xff55, {"pageup", no_text, true}},  SpecialKeyRow{0xff9a, {"pageup", no_text, true}},
    SpecialKeyRow{0xff56, {"pagedown", no_text, true}}, SpecialKeyRow{0xff9b, {"pagedown", no_text, true}},
    SpecialKeyRow{0xff63, {"insert", no_text, true}},  SpecialKeyRow{0xff9e, {"insert", no_text, true}},
};

constexpr std::uint32_t keysym_f1 = 0xffbe;
constexpr std::uint32_t keysym_f35 = 0xffe0;

constexpr std::array<std::string_view, 35> function_key_names{
    "f1",  "f2",  "f3",  "f4",  "f5",  "f6",  "f7",  "f8",  "f9",  "f10", "f11", "f12",
    "f13", "f14", "f15", "f16", "f17", "f18", "f19", "f20", "f21", "f22", "f23", "f24",
    "f25", "f26", "f27", "f28", "f29", "f30", "f31", "f32", "f33", "f34", "f35"};

bool is_ascii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool is_lowercase_ascii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

std::string ascii_uppercase(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

// A layout whose letters are not Latin but whose shortcut layout is.
bool needs_command_layout(KeyboardLayoutKeys const& layout)
{
    return !is_ascii(layout.chars_for_modified_key(KeyboardLayoutKeys::a_key, layout_state::none)) &&
           is_ascii(layout.chars_for_modified_key(KeyboardLayoutKeys::a_key, layout_state::command));
}

}  // namespace

std::optional<SpecialKey> special_key(std::uint32_t keysym)
{
    if (keysym >= keysym_f1 && keysym <= keysym_f35) {
        return SpecialKey{function_key_names[keysym - keysym_f1], no_text, true};
    }
    auto const row = std::find_if(special_keys.begin(), special_keys.end(),
                                  [&](SpecialKeyRow const& r) { return r.keysym == keysym; });
    if (row == special_keys.end()) {
        return std::nullopt;
    }
    return row->key;
}

Keystroke parse_keystroke(NativeKeyEvent const& event, KeyboardLayoutKeys const& layout)
{
    Modifiers modifiers = event.modifiers;
    auto const special = special_key(event.keysym);
    if (special && special->takes_function) {
        modifiers.function = false;
    }
    if (special) {
        auto text = special->key_text ? std::optional<std::string>(*special->key_text) : std::nullopt;
        return Keystroke{modifiers, std::string(special->key), std::move(text)};
    }

    auto const chars = [&](unsigned state) { return layout.chars_for_modified_key(event.key_code, state); };
    std::string bare = chars(layout_state::none);
    std::string shifted = chars(layout_state::shift);
    // Shortcuts are held with Ctrl (the secondary modifier here) or Super.
    if (modifiers.control || modifiers.platform || needs_command_layout(layout)) {
        std::string command = chars(layout_state::command);
        std::string command_shifted = chars(layout_state::command | layout_state::shift);
        if (command != command_shifted) {
            shifted = std::move(command_shifted);
        } else if (auto upper = ascii_uppercase(command); upper != command) {
            shifted = std::move(upper);
        }
        bare = std::move(command);
    }

    std::optional<std::string> key_text;
    if (!modifiers.control && !modifiers.platform && !modifiers.function) {
        unsigned state = layout_state::none;
        state |= modifiers.shift ? layout_state::shift : 0;
        state |= modifiers.alt ? layout_state::option : 0;
        state |= event.alt_graph ? layout_state::alt_graph : 0;
        key_text = chars(state);
    }

    std::string key;
    if (!modifiers.shift || is_lowercase_ascii(bare)) {
        key = std::move(bare);
    } else {
        key = std::move(shifted);
        modifiers.shift = false;
    }
    return Keystroke{modifiers, std::move(key), std::move(key_text)};
}

}  // namespace vorn
