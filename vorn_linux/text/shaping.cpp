// Shaping a line: each font run is cut into stretches drawn by one face (the run's font, or the
// face that falls back for characters it lacks), and each stretch is shaped with HarfBuzz, plain
// text a word at a time from the words already shaped.

#include <algorithm>
#include <cmath>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>
#include <hb-ot.h>

#include "util/fatal.h"
#include "util/log.h"
#include "util/utf8.h"
#include "vorn_linux/log_targets.h"
#include "vorn_linux/text/linux_text_state.h"

namespace vorn_linux {

using vorn::Font;
using vorn::FontId;
using vorn::FontRun;
using vorn::GlyphId;
using vorn::LineLayout;
using vorn::Pixels;

namespace {

// Characters that belong to the cluster before them and must be drawn with its face: combining
// marks, joiners, variation selectors, skin-tone modifiers and emoji tags.
bool extends_cluster(char32_t c)
{
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
           (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F) || c == 0x200C || c == 0x200D ||
           (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F) ||
           (c >= 0xE0100 && c <= 0xE01EF);
}

constexpr char32_t emoji_presentation = 0xFE0F;

// Pictographs drawn as colour emoji unless a text selector follows.
bool is_default_emoji(char32_t c)
{
    return (c >= 0x1F300 && c <= 0x1F64F) || (c >= 0x1F680 && c <= 0x1F6FF) || (c >= 0x1F900 && c <= 0x1F9FF) ||
           (c >= 0x1FA70 && c <= 0x1FAFF) || (c >= 0x1F1E6 && c <= 0x1F1FF);
}

}  // namespace

MappedFont::~MappedFont() { ::munmap(const_cast<std::uint8_t*>(bytes.data()), bytes.size()); }

util::Result<std::shared_ptr<MappedFont const>> LinuxTextSystem::State::file_bytes(std::string const& path)
{
    if (auto found = files.find(path); found != files.end()) {
        return found->second;
    }
    int const fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return util::fail(fmt::format("failed to read the font {}", path));
    }
    struct stat status {};
    void* start = MAP_FAILED;
    if (::fstat(fd, &status) == 0 && status.st_size > 0) {
        start = ::mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    }
    ::close(fd);
    if (start == MAP_FAILED) {
        return util::fail(fmt::format("failed to read the font {}", path));
    }
    auto mapped = std::make_shared<MappedFont const>(start, static_cast<std::size_t>(status.st_size));
    files.emplace(path, mapped);
    return mapped;
}

std::optional<FontId> LinuxTextSystem::fallback_face(FontId primary_id, char32_t c, bool color)
{
    auto key = std::tuple{primary_id.value, c, color};
    if (auto found = state_->fallbacks.find(key); found != state_->fallbacks.end()) {
        return found->second;
    }
    FontFace const& primary = face(primary_id);
    auto draws = [&](FontId id) { return face(id).glyph_for_char(c) && (!color || face(id).is_color()); };
    Font like{util::SharedString(primary.family()), {}, std::nullopt, primary.properties().weight,
              primary.properties().style};

    std::optional<FontId> found;
    // The font's own fallback families, the carried serif's own fallback, then the faces added in
    // memory, then the installed fonts.
    std::vector<std::string> families;
    if (primary.fallbacks()) {
        for (auto const& family : primary.fallbacks()->families()) {
            families.emplace_back(family.view());
        }
    }
    if (primary.family() == carried_serif_family) {
        families.emplace_back(carried_serif_fallback_family);
    }
    for (auto const& [family, handle] : state_->memory_source) {
        if (family != primary.family() && std::find(families.begin(), families.end(), family) == families.end()) {
            families.push_back(family);
        }
    }
    for (auto const& family : families) {
        like.family = util::SharedString(family);
        if (auto id = select(like); id && draws(*id)) {
            found = *id;
            break;
        }
    }
    if (!found) {
        auto file = state_->installed.file_for_char(c, primary.family(), primary.properties().weight,
                                                   primary.properties().style, color);
        if (file) {
            auto known = state_->fallback_faces.find({file->path, file->index});
            if (known != state_->fallback_faces.end()) {
                found = known->second;
            } else if (auto bytes = state_->file_bytes(file->path)) {
                auto face = FontFace::load(state_->library, {*bytes, (*bytes)->bytes, file->index, file->path});
                if (face) {
                    found = state_->register_face(std::move(*face));
                    state_->fallback_faces.emplace(std::pair{file->path, file->index}, *found);
                } else {
                    util::log::warn(log_targets::text_system, "{}", face.error().chain_text());
                }
            }
        }
        if (found && !face(*found).glyph_for_char(c)) {
            found.reset();
        }
    }
    state_->fallbacks.emplace(key, found);
    return found;
}

FontId LinuxTextSystem::face_for_char(FontId primary, char32_t c, char32_t next, std::optional<FontId> previous)
{
    if (previous && extends_cluster(c)) {
        return *previous;
    }
    if (c < 0x20) {
        return primary;
    }
    bool wants_color = next == emoji_presentation || (is_default_emoji(c) && next != 0xFE0E);
    FontFace const& primary_face = face(primary);
    if (primary_face.glyph_for_char(c) && (!wants_color || primary_face.is_color())) {
        return primary;
    }
    if (auto id = fallback_face(primary, c, wants_color)) {
        return *id;
    }
    if (wants_color) {
        // No colour face has it: a text face still beats a missing glyph.
        if (primary_face.glyph_for_char(c)) {
            return primary;
        }
        if (auto id = fallback_face(primary, c, false)) {
            return *id;
        }
    }
    if (state_->missing_glyph_sink) {
        state_->missing_glyph_sink->report({c, util::SharedString(primary_face.family())});
    }
    return primary;
}

namespace {

// Each face keeps the words of at most this many distinct neighbourhoods before it starts afresh:
// a novel's vocabulary in its contexts fits, and the memory stays a few megabytes.
constexpr std::size_t max_shaped_words = 1u << 16;

bool plain_ascii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F;
    });
}

}  // namespace

bool LinuxTextSystem::State::shapes_words_apart(FontFace const& face, std::size_t font_id)
{
    auto [known, added] = words_apart.try_emplace(font_id, false);
    if (!added) {
        return known->second;
    }
    auto space = face.glyph_for_char(U' ');
    if (!space) {
        return false;
    }
    // A substitution that matches the space (a ligature or a contextual alternate across words)
    // could join what the word units would keep apart. Kerning against the space is a pair, which
    // the one neighbour each unit is shaped with carries.
    hb_face_t* hb_face = hb_font_get_face(face.hb());
    hb_set_t* lookups = hb_set_create();
    hb_set_t* glyphs = hb_set_create();
    hb_ot_layout_collect_lookups(hb_face, HB_OT_TAG_GSUB, nullptr, nullptr, nullptr, lookups);
    bool apart = true;
    for (hb_codepoint_t lookup = HB_SET_VALUE_INVALID; apart && hb_set_next(lookups, &lookup);) {
        hb_set_clear(glyphs);
        hb_ot_layout_lookup_collect_glyphs(hb_face, HB_OT_TAG_GSUB, lookup, glyphs, glyphs, glyphs, glyphs);
        apart = !hb_set_has(glyphs, *space);
    }
    hb_set_destroy(glyphs);
    hb_set_destroy(lookups);
    known->second = apart;
    return apart;
}

bool LinuxTextSystem::State::shape_words(FontFace const& face, std::size_t font_id, std::string_view text,
                                         std::size_t start, std::size_t end, std::vector<ShapedGlyph>& out)
{
    if (!plain_ascii(text.substr(start, end - start)) || !shapes_words_apart(face, font_id)) {
        return false;
    }
    // The properties the whole text would be shaped with: a word of digits alone would be guessed
    // to have no script.
    hb_buffer_clear_contents(buffer);
    hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), static_cast<unsigned>(start),
                       static_cast<int>(end - start));
    hb_buffer_guess_segment_properties(buffer);
    hb_segment_properties_t properties;
    hb_buffer_get_segment_properties(buffer, &properties);

    auto& words = shaped_words[{font_id, properties.script}];
    // Every unit of the text may be new: the words already shaped stay where this text looks them up.
    if (words.size() + (end - start) > max_shaped_words) {
        words.clear();
    }
    // A unit is a word and the spaces before it, shaped with the character before it and the one
    // after it, which kerning against the space reaches. The space leads: its kerning depends on
    // the glyph after it, which may be a ligature of the word's first letters, while the glyph
    // after a word is always the space, which no substitution of the face touches.
    struct Unit {
        std::size_t start;
        std::size_t end;
        ShapedWord const* word;
    };
    struct NewUnit {
        std::size_t unit;
        std::string key;
        // Where the unit and its neighbours are in the text shaped for the new units.
        std::size_t before;
        std::size_t start;
        std::size_t end;
        std::size_t after;
    };
    std::vector<Unit> units;
    std::vector<NewUnit> new_units;
    std::string key;
    for (std::size_t at = start; at < end;) {
        std::size_t unit_end = at;
        while (unit_end < end && text[unit_end] == ' ') {
            ++unit_end;
        }
        while (unit_end < end && text[unit_end] != ' ') {
            ++unit_end;
        }
        std::size_t before = at > start ? at - 1 : at;
        std::size_t after = unit_end < end ? unit_end + 1 : unit_end;
        // Short enough for most words to need no allocation of their own.
        key.assign(1, static_cast<char>((at - before) | (after - unit_end) << 1));
        key.append(text.substr(before, after - before));
        auto found = words.find(key);
        if (found != words.end() && !found->second.separable) {
            return false;
        }
        if (found == words.end()) {
            new_units.push_back({units.size(), key, before, at, unit_end, after});
        }
        units.push_back({at, unit_end, found == words.end() ? nullptr : &found->second});
        at = unit_end;
    }

    if (!new_units.empty()) {
        // The new units are shaped together, each between its neighbours, in one text: one call
        // costs what the whole text would for these words, where one call a word costs several
        // times that. Each ends with the space after it, so the next one's neighbour before it
        // follows a space as it does in its own text; the text's first unit, which has no
        // neighbour before it, goes first, and its last, which has none after it, last.
        std::stable_partition(new_units.begin(), new_units.end(), [&](NewUnit const& u) { return u.before == u.start; });
        std::stable_partition(new_units.begin(), new_units.end(), [&](NewUnit const& u) { return u.after != u.end; });
        std::string joined;
        for (auto& unit : new_units) {
            std::size_t offset = joined.size();
            joined.append(text.substr(unit.before, unit.after - unit.before));
            unit.end = offset + (unit.end - unit.before);
            unit.after = offset + (unit.after - unit.before);
            unit.start = offset + (unit.start - unit.before);
            unit.before = offset;
        }
        hb_buffer_clear_contents(buffer);
        hb_buffer_add_utf8(buffer, joined.data(), static_cast<int>(joined.size()), 0, static_cast<int>(joined.size()));
        hb_buffer_set_segment_properties(buffer, &properties);
        hb_shape(face.hb(), buffer, nullptr, 0);
        unsigned count = 0;
        hb_glyph_info_t const* infos = hb_buffer_get_glyph_infos(buffer, &count);
        hb_glyph_position_t const* positions = hb_buffer_get_glyph_positions(buffer, &count);

        // The neighbours are shaped only for what they do to the word: each must come out as
        // glyphs of its own, in order, for the word's glyphs to be those the whole text gets.
        unsigned g = 0;
        for (auto const& unit : new_units) {
            while (g < count && infos[g].cluster < unit.before) {
                ++g;
            }
            bool separable = true;
            if (unit.before < unit.start) {
                separable = g < count && infos[g].cluster == unit.before;
                while (g < count && infos[g].cluster < unit.start) {
                    ++g;
                }
            }
            ShapedWord word;
            for (; g < count && infos[g].cluster < unit.end; ++g) {
                separable = separable && infos[g].cluster >= unit.start && (word.glyphs.empty() || infos[g].cluster >= unit.start + word.glyphs.back().cluster);
                word.glyphs.push_back({infos[g].codepoint, static_cast<std::uint32_t>(infos[g].cluster - unit.start),
                                       positions[g].x_advance, positions[g].x_offset, positions[g].y_offset});
            }
            separable = separable && !word.glyphs.empty() && word.glyphs.front().cluster == 0 &&
                        (unit.after == unit.end || (g < count && infos[g].cluster == unit.end));
            word.separable = separable;
            auto stored = words.try_emplace(unit.key, std::move(word)).first;
            if (!separable) {
                return false;
            }
            units[unit.unit].word = &stored->second;
        }
    }

    for (auto const& unit : units) {
        for (ShapedGlyph glyph : unit.word->glyphs) {
            glyph.cluster += static_cast<std::uint32_t>(unit.start);
            out.push_back(glyph);
        }
    }
    return true;
}

namespace {

// Stretches shorter than this are shaped whole every time: what an edit saves on them does not pay
// for keeping them.
constexpr std::size_t min_kept_text = 64;
// How many stretches are kept: the paragraphs being edited, beside the lines of the screens around.
constexpr std::size_t max_kept_texts = 4;

// Whether HarfBuzz marks the text as not to be split before `info`'s glyph.
bool joined_before(hb_glyph_info_t const& info)
{
    return (hb_glyph_info_get_glyph_flags(&info) & HB_GLYPH_FLAG_UNSAFE_TO_CONCAT) != 0;
}

// Appends that mark of each glyph shaped in `buffer` to `joined`.
void append_joined(hb_buffer_t* buffer, std::vector<bool>& joined)
{
    unsigned count = 0;
    hb_glyph_info_t const* infos = hb_buffer_get_glyph_infos(buffer, &count);
    for (unsigned i = 0; i < count; ++i) {
        joined.push_back(joined_before(infos[i]));
    }
}

}  // namespace

void LinuxTextSystem::State::append_shaped(std::vector<ShapedGlyph>& out) const
{
    unsigned count = 0;
    hb_glyph_info_t const* infos = hb_buffer_get_glyph_infos(buffer, &count);
    hb_glyph_position_t const* positions = hb_buffer_get_glyph_positions(buffer, &count);
    for (unsigned i = 0; i < count; ++i) {
        out.push_back({infos[i].codepoint, infos[i].cluster, positions[i].x_advance, positions[i].x_offset, positions[i].y_offset});
    }
}

void LinuxTextSystem::State::keep_shaped(std::size_t font_id, std::string_view text, std::size_t start,
                                         std::vector<ShapedGlyph> const& out)
{
    if (hb_buffer_get_length(buffer) != out.size()) {
        return;
    }
    ShapedText kept{font_id, std::string(text), start, out, {}};
    append_joined(buffer, kept.joined);
    if (shaped_texts.size() == max_kept_texts) {
        shaped_texts.erase(shaped_texts.begin());
    }
    shaped_texts.push_back(std::move(kept));
}

bool LinuxTextSystem::State::shape_again(FontFace const& face, std::size_t font_id, std::string_view text,
                                         std::size_t start, std::size_t end, std::vector<ShapedGlyph>& out)
{
    // The flags cost the shaping a little: only the stretches kept here ask for them.
    struct DefaultFlags {
        hb_buffer_t* buffer;
        ~DefaultFlags() { hb_buffer_set_flags(buffer, HB_BUFFER_FLAG_DEFAULT); }
    } const restore{buffer};
    auto shape = [&](std::size_t from) {
        hb_buffer_clear_contents(buffer);
        hb_buffer_set_flags(buffer, HB_BUFFER_FLAG_PRODUCE_UNSAFE_TO_CONCAT);
        hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), static_cast<unsigned>(from),
                           static_cast<int>(end - from));
        hb_buffer_guess_segment_properties(buffer);
        if (hb_buffer_get_direction(buffer) != HB_DIRECTION_LTR) {
            return false;
        }
        hb_shape(face.hb(), buffer, nullptr, 0);
        return true;
    };
    auto shape_whole = [&] {
        if (!shape(start)) {
            return false;
        }
        append_shaped(out);
        if (end - start >= min_kept_text) {
            keep_shaped(font_id, text, start, out);
        }
        return true;
    };
    if (end - start < min_kept_text) {
        return shape_whole();
    }
    // The kept stretch that shares the most with this one, and where the two texts part.
    std::string_view const now = text.substr(0, end);
    auto kept = shaped_texts.end();
    std::size_t parted = 0;
    for (auto t = shaped_texts.begin(); t != shaped_texts.end(); ++t) {
        if (t->font_id != font_id || t->start != start || t->glyphs.empty()) {
            continue;
        }
        std::string_view const was = std::string_view(t->text).substr(0, std::min(t->text.size(), end));
        auto const shared = static_cast<std::size_t>(std::ranges::mismatch(was, now).in2 - now.begin());
        if (kept == shaped_texts.end() || shared > parted) {
            kept = t;
            parted = shared;
        }
    }
    if (kept == shaped_texts.end() || parted <= start) {
        return shape_whole();
    }

    // The glyphs before the parting are the kept ones up to a cluster start that HarfBuzz leaves
    // free to join shaped pieces at, at least one cluster back (what follows the last may join
    // with it); the rest is shaped again in its text and serves when it too starts free to join,
    // or the cut moves back a cluster.
    std::size_t cut = kept->glyphs.size() - 1;
    while (cut > 0 && kept->glyphs[cut].cluster >= parted) {
        --cut;
    }
    for (int tries = 0; tries < 4 && cut > 0; ++tries, --cut) {
        while (cut > 0 && (kept->joined[cut] || kept->glyphs[cut - 1].cluster == kept->glyphs[cut].cluster)) {
            --cut;
        }
        if (cut == 0) {
            break;
        }
        std::size_t const from = kept->glyphs[cut].cluster;
        if (!shape(from)) {
            return false;
        }
        unsigned count = 0;
        hb_glyph_info_t const* infos = hb_buffer_get_glyph_infos(buffer, &count);
        if (count == 0 || infos[0].cluster != from || joined_before(infos[0])) {
            continue;
        }
        ShapedText again{font_id, std::string(text), start, {}, {}};
        out.assign(kept->glyphs.begin(), kept->glyphs.begin() + static_cast<std::ptrdiff_t>(cut));
        append_shaped(out);
        again.joined.assign(kept->joined.begin(), kept->joined.begin() + static_cast<std::ptrdiff_t>(cut));
        append_joined(buffer, again.joined);
        again.glyphs = out;
        shaped_texts.erase(kept);
        shaped_texts.push_back(std::move(again));
        return true;
    }
    out.clear();
    return shape_whole();
}

void LinuxTextSystem::shape_segment(LineLayout& layout, FontId font_id, FontFace const& primary, std::string_view text,
                                    std::size_t start, std::size_t end, Pixels font_size, float letter_spacing,
                                    float& pen)
{
    FontFace const& f = face(font_id);
    auto& shaped = state_->segment;
    shaped.clear();
    // Font features and letter spacing are rare in running text: those stretches are shaped whole.
    bool const plain = letter_spacing == 0.0f && primary.features().empty();
    bool by_words = plain && state_->shape_words(f, font_id.value, text, start, end, shaped);
    if (!by_words && plain) {
        shaped.clear();
        by_words = state_->shape_again(f, font_id.value, text, start, end, shaped);
    }
    if (!by_words) {
        shaped.clear();
        hb_buffer_t* buffer = state_->buffer;
        hb_buffer_clear_contents(buffer);
        hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), static_cast<unsigned>(start),
                           static_cast<int>(end - start));
        hb_buffer_guess_segment_properties(buffer);

        std::vector<hb_feature_t> features = primary.features();
        if (letter_spacing != 0.0f) {
            // Spaced-out letters are not joined into ligatures or contextual joins.
            for (char const* tag : {"liga", "clig", "dlig", "calt"}) {
                features.push_back({hb_tag_from_string(tag, 4), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END});
            }
        }
        hb_shape(f.hb(), buffer, features.data(), static_cast<unsigned>(features.size()));

        state_->append_shaped(shaped);
    }

    std::size_t const count = shaped.size();
    float k = font_size.value / static_cast<float>(f.metrics().units_per_em);
    float spacing = font_size.value * letter_spacing;

    if (layout.runs.empty() || layout.runs.back().font_id != font_id) {
        layout.runs.push_back({font_id, {}});
    }
    auto& glyphs = layout.runs.back().glyphs;
    // A paragraph is mostly one stretch of hundreds of glyphs: room for them at once, rather than
    // by doubling, but still growing geometrically when many short stretches share the run.
    if (glyphs.capacity() < glyphs.size() + count) {
        glyphs.reserve(std::max<std::size_t>(glyphs.size() + count, 2 * glyphs.capacity()));
    }
    // The start of every cluster in text order, to count the characters a cluster covers.
    std::vector<std::size_t> cluster_starts;
    if (spacing != 0.0f) {
        for (auto const& glyph : shaped) {
            cluster_starts.push_back(glyph.cluster);
        }
        std::sort(cluster_starts.begin(), cluster_starts.end());
        cluster_starts.erase(std::unique(cluster_starts.begin(), cluster_starts.end()), cluster_starts.end());
    }
    for (std::size_t i = 0; i < count; ++i) {
        auto const& glyph = shaped[i];
        glyphs.push_back({GlyphId{glyph.id},
                          {Pixels(pen + static_cast<float>(glyph.x_offset) * k),
                           Pixels(-static_cast<float>(glyph.y_offset) * k)},
                          glyph.cluster,
                          f.is_color()});
        pen += static_cast<float>(glyph.x_advance) * k;
        bool cluster_ends = i + 1 == count || shaped[i + 1].cluster != glyph.cluster;
        if (spacing != 0.0f && cluster_ends) {
            // The spacing follows every character of the cluster.
            std::size_t cluster_start = glyph.cluster;
            auto next = std::upper_bound(cluster_starts.begin(), cluster_starts.end(), cluster_start);
            std::size_t cluster_end = next == cluster_starts.end() ? end : *next;
            for (std::size_t at = cluster_start; at < cluster_end;) {
                pen += spacing;
                at += util::utf8::decode_lossy(text, at).len;
            }
        }
    }
}

LineLayout LinuxTextSystem::layout_line(std::string_view text, Pixels font_size, std::span<FontRun const> runs)
{
    std::unique_lock lock(mutex_);
    LineLayout layout;
    layout.font_size = font_size;
    layout.len = text.size();
    float pen = 0.0f;
    std::size_t offset = 0;
    for (auto const& run : runs) {
        std::size_t end = offset + run.len;
        if (end > text.size() || !util::utf8::is_char_boundary(text, end)) {
            util::fatal("a font run does not end on a character boundary inside the text");
        }
        FontFace const& primary = face(run.font_id);
        float k = font_size.value / static_cast<float>(primary.metrics().units_per_em);
        layout.ascent = std::max(layout.ascent, Pixels(primary.metrics().ascent * k));
        layout.descent = std::max(layout.descent, Pixels(-primary.metrics().descent * k));

        std::size_t segment_start = offset;
        std::optional<FontId> segment_face;
        for (std::size_t i = offset; i < end;) {
            auto decoded = util::utf8::decode_lossy(text, i);
            std::size_t next_at = i + decoded.len;
            char32_t next = next_at < end ? util::utf8::decode_lossy(text, next_at).c : U'\0';
            // ASCII extends no cluster and asks for no colour unless a presentation selector
            // follows: the run's face draws it wherever it has the glyph, as `face_for_char` would
            // find, but without its checks, which prose would pay for every character.
            bool const plain = decoded.c < 0x80 && next != emoji_presentation &&
                               (decoded.c < 0x20 || primary.glyph_for_char(decoded.c));
            FontId chosen = plain ? run.font_id : face_for_char(run.font_id, decoded.c, next, segment_face);
            if (segment_face && chosen != *segment_face) {
                shape_segment(layout, *segment_face, primary, text, segment_start, i, font_size, run.letter_spacing, pen);
                segment_start = i;
            }
            segment_face = chosen;
            i = next_at;
        }
        if (segment_face) {
            shape_segment(layout, *segment_face, primary, text, segment_start, end, font_size, run.letter_spacing, pen);
        }
        offset = end;
    }
    layout.width = Pixels(pen);
    return layout;
}

}  // namespace vorn_linux
