#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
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

    std::size_t size() const { return frozen_ ? fallbacks_.size() : states_.size(); }
    // A copy: a frozen machine keeps its states in flat tables rather than one object each.
    State<I, O> state(Index index) const { return frozen_ ? flat_state(index) : states_[index]; }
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
            std::uint16_t const target = dense_[std::size_t(row_of_[from]) * column_count_ + column_of_[small]];
            return target == dense_none ? none : target;
        }
        return lookup(from, input);
    }

    // Makes the machine compact for the scans, once it is complete; changing it afterwards undoes
    // that. Inputs below `width` are answered from a table instead of the lookup: the same answers,
    // without the binary search and the predicate calls. Inputs are almost always ASCII text (or,
    // for the token machine, always small), so nearly every step becomes three loads. Inputs that
    // every state answers alike share one column of the table, and states that answer every such
    // input alike share one row: the tries of domain names answer most letters alike, and their
    // last letters lead to states that all answer alike. The states themselves go into flat
    // tables, their lists of classes (the same few lists for thousands of states) held once each:
    // the character machine is kept for the whole run.
    void freeze(std::size_t width)
    {
        thaw();
        build_table(width);
        flatten();
    }

    // The output of a state: from the compact copy once frozen, as that is read on every step.
    std::optional<O> output(Index index) const { return frozen_ ? outputs_[index] : states_[index].output; }

    Index lookup(Index from, I input) const
    {
        if (!frozen_) {
            return lookup(states_[from].explicit_target(input), states_[from].classes, states_[from].fallback, input);
        }
        auto const first = transitions_.begin() + transition_start_[from];
        auto const last = transitions_.begin() + transition_start_[from + 1];
        auto const it = std::lower_bound(first, last, input, [](auto const& entry, I value) { return entry.first < value; });
        return lookup(it != last && it->first == input ? it->second : none, classes_of(from), fallbacks_[from], input);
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
        thaw();
        if (from >= states_.size()) {
            return;
        }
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
        thaw();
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
        thaw();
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

    // How many distinct rows and lists of classes the frozen machine keeps (for tests).
    std::size_t rows() const { return column_count_ == 0 ? 0 : dense_.size() / column_count_; }
    std::size_t class_lists() const { return list_start_.empty() ? 0 : list_start_.size() - 1; }

private:
    static constexpr std::uint16_t dense_none = UINT16_MAX;

    static Index lookup(Index explicit_target, std::span<Class<I> const> classes, Index fallback, I input)
    {
        if (explicit_target != none) {
            return explicit_target;
        }
        for (Class<I> const& entry : classes) {
            if (entry.target != none && entry.predicate(input)) {
                return entry.target;
            }
        }
        return fallback;
    }

    // A state of the flat tables, as one object.
    State<I, O> flat_state(Index index) const
    {
        State<I, O> out;
        out.transitions.assign(transitions_.begin() + transition_start_[index],
                               transitions_.begin() + transition_start_[index + 1]);
        auto const classes = classes_of(index);
        out.classes.assign(classes.begin(), classes.end());
        out.fallback = fallbacks_[index];
        out.output = outputs_[index];
        return out;
    }

    std::span<Class<I> const> classes_of(Index index) const
    {
        std::uint32_t const list = list_of_[index];
        return std::span(class_pool_).subspan(list_start_[list], list_start_[list + 1] - list_start_[list]);
    }

    // The table of targets for inputs below `width`, when its indices can name them all.
    void build_table(std::size_t width)
    {
        if (width > column_of_.size() || states_.size() >= dense_none) {
            return;  // wider than the table's index, or more states than its targets name: keep the lookups
        }
        std::vector<std::vector<std::uint16_t>> columns;
        for (std::size_t input = 0; input < width; ++input) {
            std::vector<std::uint16_t> column(states_.size(), dense_none);
            for (Index from = 0; from < states_.size(); ++from) {
                Index const target = lookup(from, static_cast<I>(input));
                if (target != none) {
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
        std::size_t const count = columns.size();
        std::unordered_map<std::u16string, std::uint16_t> row_numbers;
        std::u16string row(count, u'\0');
        row_of_.resize(states_.size());
        for (Index from = 0; from < states_.size(); ++from) {
            for (std::size_t c = 0; c < count; ++c) {
                row[c] = static_cast<char16_t>(columns[c][from]);
            }
            auto const [found, fresh] = row_numbers.try_emplace(row, static_cast<std::uint16_t>(row_numbers.size()));
            if (fresh) {
                dense_.insert(dense_.end(), row.begin(), row.end());
            }
            row_of_[from] = found->second;
        }
        dense_.shrink_to_fit();
        column_count_ = count;
        dense_width_ = width;
    }

    // Moves the states into the flat tables.
    void flatten()
    {
        transition_start_.reserve(states_.size() + 1);
        list_of_.reserve(states_.size());
        fallbacks_.reserve(states_.size());
        outputs_.reserve(states_.size());
        list_start_.push_back(0);
        for (State<I, O> const& state : states_) {
            transition_start_.push_back(static_cast<std::uint32_t>(transitions_.size()));
            transitions_.insert(transitions_.end(), state.transitions.begin(), state.transitions.end());
            list_of_.push_back(list_for(state.classes));
            fallbacks_.push_back(state.fallback);
            outputs_.push_back(state.output);
        }
        transition_start_.push_back(static_cast<std::uint32_t>(transitions_.size()));
        transitions_.shrink_to_fit();
        class_pool_.shrink_to_fit();
        std::vector<State<I, O>>().swap(states_);
        frozen_ = true;
    }

    // The number of the kept list equal to `classes`, kept now if none is.
    std::uint32_t list_for(std::vector<Class<I>> const& classes)
    {
        auto const same = [&](Class<I> const& a, Class<I> const& b) { return a.predicate == b.predicate && a.target == b.target; };
        for (std::size_t list = 0; list + 1 < list_start_.size(); ++list) {
            auto const kept = std::span(class_pool_).subspan(list_start_[list], list_start_[list + 1] - list_start_[list]);
            if (std::ranges::equal(kept, classes, same)) {
                return static_cast<std::uint32_t>(list);
            }
        }
        class_pool_.insert(class_pool_.end(), classes.begin(), classes.end());
        list_start_.push_back(static_cast<std::uint32_t>(class_pool_.size()));
        return static_cast<std::uint32_t>(list_start_.size() - 2);
    }

    // Back to one object a state, to be changed.
    void thaw()
    {
        if (std::exchange(frozen_, false)) {
            for (Index index = 0; index < fallbacks_.size(); ++index) {
                states_.push_back(flat_state(index));
            }
        }
        dense_width_ = 0;
        column_count_ = 0;
        dense_.clear();
        row_of_.clear();
        transitions_.clear();
        transition_start_.clear();
        class_pool_.clear();
        list_start_.clear();
        list_of_.clear();
        fallbacks_.clear();
        outputs_.clear();
    }

    // The states while the machine is built (and after a change to a frozen one).
    std::vector<State<I, O>> states_;
    bool frozen_ = false;
    // Frozen: a row of `column_count_` targets for each distinct row, and each state's row.
    std::vector<std::uint16_t> dense_;
    std::vector<std::uint16_t> row_of_;
    std::array<std::uint8_t, 256> column_of_{};  // an input's column in its state's row
    std::size_t dense_width_ = 0;
    std::size_t column_count_ = 0;
    // Frozen: every state's transitions one after another, where each state's begin, the distinct
    // lists of classes one after another, where each list begins, each state's list, default and
    // output.
    std::vector<std::pair<I, Index>> transitions_;
    std::vector<std::uint32_t> transition_start_;
    std::vector<Class<I>> class_pool_;
    std::vector<std::uint32_t> list_start_;
    std::vector<std::uint32_t> list_of_;
    std::vector<Index> fallbacks_;
    std::vector<std::optional<O>> outputs_;
};

}  // namespace links::machine
