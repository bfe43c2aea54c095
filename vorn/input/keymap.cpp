// Key bindings loaded from their actions and the keymap that matches keystrokes to them.

#include "vorn/input/keymap.h"

#include <algorithm>
#include <unordered_set>

#include <fmt/format.h>

#include "util/fatal.h"
#include "util/try.h"
#include "util/utf8.h"
#include "vorn/input/no_action.h"

namespace vorn {

namespace {

[[noreturn]] void unexpected_error(std::string_view debug_text)
{
    util::fatal(fmt::format("called `Result::unwrap()` on an `Err` value: {}", debug_text));
}

bool is_no_action(Action const& action) { return action.type_id() == TypeId::of<NoAction>(); }
bool is_unbind(Action const& action) { return action.type_id() == TypeId::of<Unbind>(); }
bool is_disabling(Action const& action) { return is_no_action(action) || is_unbind(action); }

// Whether the disabling binding covers `binding`'s context: it has none, or both have one and its
// predicate holds wherever the binding's does.
bool context_covers(KeyBinding const& disabling, KeyBinding const& binding)
{
    if (!disabling.predicate()) {
        return true;
    }
    return binding.predicate() && disabling.predicate()->is_superset(*binding.predicate());
}

std::string_view unbound_name(KeyBinding const& unbind)
{
    return std::string_view(static_cast<Unbind const&>(unbind.action()).action_name_to_remove);
}

}  // namespace

// ---- bindings ------------------------------------------------------------------------------

KeyBinding KeyBinding::make_boxed(std::string_view keystrokes, std::unique_ptr<Action> action,
                                  std::optional<std::string_view> context)
{
    std::shared_ptr<KeyBindingContextPredicate const> predicate;
    if (context) {
        auto parsed = KeyBindingContextPredicate::parse(*context);
        if (!parsed) {
            unexpected_error(parsed.error().message());
        }
        predicate = std::move(*parsed);
    }
    auto binding = load(keystrokes, std::move(action), std::move(predicate), false, std::nullopt, DummyKeyboardMapper());
    if (!binding) {
        unexpected_error(binding.error().debug_text());
    }
    return std::move(*binding);
}

std::expected<KeyBinding, InvalidKeystrokeError> KeyBinding::load(
    std::string_view keystrokes, std::unique_ptr<Action> action,
    std::shared_ptr<KeyBindingContextPredicate const> context_predicate, bool use_key_equivalents,
    std::optional<util::SharedString> action_input, PlatformKeyboardMapper const& mapper)
{
    KeyBinding binding;
    std::string_view rest = keystrokes;
    while (!rest.empty()) {
        auto const decoded = util::utf8::decode_lossy(rest, 0);
        if (util::utf8::is_white_space(decoded.c)) {
            rest.remove_prefix(decoded.len);
            continue;
        }
        std::size_t end = 0;
        while (end < rest.size()) {
            auto const next = util::utf8::decode_lossy(rest, end);
            if (util::utf8::is_white_space(next.c)) {
                break;
            }
            end += next.len;
        }
        auto keystroke = Keystroke::parse(rest.substr(0, end));
        ORLITH_TRY(keystroke);
        binding.keystrokes_.push_back(mapper.map_key_equivalent(std::move(*keystroke), use_key_equivalents));
        rest.remove_prefix(end);
    }
    binding.action_ = std::move(action);
    binding.context_predicate_ = std::move(context_predicate);
    binding.action_input_ = std::move(action_input);
    return binding;
}

KeyBinding::KeyBinding(KeyBinding const& other)
    : action_(other.action_->boxed_clone()),
      keystrokes_(other.keystrokes_),
      context_predicate_(other.context_predicate_),
      source_index_(other.source_index_),
      action_input_(other.action_input_)
{
}

KeyBinding& KeyBinding::operator=(KeyBinding const& other)
{
    if (this != &other) {
        KeyBinding copy(other);
        *this = std::move(copy);
    }
    return *this;
}

bool KeyBinding::match_prefix(std::span<Keystroke const> typed) const
{
    if (keystrokes_.size() < typed.size()) {
        return false;
    }
    for (std::size_t i = 0; i < typed.size(); ++i) {
        if (!typed[i].matches(keystrokes_[i].keystroke)) {
            return false;
        }
    }
    return true;
}

// ---- the keymap ----------------------------------------------------------------------------

void Keymap::add_bindings(std::vector<KeyBinding> bindings)
{
    for (auto& binding : bindings) {
        std::size_t const index = bindings_.size();
        if (is_disabling(binding.action())) {
            disabled_binding_indices_.push_back(index);
        } else {
            binding_indices_by_action_[binding.action().type_id()].push_back(index);
        }
        bindings_.push_back(std::move(binding));
    }
    ++version_;
}

std::vector<KeyBinding const*> Keymap::bindings_for_action(Action const& action) const
{
    std::vector<KeyBinding const*> result;
    auto it = binding_indices_by_action_.find(action.type_id());
    if (it == binding_indices_by_action_.end()) {
        return result;
    }
    for (std::size_t const index : it->second) {
        KeyBinding const& binding = bindings_[index];
        if (!binding.action().partial_eq(action)) {
            continue;
        }
        bool removed = false;
        for (std::size_t const disabling_index : disabled_binding_indices_) {
            if (disabling_index <= index) {
                continue;
            }
            KeyBinding const& disabling = bindings_[disabling_index];
            if (disabling.keystrokes() != binding.keystrokes() || !context_covers(disabling, binding)) {
                continue;
            }
            if (is_no_action(disabling.action()) || unbound_name(disabling) == binding.action().name()) {
                removed = true;
                break;
            }
        }
        if (!removed) {
            result.push_back(&binding);
        }
    }
    return result;
}

Keymap::Resolution Keymap::resolve_bindings_for_input(std::span<Keystroke const> input,
                                                      ContextStack context_stack) const
{
    struct Complete {
        std::size_t depth;
        std::size_t index;
    };
    boost::container::small_vector<Complete, 1> complete;
    boost::container::small_vector<std::size_t, 1> pending;

    for (std::size_t index = bindings_.size(); index-- > 0;) {
        KeyBinding const& binding = bindings_[index];
        if (binding.keystrokes().size() < input.size() || !binding.match_prefix(input)) {
            continue;
        }
        std::size_t depth = context_stack.size();
        if (binding.predicate()) {
            auto matched = binding.predicate()->match_depth(context_stack);
            if (!matched) {
                continue;
            }
            depth = *matched;
        }
        if (binding.keystrokes().size() == input.size()) {
            complete.push_back({depth, index});
        } else {
            pending.push_back(index);
        }
    }

    std::stable_sort(complete.begin(), complete.end(), [](Complete const& a, Complete const& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.index > b.index;
    });

    Resolution resolution;
    std::optional<std::uint32_t> cutoff;
    boost::container::small_vector<KeyBinding const*, 1> unbinds;
    std::optional<std::size_t> first_result;
    for (auto const& candidate : complete) {
        KeyBinding const& binding = bindings_[candidate.index];
        std::uint32_t const source = binding.source_index().value_or(0);
        if (is_no_action(binding.action())) {
            cutoff = cutoff ? std::min(*cutoff, source) : source;
            continue;
        }
        if (cutoff && source >= *cutoff) {
            continue;
        }
        if (is_unbind(binding.action())) {
            unbinds.push_back(&binding);
            continue;
        }
        bool const unbound = std::any_of(unbinds.begin(), unbinds.end(), [&](KeyBinding const* unbind) {
            return unbind->keystrokes() == binding.keystrokes() && unbound_name(*unbind) == binding.action().name();
        });
        if (unbound) {
            continue;
        }
        if (!first_result) {
            first_result = candidate.index;
        }
        resolution.bindings.push_back(binding);
    }

    // Pending matches, oldest first: a disabling binding withdraws the sequences added before it.
    std::unordered_set<KeystrokeSequence, KeystrokeSequenceHash> sequences;
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
        if (first_result && *it < *first_result) {
            continue;
        }
        KeyBinding const& binding = bindings_[*it];
        if (is_disabling(binding.action())) {
            sequences.erase(binding.keystrokes());
        } else {
            sequences.insert(binding.keystrokes());
        }
    }
    resolution.pending = !sequences.empty();
    return resolution;
}

// ---- the shared cell -----------------------------------------------------------------------

KeymapCell::ReadBorrow::ReadBorrow(KeymapCell const& cell) : cell_(cell)
{
    if (cell_.readers_ < 0) {
        util::fatal("already mutably borrowed: BorrowError");
    }
    ++cell_.readers_;
}

KeymapCell::ReadBorrow::~ReadBorrow() { --cell_.readers_; }

void KeymapCell::add_bindings(std::vector<KeyBinding> bindings)
{
    if (readers_ != 0) {
        util::fatal("already borrowed: BorrowMutError");
    }
    readers_ = -1;
    keymap_.add_bindings(std::move(bindings));
    readers_ = 0;
}

}  // namespace vorn
