#pragma once

#include <cstddef>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <boost/container/small_vector.hpp>
#include <fmt/format.h>


namespace vorn {

// The modifier keys held during a key press. `platform` is the Super key on Linux ("cmd", "super");
// bindings name the command key "secondary", which on Linux is Ctrl.
struct Modifiers {
    bool control = false;
    bool alt = false;
    bool shift = false;
    bool platform = false;
    bool function = false;

    // How many of the five are held.
    int count() const { return int(control) + int(alt) + int(shift) + int(platform) + int(function); }
    bool any() const { return count() != 0; }

    friend bool operator==(Modifiers, Modifiers) = default;
};

// A key text that could not be read as a keystroke; holds the whole text.
struct InvalidKeystrokeError {
    std::string keystroke;

    // "InvalidKeystrokeError { keystroke: \"ctrl-a-b\" }", the text a failed binding stops with.
    std::string debug_text() const;
    friend bool operator==(InvalidKeystrokeError const&, InvalidKeystrokeError const&) = default;
};

// One key press with the modifiers held during it. Typed keystrokes carry the text the press
// produced in `key_text`; binding keystrokes carry the text written after ">", if any.
struct Keystroke {
    Modifiers modifiers;
    std::string key;
    std::optional<std::string> key_text;

    // Reads one keystroke ("secondary-shift-z", "alt-left", "ctrl--"). Whitespace has no special
    // meaning here: a binding splits its text into keystrokes itself.
    [[nodiscard]] static std::expected<Keystroke, InvalidKeystrokeError> parse(std::string_view source);

    // Whether this typed keystroke satisfies a binding keystroke.
    bool matches(Keystroke const& binding) const;

    // The text `parse` reads back into an equal keystroke ("ctrl-shift-z", "super-s", "a->å").
    std::string unparse() const;
    // The keystroke as menus and tooltips show it on Linux ("Ctrl+Shift+Z", "Super+Enter").
    std::string display_text() const;

    friend bool operator==(Keystroke const&, Keystroke const&) = default;
};

// The form in which a binding holds one keystroke.
struct KeybindingKeystroke {
    Keystroke keystroke;

    Modifiers const& modifiers() const { return keystroke.modifiers; }
    std::string const& key() const { return keystroke.key; }
    friend bool operator==(KeybindingKeystroke const&, KeybindingKeystroke const&) = default;
};

// The keystrokes of one binding, in order.
using KeystrokeSequence = boost::container::small_vector<KeybindingKeystroke, 2>;
// Keystrokes typed so far.
using TypedKeystrokes = boost::container::small_vector<Keystroke, 1>;

struct KeystrokeSequenceHash {
    std::size_t operator()(KeystrokeSequence const& sequence) const noexcept;
};

// "ctrl-s ctrl-x" for a sequence.
std::string unparse(KeystrokeSequence const& sequence);

}  // namespace vorn

template <>
struct fmt::formatter<vorn::Keystroke> : fmt::formatter<std::string_view> {
    auto format(vorn::Keystroke const& keystroke, fmt::format_context& ctx) const
    {
        return fmt::formatter<std::string_view>::format(keystroke.unparse(), ctx);
    }
};
