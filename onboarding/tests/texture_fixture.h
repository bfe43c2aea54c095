#pragma once

#include <algorithm>
#include <set>

#include "onboarding/texture/passages.h"
#include "onboarding/texture/scene.h"

namespace texture_fixture {

// A glyph index like the shaped one: every character of the stream but the blank, in code point
// order.
inline onboarding::texture::scene::GlyphIndex index_of(onboarding::texture::passages::Stream const& stream)
{
    std::set<char32_t> const set(stream.chars.begin(), stream.chars.end());
    onboarding::texture::scene::GlyphIndex index;
    for (char32_t const c : set) {
        if (c != U' ') {
            index.emplace(c, static_cast<std::uint16_t>(index.size()));
        }
    }
    return index;
}

}  // namespace texture_fixture
