// The installed fonts as fontconfig lists them.

#include "vorn_linux/text/fontconfig_fonts.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include <fontconfig/fontconfig.h>

namespace vorn_linux {

using vorn::FontStyle;
using vorn::FontWeight;

namespace {

// The strings inside a pattern belong to that pattern, so the path is copied into the returned
// FontFile, which stays valid after the callers destroy their font set. A pattern without a file
// gives nullopt and is skipped by both callers; one without an index counts as face 0.
std::optional<FontFile> file_of(FcPattern* pattern)
{
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch) {
        return std::nullopt;
    }
    FcPatternGetInteger(pattern, FC_INDEX, 0, &index);
    return FontFile{reinterpret_cast<char const*>(file), index};
}

}  // namespace

util::Result<FontconfigFonts> FontconfigFonts::system()
{
    // This loads a separate configuration and does not make it fontconfig's current one, so the
    // returned object is its sole owner and the destructor may destroy it.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) {
        return util::fail("fontconfig could not load its configuration");
    }
    return FontconfigFonts(config);
}

util::Result<FontconfigFonts> FontconfigFonts::from_file(std::string const& path)
{
    // fontconfig looks for relative names in its own configuration folder.
    std::string absolute = std::filesystem::absolute(path).string();
    FcConfig* config = FcConfigCreate();
    if (!config || !FcConfigParseAndLoad(config, reinterpret_cast<FcChar8 const*>(absolute.c_str()), FcTrue) ||
        !FcConfigBuildFonts(config)) {
        // No FontconfigFonts owns the configuration yet, so a failed parse or font scan has to
        // release it here; it is null when creation itself failed.
        if (config) {
            FcConfigDestroy(config);
        }
        return util::fail("fontconfig could not read the configuration " + path);
    }
    return FontconfigFonts(config);
}

FontconfigFonts::FontconfigFonts(FontconfigFonts&& other) noexcept : config_(std::exchange(other.config_, nullptr)) {}

FontconfigFonts& FontconfigFonts::operator=(FontconfigFonts&& other) noexcept
{
    // After the swap the old configuration sits in `other`, whose destructor releases it.
    // Assigning an object to itself changes nothing.
    std::swap(config_, other.config_);
    return *this;
}

FontconfigFonts::~FontconfigFonts()
{
    if (config_) {
        FcConfigDestroy(config_);
    }
}

std::vector<std::string> FontconfigFonts::families() const
{
    std::vector<std::string> out;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* set = FcFontList(config_, pattern, objects);
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* family = nullptr;
        // A font can carry several family names, for instance in different languages; value 0, the
        // first one, is taken.
        if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch) {
            out.emplace_back(reinterpret_cast<char const*>(family));
        }
    }
    if (set) {
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return out;
}

std::vector<FontFile> FontconfigFonts::family_files(std::string_view family) const
{
    std::vector<FontFile> out;
    // A string_view need not end in a null character, which fontconfig expects, hence the copy.
    std::string name(family);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<FcChar8 const*>(name.c_str()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
    FcFontSet* set = FcFontList(config_, pattern, objects);
    for (int i = 0; set && i < set->nfont; ++i) {
        if (auto file = file_of(set->fonts[i])) {
            out.push_back(std::move(*file));
        }
    }
    if (set) {
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    std::sort(out.begin(), out.end(), [](FontFile const& a, FontFile const& b) {
        return std::tie(a.path, a.index) < std::tie(b.path, b.index);
    });
    return out;
}

std::optional<FontFile> FontconfigFonts::file_for_char(char32_t c, std::string_view family, FontWeight weight,
                                                       FontStyle style, bool color) const
{
    std::string name(family);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<FcChar8 const*>(name.c_str()));
    // Fontconfig has its own weight scale: OpenType 400 becomes 80 and 700 becomes 200.
    FcPatternAddDouble(pattern, FC_WEIGHT, FcWeightFromOpenTypeDouble(weight));
    FcPatternAddInteger(pattern, FC_SLANT,
                        style == FontStyle::Italic    ? FC_SLANT_ITALIC
                        : style == FontStyle::Oblique ? FC_SLANT_OBLIQUE
                                                      : FC_SLANT_ROMAN);
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, c);
    // The character set, like the colour flag below, only influences the ranking. Neither excludes
    // a font, so a colour request can still end in a monochrome face.
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    if (color) {
        FcPatternAddBool(pattern, FC_COLOR, FcTrue);
    }
    FcConfigSubstitute(config_, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // FcFalse turns trimming off, so fonts that add no new characters stay in the list, best match
    // first.
    FcFontSet* sorted = FcFontSort(config_, pattern, FcFalse, nullptr, &result);
    std::optional<FontFile> found;
    for (int i = 0; sorted && i < sorted->nfont && !found; ++i) {
        FcCharSet* chars = nullptr;
        // A font can rank high by family or style and still lack the character, so each
        // candidate's own set is checked and the first that has it wins.
        if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &chars) == FcResultMatch && FcCharSetHasChar(chars, c)) {
            found = file_of(sorted->fonts[i]);
        }
    }
    if (sorted) {
        FcFontSetDestroy(sorted);
    }
    FcCharSetDestroy(wanted);
    FcPatternDestroy(pattern);
    return found;
}

}  // namespace vorn_linux
