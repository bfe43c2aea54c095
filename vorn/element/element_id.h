#pragma once

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "util/shared_string.h"
#include "vorn/base/entity_map.h"

namespace vorn {

// The identity of an element among its siblings: a name, a number, a name with a number (a row
// of a list), or the entity of a view ("view-" followed by the entity id).
class ElementId {
public:
    struct View {
        EntityId entity;
        friend bool operator==(View, View) = default;
    };
    struct NamedInteger {
        util::SharedString name;
        std::uint64_t index = 0;
        friend bool operator==(NamedInteger const&, NamedInteger const&) = default;
    };

    ElementId(util::SharedString name) : value_(std::move(name)) {}
    template <std::size_t N>
    ElementId(char const (&name)[N]) : value_(util::SharedString(std::string_view(name, N - 1)))
    {
    }
    ElementId(std::uint64_t integer) : value_(integer) {}
    ElementId(View view) : value_(view) {}
    ElementId(NamedInteger named) : value_(std::move(named)) {}

    static ElementId view(EntityId entity) { return ElementId(View{entity}); }
    static ElementId named_integer(util::SharedString name, std::uint64_t index)
    {
        return ElementId(NamedInteger{std::move(name), index});
    }

    // A 64-bit digest of the id, fed into the running hash of the id stack.
    std::uint64_t digest() const;
    std::string to_string() const;

    friend bool operator==(ElementId const&, ElementId const&) = default;

private:
    std::variant<util::SharedString, std::uint64_t, View, NamedInteger> value_;
};

// The ids of the elements being worked on, outermost first, with a running hash per entry: each
// pushed id is hashed into the hash of the entry below it, so the same path always gives the
// same top hash.
class ElementIdStack {
public:
    void push(ElementId id);
    void pop();
    std::size_t size() const { return ids_.size(); }
    bool empty() const { return ids_.empty(); }
    std::uint64_t top_hash() const { return hashes_.empty() ? 0 : hashes_.back(); }
    std::vector<ElementId> const& ids() const { return ids_; }

private:
    std::vector<ElementId> ids_;
    std::vector<std::uint64_t> hashes_;
};

// The identity of an element across frames: its id path (shared, immutable) and the running hash
// of its last entry. Only the hash is hashed; equality compares the hash first.
class GlobalElementId {
public:
    static GlobalElementId with_hash(std::vector<ElementId> const& ids, std::uint64_t hash)
    {
        return GlobalElementId(std::make_shared<std::vector<ElementId> const>(ids), hash);
    }

    std::vector<ElementId> const& ids() const { return *ids_; }
    std::uint64_t hash() const { return hash_; }

    friend bool operator==(GlobalElementId const& a, GlobalElementId const& b)
    {
        return a.hash_ == b.hash_ && (a.ids_ == b.ids_ || *a.ids_ == *b.ids_);
    }

private:
    GlobalElementId(std::shared_ptr<std::vector<ElementId> const> ids, std::uint64_t hash)
        : ids_(std::move(ids)), hash_(hash)
    {
    }
    std::shared_ptr<std::vector<ElementId> const> ids_;
    std::uint64_t hash_;
};

}  // namespace vorn

template <>
struct std::hash<vorn::GlobalElementId> {
    std::size_t operator()(vorn::GlobalElementId const& id) const noexcept { return id.hash(); }
};

template <>
struct fmt::formatter<vorn::ElementId> : fmt::formatter<std::string_view> {
    auto format(vorn::ElementId const& id, format_context& ctx) const
    {
        return fmt::formatter<std::string_view>::format(id.to_string(), ctx);
    }
};
