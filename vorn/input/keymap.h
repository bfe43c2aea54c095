#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <boost/container/small_vector.hpp>

#include "util/shared_string.h"
#include "vorn/base/runtime.h"
#include "vorn/input/action.h"
#include "vorn/input/key_context.h"
#include "vorn/input/keyboard.h"
#include "vorn/input/keystroke.h"

namespace vorn {

// Keystrokes tied to an action, optionally only where a context predicate holds.
class KeyBinding {
public:
    // The constructor every subsystem uses: `KeyBinding::make("secondary-z", Undo{}, "Editor")`.
    // Bindings are written by the program itself, so text that does not parse stops it.
    template <typename A>
    static KeyBinding make(std::string_view keystrokes, A action, std::optional<std::string_view> context = {})
    {
        return make_boxed(keystrokes, std::make_unique<A>(std::move(action)), context);
    }
    static KeyBinding make_boxed(std::string_view keystrokes, std::unique_ptr<Action> action,
                                 std::optional<std::string_view> context);

    // Builds a binding from loaded text; answers the first keystroke that does not parse.
    [[nodiscard]] static std::expected<KeyBinding, InvalidKeystrokeError> load(
        std::string_view keystrokes, std::unique_ptr<Action> action,
        std::shared_ptr<KeyBindingContextPredicate const> context_predicate, bool use_key_equivalents,
        std::optional<util::SharedString> action_input, PlatformKeyboardMapper const& mapper);

    KeyBinding(KeyBinding const& other);
    KeyBinding(KeyBinding&&) noexcept = default;
    KeyBinding& operator=(KeyBinding const& other);
    KeyBinding& operator=(KeyBinding&&) noexcept = default;

    Action const& action() const { return *action_; }
    KeystrokeSequence const& keystrokes() const { return keystrokes_; }
    std::shared_ptr<KeyBindingContextPredicate const> const& predicate() const { return context_predicate_; }
    std::optional<std::uint32_t> source_index() const { return source_index_; }
    std::optional<util::SharedString> const& action_input() const { return action_input_; }

    // Whether the typed keystrokes match this binding's keystrokes position by position.
    bool match_prefix(std::span<Keystroke const> typed) const;

private:
    KeyBinding() = default;

    std::unique_ptr<Action> action_;
    KeystrokeSequence keystrokes_;
    std::shared_ptr<KeyBindingContextPredicate const> context_predicate_;
    std::optional<std::uint32_t> source_index_;
    std::optional<util::SharedString> action_input_;
};

using BindingList = boost::container::small_vector<KeyBinding, 1>;

// Every binding of the application, in the order they were added. Later bindings win over earlier
// ones at the same context depth; deeper contexts win over shallower ones.
class Keymap {
public:
    void add_bindings(std::vector<KeyBinding> bindings);

    // The bindings of `action`, in order of addition, without those a later NoAction or Unbind
    // binding removes.
    std::vector<KeyBinding const*> bindings_for_action(Action const& action) const;

    struct Resolution {
        BindingList bindings;  // highest precedence first
        bool pending = false;  // a longer binding could still complete
    };
    Resolution resolve_bindings_for_input(std::span<Keystroke const> input, ContextStack context_stack) const;

    std::vector<KeyBinding> const& bindings() const { return bindings_; }
    std::uint64_t version() const { return version_; }

private:
    std::vector<KeyBinding> bindings_;
    std::unordered_map<TypeId, boost::container::small_vector<std::size_t, 3>> binding_indices_by_action_;
    std::vector<std::size_t> disabled_binding_indices_;
    std::uint64_t version_ = 0;
};

// The application's keymap, shared by the application and every window's dispatch tree. Matching
// borrows it for reading and adding bindings for writing; the two must never overlap.
class KeymapCell {
public:
    class ReadBorrow {
    public:
        explicit ReadBorrow(KeymapCell const& cell);
        ReadBorrow(ReadBorrow const&) = delete;
        ReadBorrow& operator=(ReadBorrow const&) = delete;
        ~ReadBorrow();
        Keymap const& operator*() const { return cell_.keymap_; }
        Keymap const* operator->() const { return &cell_.keymap_; }

    private:
        KeymapCell const& cell_;
    };

    ReadBorrow borrow() const { return ReadBorrow(*this); }
    // Adds bindings; stops the program when a match holds the keymap.
    void add_bindings(std::vector<KeyBinding> bindings);

private:
    Keymap keymap_;
    mutable int readers_ = 0;
};

}  // namespace vorn
