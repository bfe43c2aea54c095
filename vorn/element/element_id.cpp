// Element ids: their digest, their text, and the window's stack of them.

#include "vorn/element/element_id.h"

#include <bit>

namespace vorn {

namespace {

// A fast 64-bit mix, one word at a time.
constexpr std::uint64_t seed = 0x517cc1b727220a95ull;

std::uint64_t mix(std::uint64_t state, std::uint64_t word)
{
    // The product wraps modulo 2^64; the seed is odd, so from one state two different words never
    // give the same result.
    return (std::rotl(state, 5) ^ word) * seed;
}

std::uint64_t mix_text(std::uint64_t state, std::string_view text)
{
    // Read as unsigned, so bytes from 0x80 up are not sign-extended where plain char is signed.
    for (unsigned char c : text) {
        state = mix(state, c);
    }
    // Closes the text with a byte UTF-8 never uses, keeping its end apart from an index mixed in
    // after it.
    return mix(state, 0xff);
}

}  // namespace

// Each kind starts from its own tag, 1 to 4, so the integer 7 and a view of entity 7 start from
// different states.
std::uint64_t ElementId::digest() const
{
    struct Visitor {
        std::uint64_t operator()(util::SharedString const& name) const { return mix_text(mix(0, 1), name); }
        std::uint64_t operator()(std::uint64_t integer) const { return mix(mix(0, 2), integer); }
        std::uint64_t operator()(View view) const { return mix(mix(0, 3), view.entity.as_u64()); }
        std::uint64_t operator()(NamedInteger const& named) const
        {
            return mix(mix_text(mix(0, 4), named.name), named.index);
        }
    };
    return std::visit(Visitor{}, value_);
}

// Not unique: the name "row-3" and the name "row" with index 3 both give "row-3".
std::string ElementId::to_string() const
{
    struct Visitor {
        std::string operator()(util::SharedString const& name) const { return std::string(name); }
        std::string operator()(std::uint64_t integer) const { return fmt::format("{}", integer); }
        std::string operator()(View view) const { return fmt::format("view-{}", view.entity.as_u64()); }
        std::string operator()(NamedInteger const& named) const
        {
            return fmt::format("{}-{}", std::string_view(named.name), named.index);
        }
    };
    return std::visit(Visitor{}, value_);
}

void ElementIdStack::push(ElementId id)
{
    // Taken before the id is moved from; the first entry mixes into 0.
    std::uint64_t hash = std::rotl(mix(top_hash(), id.digest()), 26);
    hashes_.push_back(hash);
    ids_.push_back(std::move(id));
}

// Drops both entries together, so the parent's hash is on top again; does nothing when empty.
void ElementIdStack::pop()
{
    if (!hashes_.empty()) {
        hashes_.pop_back();
    }
    if (!ids_.empty()) {
        ids_.pop_back();
    }
}

}  // namespace vorn
