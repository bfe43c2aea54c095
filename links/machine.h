#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

// The state machine both stages of link detection run on: the character machine turns characters
// into tokens, the token machine turns tokens into links. States are only ever appended, so an
// index stays valid for the life of the machine; index 0 is the start state.
namespace links::machine {

using Index = std::uint32_t;
inline constexpr Index none = UINT32_MAX;

// A fallback transition: taken when no explicit transition exists and the predicate holds. An
// entry without a target is skipped without asking its predicate.
template <typename I>
struct Class {
    bool (*predicate)(I);
    Index target = none;
};

template <typename I, typename O>
struct State {
    // Explicit transitions, sorted by input so that a lookup is a binary search.
    std::vector<std::pair<I, Index>> transitions;
    std::vector<Class<I>> classes;
    Index fallback = none;  // the default, taken when neither a transition nor a class applies
    std::optional<O> output;

    Index explicit_target(I input) const
    {
        auto const it = std::lower_bound(transitions.begin(), transitions.end(), input,
                                         [](auto const& entry, I value) { return entry.first < value; });
        return it != transitions.end() && it->first == input ? it->second : none;
    }
};

template <typename I, typename O>
class Machine {
public:
    Machine() { states_.emplace_back(); }

    std::size_t size() const { return states_.size(); }
    State<I, O> const& state(Index index) const { return states_[index]; }
    State<I, O>& state(Index index)
    {
        thaw();
        return states_[index];
    }

    // The next state on `input`, or `none`.
    Index next(Index from, I input) const
    {
        auto const small = static_cast<std::size_t>(input);
        if (small < dense_width_) {
            std::uint16_t const target = dense_[from * column_count_ + column_of_[small]];
            return target == dense_none ? none : target;
        }
        return lookup(from, input);
    }

    // Answers every input below `width` from a table instead of the lookup: the same answers,
    // without the binary search and the predicate calls. Inputs are almost always ASCII text (or,
    // for the token machine, always small), so nearly every step becomes two loads. Inputs that
    // every state answers alike share one column of the table: the tries of domain names answer
    // most letters alike, which halves the table the character machine keeps for the whole run.
    // Call it once the machine is complete; changing the machine afterwards drops the table.
    void freeze(std::size_t width)
    {
        thaw();
        for (State<I, O> const& state : states_) {
            outputs_.push_back(state.output);
        }
        std::vector<std::vector<std::uint16_t>> columns;
        if (width > column_of_.size()) {
            return;  // wider than the table's index: keep the lookups
        }
        for (std::size_t input = 0; input < width; ++input) {
            std::vector<std::uint16_t> column(states_.size(), dense_none);
            for (Index from = 0; from < states_.size(); ++from) {
                Index const target = lookup(from, static_cast<I>(input));
                if (target != none) {
                    if (target >= dense_none) {
                        return;  // too many states for the table: keep the lookups
                    }
                    column[from] = static_cast<std::uint16_t>(target);
                }
            }
            auto const same = std::find(columns.begin(), columns.end(), column);
            column_of_[input] = static_cast<std::uint8_t>(same - columns.begin());
            if (same == columns.end()) {
                if (columns.size() > UINT8_MAX) {
                    return;  // more distinct columns than an index byte names: keep the lookups
                }
                columns.push_back(std::move(column));
            }
        }
        column_count_ = columns.size();
        dense_.assign(states_.size() * column_count_, dense_none);
        for (std::size_t c = 0; c < column_count_; ++c) {
            for (Index from = 0; from < states_.size(); ++from) {
                dense_[from * column_count_ + c] = columns[c][from];
            }
        }
        dense_width_ = width;
    }

    // The output of a state: from the compact copy once frozen, as that is read on every step.
    std::optional<O> output(Index index) const
    {
        return outputs_.empty() ? states_[index].output : outputs_[index];
    }

    Index lookup(Index from, I input) const
    {
        State<I, O> const& state = states_[from];
        if (Index const target = state.explicit_target(input); target != none) {
            return target;
        }
        for (Class<I> const& entry : state.classes) {
            if (entry.target != none && entry.predicate(input)) {
                return entry.target;
            }
        }
        return state.fallback;
    }

    Index push(State<I, O> state)
    {
        thaw();
        states_.push_back(std::move(state));
        return static_cast<Index>(states_.size() - 1);
    }

    // Sets the explicit transition of `from` on `input`, replacing any previous one.
    void jump(Index from, I input, Index to)
    {
        if (from >= states_.size()) {
            return;
        }
        thaw();
        auto& transitions = states_[from].transitions;
        auto const it = std::lower_bound(transitions.begin(), transitions.end(), input,
                                         [](auto const& entry, I value) { return entry.first < value; });
        if (it != transitions.end() && it->first == input) {
            it->second = to;
        } else {
            transitions.insert(it, {input, to});
        }
    }

    // Gives `from` a fresh transition on `input` to a copy of the state it led to (or to an empty
    // state), optionally with a new output. Paths through the old target scan as before; only the
    // new path can yield something else.
    Index branch(Index from, I input, std::optional<O> output = std::nullopt)
    {
        Index const old = next(from, input);
        State<I, O> copy = old != none ? states_[old] : State<I, O>{};
        if (output) {
            copy.output = output;
        }
        Index const fresh = push(std::move(copy));
        jump(from, input, fresh);
        return fresh;
    }

    Index classed(std::optional<O> output, std::span<Class<I> const> classes)
    {
        State<I, O> state;
        state.output = output;
        state.classes.assign(classes.begin(), classes.end());
        return push(std::move(state));
    }

    // Adds a word: existing explicit transitions are followed for every character but the last,
    // missing ones get a state with the intermediate output; the last character always gets a new
    // state with `output`, replacing whatever transition was there.
    void word(std::span<I const> characters, O output, O intermediate, std::span<Class<I> const> classes)
    {
        if (characters.empty()) {
            return;
        }
        Index at = 0;
        for (std::size_t i = 0; i + 1 < characters.size(); ++i) {
            Index target = states_[at].explicit_target(characters[i]);
            if (target == none) {
                target = classed(intermediate, classes);
                jump(at, characters[i], target);
            }
            at = target;
        }
        jump(at, characters.back(), classed(output, classes));
    }

private:
    static constexpr std::uint16_t dense_none = UINT16_MAX;

    void thaw()
    {
        dense_width_ = 0;
        column_count_ = 0;
        dense_.clear();
        outputs_.clear();
    }

    std::vector<State<I, O>> states_;
    std::vector<std::uint16_t> dense_;  // a row of `column_count_` targets per state
    std::array<std::uint8_t, 256> column_of_{};  // an input's column in its state's row
    std::vector<std::optional<O>> outputs_;
    std::size_t dense_width_ = 0;
    std::size_t column_count_ = 0;
};

}  // namespace links::machine
