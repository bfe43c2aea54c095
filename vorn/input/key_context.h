#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "util/error.h"
#include "util/shared_string.h"

namespace vorn {

// One entry of a key context: an identifier ("Editor") or a pair ("os=linux").
struct ContextEntry {
    util::SharedString key;
    std::optional<util::SharedString> value;
    friend bool operator==(ContextEntry const&, ContextEntry const&) = default;
};

// What an element of the dispatch path says about where the writer is, for key bindings. At most
// one entry per key: the first one added wins.
class KeyContext {
public:
    KeyContext() = default;
    // A context holding os=linux.
    static KeyContext new_with_defaults();
    // Identifiers and key=value pairs separated by white space ("TextArea submits", "mode = full").
    // Text with any other character is refused rather than read without end.
    static util::Result<KeyContext> parse(std::string_view source);

    void add(util::SharedString identifier);
    void set(util::SharedString key, util::SharedString value);
    void extend(KeyContext const& other);
    bool contains(std::string_view key) const;
    std::optional<util::SharedString> get(std::string_view key) const;
    bool empty() const { return entries_.empty(); }
    std::vector<ContextEntry> const& entries() const { return entries_; }

    friend bool operator==(KeyContext const&, KeyContext const&) = default;

private:
    std::vector<ContextEntry> entries_;
};

// The contexts of a dispatch path, root first.
using ContextStack = std::span<KeyContext const>;

// A condition over a context stack, written like "TextArea && submits", "Workspace > Editor",
// "!Dialog" or "os == linux".
class KeyBindingContextPredicate {
public:
    enum class Kind { Identifier, Equal, NotEqual, Child, Not, And, Or };
    using Owned = std::unique_ptr<KeyBindingContextPredicate>;

    static util::Result<Owned> parse(std::string_view source);

    static Owned identifier(util::SharedString name);
    static util::Result<Owned> new_eq(Owned left, Owned right);
    static util::Result<Owned> new_neq(Owned left, Owned right);
    static Owned new_and(Owned left, Owned right);
    static Owned new_or(Owned left, Owned right);
    static Owned new_child(Owned parent, Owned child);
    static Owned new_not(Owned operand);

    Kind kind() const { return kind_; }
    // The number of nodes on the longest path from this one down, itself included.
    int depth() const { return depth_; }
    // Whether the predicate holds on the innermost of `contexts`; `Not` looks at the whole stack.
    bool eval_inner(ContextStack contexts, ContextStack whole_stack) const;
    bool eval(ContextStack stack) const { return eval_inner(stack, stack); }
    // The deepest number of contexts (from the root) on which the predicate holds, if any.
    std::optional<std::size_t> match_depth(ContextStack stack) const;
    // Whether this predicate holds wherever `other` holds, by their form.
    bool is_superset(KeyBindingContextPredicate const& other) const;

    // The predicate written back as text, fully parenthesised where operators nest.
    std::string to_string() const;

    friend bool operator==(KeyBindingContextPredicate const& a, KeyBindingContextPredicate const& b);

private:
    explicit KeyBindingContextPredicate(Kind kind) : kind_(kind) {}

    Kind kind_;
    int depth_ = 1;
    // Identifier: the name in `first`. Equal, NotEqual: key and value.
    util::SharedString first;
    util::SharedString second;
    // Child: parent and child. Not: the operand in `left`. And, Or: left and right.
    Owned left;
    Owned right;
};

}  // namespace vorn
