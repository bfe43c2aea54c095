// The Linux text system: families, matching, HarfBuzz shaping with fallback, and rasterising.

#include "vorn_linux/text/linux_text_system.h"

#include <algorithm>
#include <cctype>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <hb.h>

#include <fmt/format.h>

#include "util/fatal.h"
#include "util/log.h"
#include "util/try.h"
#include "vorn_linux/log_targets.h"
#include "vorn_linux/text/font_face.h"
#include "vorn_linux/text/linux_text_state.h"

namespace vorn_linux {

using vorn::AssetData;
using vorn::Bounds;
using vorn::FaceProperties;
using vorn::Font;
using vorn::FontId;
using vorn::FontKey;
using vorn::FontMetrics;
using vorn::GlyphId;
using vorn::MissingGlyphSink;
using vorn::Size;
using vorn::match_face;

namespace {

// The faces embedded in the program (bytes without an owner) are described and opened at their
// first use; bytes from a file or handed in at run time are opened at once, so that what is not a
// font is refused where it is given.
util::Result<std::unique_ptr<FontFace>> open_or_describe(FT_Library library, FaceHandle handle)
{
    return handle.owner ? FontFace::load(library, std::move(handle)) : FontFace::describe(library, std::move(handle));
}

// Only single bytes are folded, so in the default C locale ASCII case is ignored, while the bytes
// of a non-ASCII letter must match exactly.
bool same_family(std::string_view a, std::string_view b)
{
    // The sizes are compared first because this form of std::equal reads as many bytes from `b` as
    // `a` has. The casts matter too: std::tolower is undefined for a negative char.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// The result views either a constant or the caller's own `family`, so that string must outlive it.
// Aliases match by exact case: "orlith sans" comes back unchanged.
std::string_view LinuxTextSystem::alias_for(std::string_view family)
{
    if (family == ".ArdoSans" || family == "Ardo Plex Sans" || family == ".SystemUIFont" || family == "Orlith Sans") {
        return carried_sans_family;
    }
    if (family == ".ArdoMono" || family == "Ardo Plex Mono" || family == "Orlith Mono") {
        return carried_mono_family;
    }
    if (family == "Orlith Serif") {
        return carried_serif_family;
    }
    return family;
}

LinuxTextSystem::LinuxTextSystem(FontconfigFonts installed) : state_(std::make_unique<State>(std::move(installed))) {}

// Defaulted here rather than in the header, where State is incomplete and the unique_ptr could not
// delete it.
LinuxTextSystem::~LinuxTextSystem() = default;

util::Result<std::shared_ptr<LinuxTextSystem>> make_linux_text_system()
{
    auto installed = FontconfigFonts::system();
    ORLITH_TRY(installed);
    return std::make_shared<LinuxTextSystem>(std::move(*installed));
}

// Takes no lock: the caller holds `mutex_`, shared or exclusive, because registering a face can
// move the vector's storage. The face itself is held by pointer and stays put as the vector grows.
FontFace& LinuxTextSystem::face(FontId font_id) const
{
    if (font_id.value >= state_->fonts.size()) {
        util::fatal(fmt::format("font id {} was never given out", font_id.value));
    }
    return *state_->fonts[font_id.value];
}

util::Result<void> LinuxTextSystem::add_fonts(std::vector<AssetData> fonts)
{
    std::unique_lock lock(mutex_);
    for (auto& data : fonts) {
        FaceHandle handle;
        if (auto* owned = std::get_if<std::vector<std::uint8_t>>(&data)) {
            // The vector moves to shared ownership before its address is taken, so every face cut
            // from these bytes can keep them alive.
            auto shared = std::make_shared<std::vector<std::uint8_t> const>(std::move(*owned));
            handle.bytes = {shared->data(), shared->size()};
            handle.owner = shared;
        } else {
            // Borrowed bytes get no owner, so they must stay valid as long as any face or handle
            // made from them.
            handle.bytes = std::get<std::span<std::uint8_t const>>(data);
        }
        handle.origin = "in memory";
        auto faces = FontFace::faces_in(state_->library, handle.bytes);
        if (!faces) {
            return util::fail("Could not load an embedded font.");
        }
        // A collection holds several faces: three of them give handles with indexes 0, 1 and 2
        // over the same bytes. Faces added before a failure stay added.
        for (long index = 0; index < *faces; ++index) {
            FaceHandle one = handle;
            one.index = static_cast<int>(index);
            // This face only proves that the bytes open and tells the family name. It is dropped
            // at the end of the pass, and `load_family` opens the handle again when the family is
            // wanted.
            auto face = open_or_describe(state_->library, one);
            if (!face) {
                return util::fail("Could not load an embedded font.");
            }
            state_->memory_source.push_back({(*face)->family(), std::move(one)});
        }
    }
    return {};
}

void LinuxTextSystem::set_missing_glyph_sink(std::shared_ptr<MissingGlyphSink> sink)
{
    std::unique_lock lock(mutex_);
    state_->missing_glyph_sink = std::move(sink);
}

std::vector<util::SharedString> LinuxTextSystem::all_font_names()
{
    std::shared_lock lock(mutex_);
    std::vector<util::SharedString> names;
    for (auto const& family : state_->installed.families()) {
        names.emplace_back(family);
    }
    // The list is neither sorted nor freed of repeats: a family with four faces in memory appears
    // four times.
    for (auto const& [family, handle] : state_->memory_source) {
        names.emplace_back(family);
    }
    // The carried faces are also known by the names the application gives them, as the font
    // stacks name them.
    for (auto const& [family, name] : carried_family_names) {
        if (std::ranges::any_of(state_->memory_source, [&](auto const& source) { return source.first == family; })) {
            names.emplace_back(name);
        }
    }
    return names;
}

// Needs `mutex_` held exclusively, since it maps files and registers faces. Success may still
// carry an empty list, when every face was skipped; `select` then has no candidates.
util::Result<std::vector<FontId>> LinuxTextSystem::load_family(FontKey const& key)
{
    std::string_view family = alias_for(key.font_family.view());
    std::vector<FaceHandle> handles;
    for (auto const& [name, handle] : state_->memory_source) {
        if (same_family(name, family)) {
            handles.push_back(handle);
        }
    }
    // Installed fonts are asked only when memory has no face of the family, so a carried family is
    // never mixed with an installed one of the same name.
    if (handles.empty()) {
        for (auto const& file : state_->installed.family_files(family)) {
            auto bytes = state_->file_bytes(file.path);
            ORLITH_TRY(bytes);
            handles.push_back({*bytes, (*bytes)->bytes, file.index, file.path});
        }
    }
    if (handles.empty()) {
        return util::fail(fmt::format("no font family named '{}'", family));
    }

    // All faces are opened before the first is registered, so an error here gives out no ids for
    // half a family.
    std::vector<std::unique_ptr<FontFace>> loaded;
    for (auto& handle : handles) {
        auto face = open_or_describe(state_->library, std::move(handle));
        ORLITH_TRY(face);
        loaded.push_back(std::move(*face));
    }
    std::vector<FontId> ids;
    std::vector<std::string> postscript_names;
    for (auto& face : loaded) {
        if (!face->sets_text()) {
            util::log::warn(log_targets::text_system, "font '{}' has no 'm' character and was not loaded", face->full_name());
            continue;
        }
        // Repeats are sought within this load only. The same face loaded under a key with other
        // features is registered again under its own id.
        if (std::find(postscript_names.begin(), postscript_names.end(), face->postscript_name()) != postscript_names.end()) {
            util::log::warn(log_targets::text_system, "skipping duplicate font \"{}\" with PostScript name \"{}\" in family \"{}\"",
                            face->full_name(), face->postscript_name(), face->family());
            continue;
        }
        postscript_names.push_back(face->postscript_name());
        // Features and fallbacks are stored on the face, which is why they are part of the key and
        // faces are not shared between keys.
        face->set_font_settings(key.font_features, key.font_fallbacks);
        ids.push_back(state_->register_face(std::move(face)));
    }
    return ids;
}

// Needs `mutex_` held exclusively and must not lock it: `fallback_face` calls this while
// `layout_line` already holds the lock, which is not recursive.
util::Result<FontId> LinuxTextSystem::select(Font const& font)
{
    if (auto found = state_->font_selections.find(font); found != state_->font_selections.end()) {
        return found->second;
    }
    // Weight and style are left out of the key, so the regular and the bold of a family are chosen
    // from one set of loaded faces.
    FontKey key{font.family, font.features, font.fallbacks};
    auto ids = state_->font_ids_by_font_key.find(key);
    if (ids == state_->font_ids_by_font_key.end()) {
        auto loaded = load_family(key);
        // A failed load leaves through here before anything is stored, so the next request for the
        // family tries again.
        ORLITH_TRY(loaded);
        ids = state_->font_ids_by_font_key.emplace(key, std::move(*loaded)).first;
    }
    std::vector<FaceProperties> candidates;
    for (FontId id : ids->second) {
        candidates.push_back(face(id).properties());
    }
    auto chosen = match_face(candidates, FaceProperties{font.style, font.weight, 1.0f});
    if (!chosen) {
        return util::fail(fmt::format("no face of the family '{}' could be loaded", font.family.view()));
    }
    // `candidates` was filled in the order of the ids, so the chosen index fits both lists.
    FontId id = ids->second[*chosen];
    state_->font_selections.emplace(font, id);
    return id;
}

util::Result<FontId> LinuxTextSystem::font_id(Font const& font)
{
    {
        // Fonts already selected need only the shared lock. It must be released before the
        // exclusive one is taken, as a shared_mutex cannot be upgraded; another thread may select
        // the font in between, so `select` looks again.
        std::shared_lock lock(mutex_);
        if (auto found = state_->font_selections.find(font); found != state_->font_selections.end()) {
            return found->second;
        }
    }
    std::unique_lock lock(mutex_);
    return select(font);
}

FontMetrics LinuxTextSystem::font_metrics(FontId font_id)
{
    std::shared_lock lock(mutex_);
    return face(font_id).metrics();
}

util::Result<Bounds<float>> LinuxTextSystem::typographic_bounds(FontId font_id, GlyphId glyph_id)
{
    std::shared_lock lock(mutex_);
    auto& f = face(font_id);
    // The shared lock admits several readers at once, but FT_Load_Glyph overwrites the face's
    // single glyph slot, so the face's mutex is held until the metrics are read.
    std::lock_guard face_lock(f.mutex());
    if (FT_Load_Glyph(f.ft(), glyph_id.value, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING)) {
        return util::fail(fmt::format("glyph {} cannot be loaded", glyph_id.value));
    }
    auto const& m = f.ft()->glyph->metrics;
    float left = static_cast<float>(m.horiBearingX);
    float top = static_cast<float>(m.horiBearingY);
    // Values are in font units with y upwards, and the origin is the lower left corner: a top
    // bearing of 1400 and a height of 1420 put it at y = -20.
    return Bounds<float>{{left, top - static_cast<float>(m.height)}, {static_cast<float>(m.width), static_cast<float>(m.height)}};
}

util::Result<Size<float>> LinuxTextSystem::advance(FontId font_id, GlyphId glyph_id)
{
    std::shared_lock lock(mutex_);
    auto& f = face(font_id);
    std::lock_guard face_lock(f.mutex());
    FT_Fixed advance = 0;
    // With FT_LOAD_NO_SCALE the advance is in whole font units rather than 16.16 fixed point, so
    // it converts to float directly.
    if (FT_Get_Advance(f.ft(), glyph_id.value, FT_LOAD_NO_SCALE, &advance)) {
        return util::fail(fmt::format("glyph {} has no advance", glyph_id.value));
    }
    return Size<float>{static_cast<float>(advance), 0.0f};
}

std::optional<GlyphId> LinuxTextSystem::glyph_for_char(FontId font_id, char32_t c)
{
    std::shared_lock lock(mutex_);
    // Only this face is asked; fallback faces come into play in `layout_line`.
    auto glyph = face(font_id).glyph_for_char(c);
    if (!glyph) {
        return std::nullopt;
    }
    return GlyphId{*glyph};
}

std::string LinuxTextSystem::postscript_name(FontId font_id)
{
    std::shared_lock lock(mutex_);
    return face(font_id).postscript_name();
}

std::string LinuxTextSystem::family_name(FontId font_id)
{
    std::shared_lock lock(mutex_);
    return face(font_id).family();
}

}  // namespace vorn_linux
