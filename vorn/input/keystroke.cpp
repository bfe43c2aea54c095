// Keystrokes parsed, matched, written back and shown.

#include "vorn/input/keystroke.h"

#include <array>
#include <utility>
#include <vector>

namespace vorn {

namespace {

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ascii_lower(a[i]) != ascii_lower(b[i])) {
            return false;
        }
    }
    return true;
}

// Sets the modifier that `word` names; false when it names none.
bool apply_modifier_word(std::string_view word, Modifiers& modifiers)
{
    // "secondary" is the command key of bindings written once for every platform: Ctrl on Linux.
    if (equals_ignoring_ascii_case(word, "ctrl") || equals_ignoring_ascii_case(word, "secondary")) {
        modifiers.control = true;
    } else if (equals_ignoring_ascii_case(word, "alt")) {
        modifiers.alt = true;
    } else if (equals_ignoring_ascii_case(word, "shift")) {
        modifiers.shift = true;
    } else if (equals_ignoring_ascii_case(word, "fn")) {
        modifiers.function = true;
    } else if (equals_ignoring_ascii_case(word, "cmd") || equals_ignoring_ascii_case(word, "platform") ||
               equals_ignoring_ascii_case(word, "super") || equals_ignoring_ascii_case(word, "win")) {
        modifiers.platform = true;
    } else {
        return false;
    }
    return true;
}

std::vector<std::string_view> split_at_hyphens(std::string_view source)
{
    std::vector<std::string_view> components;
    std::size_t start = 0;
    while (true) {
        std::size_t const hyphen = source.find('-', start);
        if (hyphen == std::string_view::npos) {
            components.push_back(source.substr(start));
            return components;
        }
        components.push_back(source.substr(start, hyphen - start));
        start = hyphen + 1;
    }
}

void hash_combine(std::size_t& seed, std::size_t value)
{
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

}  // namespace

std::string InvalidKeystrokeError::debug_text() const
{
    std::string quoted;
    for (char c : keystroke) {
        switch (c) {
        case '"': quoted += "\\\""; break;
        case '\\': quoted += "\\\\"; break;
        case '\n': quoted += "\\n"; break;
        case '\r': quoted += "\\r"; break;
        case '\t': quoted += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                quoted += fmt::format("\\u{{{:x}}}", static_cast<unsigned char>(c));
            } else {
                quoted += c;
            }
        }
    }
    return fmt::format("InvalidKeystrokeError {{ keystroke: \"{}\" }}", quoted);
}

std::expected<Keystroke, InvalidKeystrokeError> Keystroke::parse(std::string_view source)
{
    auto invalid = [&] { return std::unexpected(InvalidKeystrokeError{std::string(source)}); };
    auto const components = split_at_hyphens(source);
    Keystroke result;
    bool has_key = false;

    for (std::size_t i = 0; i < components.size(); ++i) {
        std::string_view const component = components[i];
        if (apply_modifier_word(component, result.modifiers)) {
            continue;
        }
        if (i + 1 < components.size()) {
            std::string_view const next = components[i + 1];
            if (next.empty() && source.ends_with('-')) {
                // "ctrl--": the key is the hyphen itself, with the modifiers gathered so far.
                result.key = "-";
                result.key_text.reset();
                return result;
            }
            if (next.size() > 1 && next.front() == '>') {
                result.key = std::string(component);
                result.key_text = std::string(next.substr(1));
                has_key = true;
                ++i;
                continue;
            }
            return invalid();
        }
        if (component.size() == 1 && component[0] >= 'A' && component[0] <= 'Z') {
            result.modifiers.shift = true;
            result.key = std::string(1, ascii_lower(component[0]));
        } else {
            result.key.clear();
            for (char c : component) {
                result.key += ascii_lower(c);
            }
        }
        has_key = true;
    }

    if (!has_key) {
        // Modifier words alone name the modifier key itself ("shift", "ctrl-shift").
        std::array<std::pair<bool Modifiers::*, char const*>, 5> const order{{
            {&Modifiers::shift, "shift"},
            {&Modifiers::control, "control"},
            {&Modifiers::alt, "alt"},
            {&Modifiers::platform, "platform"},
            {&Modifiers::function, "function"},
        }};
        for (auto const& [flag, name] : order) {
            if (result.modifiers.*flag) {
                result.modifiers.*flag = false;
                result.key = name;
                return result;
            }
        }
        return invalid();
    }
    return result;
}

bool Keystroke::matches(Keystroke const& binding) const
{
    if (key_text && *key_text != key) {
        // A binding may name the character a layout or input method produced, held with control
        // or the platform key only.
        Modifiers const expected{.control = modifiers.control, .platform = modifiers.platform};
        if (binding.key == *key_text && binding.modifiers == expected) {
            return true;
        }
    }
    return binding.modifiers == modifiers && binding.key == key;
}

std::string Keystroke::unparse() const
{
    std::string text;
    if (modifiers.control) {
        text += "ctrl-";
    }
    if (modifiers.alt) {
        text += "alt-";
    }
    if (modifiers.shift) {
        text += "shift-";
    }
    if (modifiers.platform) {
        text += "super-";
    }
    if (modifiers.function) {
        text += "fn-";
    }
    text += key;
    if (key_text) {
        text += "->";
        text += *key_text;
    }
    return text;
}

std::string Keystroke::display_text() const
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> named{{
        {"pageup", "Page Up"},
        {"pagedown", "Page Down"},
        {"escape", "Esc"},
        {"backspace", "Backspace"},
        {"delete", "Delete"},
        {"platform", "Super"},
        {"control", "Ctrl"},
        {"function", "Fn"},
        {"space", "Space"},
    }};
    std::string text;
    if (modifiers.control) {
        text += "Ctrl+";
    }
    if (modifiers.alt) {
        text += "Alt+";
    }
    if (modifiers.shift) {
        text += "Shift+";
    }
    if (modifiers.platform) {
        text += "Super+";
    }
    if (modifiers.function) {
        text += "Fn+";
    }
    for (auto const& [name, shown] : named) {
        if (key == name) {
            return text + std::string(shown);
        }
    }
    std::string shown = key;
    if (!shown.empty() && shown[0] >= 'a' && shown[0] <= 'z') {
        shown[0] = char(shown[0] - 'a' + 'A');
    }
    return text + shown;
}

std::size_t KeystrokeSequenceHash::operator()(KeystrokeSequence const& sequence) const noexcept
{
    std::size_t seed = sequence.size();
    std::hash<std::string> hash_text;
    for (auto const& binding : sequence) {
        Keystroke const& k = binding.keystroke;
        Modifiers const m = k.modifiers;
        hash_combine(seed, std::size_t(m.control) | std::size_t(m.alt) << 1 | std::size_t(m.shift) << 2 |
                               std::size_t(m.platform) << 3 | std::size_t(m.function) << 4);
        hash_combine(seed, hash_text(k.key));
        hash_combine(seed, k.key_text.has_value());
        if (k.key_text) {
            hash_combine(seed, hash_text(*k.key_text));
        }
    }
    return seed;
}

std::string unparse(KeystrokeSequence const& sequence)
{
    std::string text;
    for (auto const& binding : sequence) {
        if (!text.empty()) {
            text += ' ';
        }
        text += binding.keystroke.unparse();
    }
    return text;
}

}  // namespace vorn
