#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "vorn/input/keystroke.h"

namespace vorn {

// The keyboard layout current when it was asked for: a snapshot that does not follow later changes.
class PlatformKeyboardLayout {
public:
    virtual ~PlatformKeyboardLayout() = default;
    virtual std::string id() const = 0;
    virtual std::string name() const = 0;
};

// Adapts binding keystrokes to the current layout.
class PlatformKeyboardMapper {
public:
    using KeyEquivalents = std::unordered_map<char32_t, char32_t>;

    virtual ~PlatformKeyboardMapper() = default;
    virtual KeybindingKeystroke map_key_equivalent(Keystroke keystroke, bool use_key_equivalents) const = 0;
    virtual KeyEquivalents const* get_key_equivalents() const = 0;
};

// The layout record the platform fills in from its current layout.
class KeyboardLayoutSnapshot final : public PlatformKeyboardLayout {
public:
    KeyboardLayoutSnapshot(std::string id, std::string name) : id_(std::move(id)), name_(std::move(name)) {}
    std::string id() const override { return id_; }
    std::string name() const override { return name_; }

private:
    std::string id_;
    std::string name_;
};

// Leaves every keystroke as written; the mapper every binding of this system is built with.
class DummyKeyboardMapper final : public PlatformKeyboardMapper {
public:
    KeybindingKeystroke map_key_equivalent(Keystroke keystroke, bool) const override
    {
        return KeybindingKeystroke{std::move(keystroke)};
    }
    KeyEquivalents const* get_key_equivalents() const override { return nullptr; }
};

// A mapper over a layout's table of key equivalents (absent for layouts without any): a one-
// character key with an entry is replaced by its equivalent when the caller asks for it. The
// platform builds the table from the layout's identifier.
class KeyEquivalentMapper final : public PlatformKeyboardMapper {
public:
    explicit KeyEquivalentMapper(std::optional<KeyEquivalents> equivalents) : equivalents_(std::move(equivalents)) {}

    KeybindingKeystroke map_key_equivalent(Keystroke keystroke, bool use_key_equivalents) const override;
    KeyEquivalents const* get_key_equivalents() const override { return equivalents_ ? &*equivalents_ : nullptr; }

private:
    std::optional<KeyEquivalents> equivalents_;
};

}  // namespace vorn
