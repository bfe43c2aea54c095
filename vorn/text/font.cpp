// Hashing the font and glyph records.

#include "vorn/text/font.h"

#include "vorn/text/text_hash.h"

namespace vorn {

namespace {

// Shared by the hashes of `Font` and `FontKey`, which hold these three parts under different field
// names.
void hash_family_and_lists(TextHasher& h, SharedString const& family, FontFeatures const& features,
                           std::optional<FontFallbacks> const& fallbacks)
{
    h.write_bytes(family.view());
    // The counts go in ahead of the items, so that the input marks where one list stops and the
    // next part starts.
    h.write(features.entries().size());
    for (auto const& [tag, value] : features.entries()) {
        h.write_bytes(tag.view());
        h.write(value);
    }
    // Separates no fallbacks from an empty fallback list, which equality also treats as different.
    h.write(fallbacks.has_value());
    if (fallbacks) {
        h.write(fallbacks->families().size());
        for (auto const& name : fallbacks->families()) {
            h.write_bytes(name.view());
        }
    }
}

}  // namespace

std::size_t FontHash::operator()(Font const& font) const noexcept
{
    TextHasher h;
    hash_family_and_lists(h, font.family, font.features, font.fallbacks);
    h.write_float(font.weight);
    h.write(static_cast<std::uint8_t>(font.style));
    return h.finish();
}

// Leaves out weight and style, because the key has neither: the bold and the regular face of one
// family share a key.
std::size_t FontKeyHash::operator()(FontKey const& key) const noexcept
{
    TextHasher h;
    hash_family_and_lists(h, key.font_family, key.font_features, key.font_fallbacks);
    return h.finish();
}

// Covers the same three fields that equality compares, so equal keys feed in equal values.
std::size_t FontIdWithSizeHash::operator()(FontIdWithSize const& key) const noexcept
{
    TextHasher h;
    h.write(key.font_id.value);
    h.write_float(key.font_size.value);
    h.write_float(key.letter_spacing);
    return h.finish();
}

std::size_t RenderGlyphParamsHash::operator()(RenderGlyphParams const& p) const noexcept
{
    TextHasher h;
    h.write(p.font_id.value);
    h.write(p.glyph_id.value);
    h.write_float(p.font_size.value);
    // Variant, scale and rendering flags all go in, so one glyph drawn at two subpixel positions
    // gives two different inputs.
    h.write(p.subpixel_variant.x);
    h.write(p.subpixel_variant.y);
    h.write_float(p.scale_factor);
    h.write(p.is_emoji);
    h.write(p.subpixel_rendering);
    h.write(p.dilation);
    return h.finish();
}

}  // namespace vorn
