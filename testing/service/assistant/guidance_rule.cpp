// The companion's walkthroughs.

#include "testing/service/assistant/guidance_rule.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "testing/service/assistant/words.h"

namespace standin::assistant {

namespace {

using api::vael::command::ExportFormat;
using api::vael::command::ExportScope;
using api::vael::command::Teaching;
using api::vael::context::Capability;
using api::vael::context::Guidance;

// Each capability with its title and the title's words that name it, in the protocol's order.
struct Titled {
    // Copied into the guidance when this entry wins; read_details then picks the details to read
    // by it.
    Capability capability;
    // Shown to the writer inside the reply's sentence, so it keeps its capitals.
    std::string_view title;
    // Compared whole with the message's words, so they must be lower case, and a plural here does
    // not match a singular there. Small words such as "a" are left out, since they would count as
    // hits in almost any message.
    std::vector<std::string_view> words;
};

std::vector<Titled> const& titles()
{
    // Built once and kept for the program's life, so guidance_reply can hold a pointer to an
    // entry. The order matters: it settles the last tie, so "canvas" alone gives the Canvas entry
    // and not the later ones that share the word.
    static std::vector<Titled> const table{
        {Capability::rewrite, "Rewrite", {"rewrite"}},
        {Capability::caret, "Caret", {"caret"}},
        {Capability::page_draft, "Dari Vuzar", {"dari", "vuzar"}},
        {Capability::checks, "Checks", {"checks"}},
        {Capability::settings, "Settings", {"settings"}},
        {Capability::project, "Create a project", {"create", "project"}},
        {Capability::scene_draft, "Scenes", {"scenes"}},
        {Capability::voice_style, "Voice & Style", {"voice", "style"}},
        {Capability::library, "Library", {"library"}},
        {Capability::search, "Search", {"search"}},
        {Capability::page, "Create a page", {"create", "page"}},
        {Capability::canvas, "Canvas", {"canvas"}},
        {Capability::canvas_card, "Canvas cards", {"canvas", "cards"}},
        {Capability::chat, "Chat", {"chat"}},
        {Capability::import, "Import", {"import"}},
        {Capability::export_, "Export", {"export"}},
        {Capability::appearance, "Writing appearance", {"writing", "appearance"}},
        {Capability::theme, "App appearance", {"app", "appearance"}},
        {Capability::minimal_mode, "Minimal Mode", {"minimal", "mode"}},
        {Capability::navigation, "Navigation", {"navigation"}},
        {Capability::rename, "Rename", {"rename"}},
        {Capability::canvas_link, "Link Canvas cards", {"link", "canvas", "cards"}},
        {Capability::tour, "Tour of Orlith", {"tour", "orlith"}},
        {Capability::delete_page, "Delete a page", {"delete", "page"}},
        {Capability::move_page, "Move a page", {"move", "page"}},
        {Capability::scene_edit, "Change a scene", {"change", "scene"}},
        {Capability::scene_move, "Move a scene", {"move", "scene"}},
        {Capability::scene_delete, "Delete a scene", {"delete", "scene"}},
        {Capability::card_edit, "Change a Canvas card", {"change", "canvas", "card"}},
    };
    return table;
}

// The size is written out: a longer list does not compile, but a shorter one leaves empty names at
// the end for rewrite_variant to look up. Change both together.
constexpr std::array<std::string_view, 17> variants{
    "polish",  "deepen",   "enhance",    "flow",       "tighten",      "clarify",        "strengthen",     "voice",  "enrich",
    "interiority", "cut_exposition", "show_dont_tell", "heighten", "dialogue", "foreshadow", "change_pov", "change_tense",
};

// The Rewrite option or menu the message names, its words written with spaces or underscores.
std::optional<std::string> rewrite_variant(std::string_view said)
{
    // The list's order decides when a message names several options, not the message's order:
    // "clarify and polish" gives "polish".
    for (std::string_view const variant : variants) {
        std::string spaced(variant);
        for (char& c : spaced) {
            c = c == '_' ? ' ' : c;
        }
        if (has_word(said, variant) || has_word(said, spaced)) {
            // The underscored form is returned whichever way the message wrote it, so "change
            // tense" comes back as "change_tense".
            return std::string(variant);
        }
    }
    return std::nullopt;
}

// Adds what the message says beyond the feature itself. The capability must already be set, as two
// of the details depend on it; a detail that is not named stays as the caller built it.
void read_details(std::string_view said, Guidance& guidance)
{
    constexpr std::pair<std::string_view, ExportFormat> formats[] = {
        {"pdf", ExportFormat::pdf}, {"docx", ExportFormat::docx}, {"word", ExportFormat::docx},
        {"markdown", ExportFormat::md}, {"md", ExportFormat::md}, {"txt", ExportFormat::txt}, {"plain text", ExportFormat::txt},
    };
    // The first entry found wins, so a message with both "word" and "pdf" asks for pdf.
    for (auto const& [word, format] : formats) {
        if (has_word(said, word)) {
            guidance.format = format;
            break;
        }
    }
    // The current page is tested first and wins when the message names both scopes.
    if (has_word(said, "current page") || has_word(said, "this page")) {
        guidance.scope = ExportScope::current_page;
    } else if (has_word(said, "all pages") || has_word(said, "whole manuscript")) {
        guidance.scope = ExportScope::all;
    }
    // Variants share words with other features, "voice" for one, so they are read for Rewrite
    // only; "guide me to voice and style" sets no variant.
    if (guidance.capability == Capability::rewrite) {
        guidance.variant = rewrite_variant(said);
    }
    if (has_word(said, "my name")) {
        guidance.field = api::vael::context::ProfileField::name;
    }
    // The project must be named in this exact phrase; any other rename is taken as the page's.
    if (guidance.capability == Capability::rename) {
        guidance.target = has_word(said, "rename the project") ? api::vael::run::Renamed::project : api::vael::run::Renamed::page;
    }
}

}  // namespace

std::optional<GuidanceReply> guidance_reply(std::string_view said, std::optional<Guidance> const& last)
{
    // Only the bare word counts. The last guidance goes out again unchanged, with its mode and
    // details, and without one there is no reply.
    if (said == "continue") {
        if (!last) {
            return std::nullopt;
        }
        return GuidanceReply{*last, "Let\u2019s carry on where we left off."};
    }
    bool const shows = said.starts_with("show me");
    if (!shows && !said.starts_with("guide me")) {
        return std::nullopt;
    }
    std::string_view const asked = said.substr(std::string_view("show me").size());
    // Capitals are not letters here, so the message must come lower-cased. Everything else splits
    // words: "voice & style" gives "voice" and "style".
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); };
    std::vector<std::string_view> words;
    for (std::size_t at = 0; at < asked.size();) {
        while (at < asked.size() && !letter(asked[at])) {
            ++at;
        }
        std::size_t end = at;
        while (end < asked.size() && letter(asked[end])) {
            ++end;
        }
        // Punctuation at the message's end leaves an empty stretch, which must not become a word.
        if (end > at) {
            words.push_back(asked.substr(at, end - at));
        }
        at = end;
    }
    // The feature is the one whose title words the message holds most ("move a scene" is a
    // scene's move, not a page's); of those alike, the one named first in the message, then the
    // first in the protocol's order.
    Titled const* named = nullptr;
    // The best entry so far is kept as its count of title words held and the position of the
    // earliest one.
    std::size_t named_held = 0;
    std::size_t named_at = 0;
    for (auto const& titled : titles()) {
        std::size_t held = 0;
        // Starts past the last index, so the first title word found lowers it.
        std::size_t first = words.size();
        for (std::string_view const word : titled.words) {
            auto const found = std::ranges::find(words, word);
            if (found != words.end()) {
                ++held;
                first = std::min(first, static_cast<std::size_t>(found - words.begin()));
            }
        }
        // In "show me how to rename the project", the project entry comes first in the table and
        // holds one word, "project"; Rename also holds one, but earlier in the message, so it
        // takes over. The strict comparison keeps the earlier table entry when positions are equal
        // too. The test for held above zero keeps an entry without a match from winning while
        // nothing is named yet.
        if (held > named_held || (held > 0 && held == named_held && first < named_at)) {
            named = &titled;
            named_held = held;
            named_at = first;
        }
    }
    // Stays null when the message holds no title word at all, and then there is no reply.
    if (named != nullptr) {
        Guidance guidance{.capability = named->capability,
                          .mode = shows ? Teaching::demonstrate : Teaching::guide,
                          .status = api::vael::context::GuidanceStatus::running};
        // Runs after the capability is filled in above, since the variant and the rename target
        // are read by it.
        read_details(asked, guidance);
        std::string sentence = shows ? fmt::format("I\u2019ll show you {}.", named->title)
                                     : fmt::format("I\u2019ll guide you to {}.", named->title);
        return GuidanceReply{std::move(guidance), std::move(sentence)};
    }
    return std::nullopt;
}

}  // namespace standin::assistant
