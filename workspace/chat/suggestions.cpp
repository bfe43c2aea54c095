// The prompts an empty chat offers.

#include "workspace/chat/suggestions.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "util/utf8.h"

namespace workspace::chat::suggestions {

namespace pools {

// Chooses the few prompts an empty chat shows from constant pools of texts. The number of chosen
// personas decides the branch in suggestions: none draws on the general pool, one on that
// persona's own prompt and the generic lens pool, several on a comparing prompt and a pool built
// for that choice. Each draw goes through rotated, which turns a key of page id and suffix into a
// starting place by prompt_hash. The results are views of string literals, so they outlive the
// temporary containers they pass through.
constexpr std::array<std::string_view, 12> general{
    "Find weak spots on this page",
    "Suggest ways to improve this page",
    "Give me ideas for what could happen next",
    "Summarize what is working on this page",
    "Help me make this page more engaging",
    "Point out anything confusing on this page",
    "Suggest a stronger opening for this page",
    "Give me revision priorities for this page",
    "Help me brainstorm the next scene",
    "Give me character conflict ideas",
    "Help me raise the stakes",
    "Suggest a twist that still feels earned",
};

struct PersonaPrompt {
    api::lens::Persona persona;
    std::string_view text;
};

// The order matters: several chosen personas offer their prompts in this order, not in the order
// the writer chose them.
constexpr std::array<PersonaPrompt, 6> persona{{
    {api::lens::Persona::critic, "Critique this page"},
    {api::lens::Persona::editor, "Suggest clarity edits for this page"},
    {api::lens::Persona::poet, "Where could this page be more vivid?"},
    {api::lens::Persona::plotter, "What does this page set up next?"},
    {api::lens::Persona::reader, "Where does this page lose your attention?"},
    {api::lens::Persona::cheerleader, "What should I keep from this page?"},
}};

// Also the base of the shared pool for several personas, so a change of its size or order moves
// the prompts in both cases.
constexpr std::array<std::string_view, 5> generic_lens{
    "What do you think of this page?",
    "What is working and not working on this page?",
    "What should I revise first on this page?",
    "Where does this page feel unclear?",
    "What is the strongest part of this page?",
};

constexpr std::array<std::string_view, 3> multiple_lens{
    "Compare your reactions to this page",
    "Where do you agree or disagree about this page?",
    "Give me different revision angles for this page",
};

// A persona without a row in the table gives none, and suggestions then fills all three places
// from the generic pool.
std::optional<std::string_view> own_prompt(api::lens::Persona persona)
{
    auto const found = std::ranges::find(pools::persona, persona, &PersonaPrompt::persona);
    return found == pools::persona.end() ? std::nullopt : std::optional(found->text);
}

}  // namespace pools

// For "ab" the hash is 97 * 31 + 98 = 3105. The arithmetic is unsigned, so a long key wraps
// instead of overflowing.
std::uint32_t prompt_hash(std::string_view key)
{
    std::uint32_t hash = 0;
    auto add = [&](std::uint32_t unit) { hash = hash * 31u + unit; };
    for (std::size_t i = 0; i < key.size();) {
        auto const decoded = util::utf8::decode_lossy(key, i);
        char32_t const c = decoded.c;
        // Beyond the 16-bit range a character counts as its two surrogates: U+1F600 leaves v =
        // 0xF600 and adds 0xD83D, then 0xDE00.
        if (c > 0xFFFF) {
            std::uint32_t const v = static_cast<std::uint32_t>(c) - 0x10000u;
            add(0xD800u + (v >> 10));
            add(0xDC00u + (v & 0x3FFu));
        } else {
            add(static_cast<std::uint32_t>(c));
        }
        // Moves on by at least one byte, so the loop ends even if a decode reports no length.
        i += std::max<std::size_t>(decoded.len, 1);
    }
    return hash;
}

std::vector<std::string_view> rotated(std::span<std::string_view const> pool, std::string_view key, std::size_t count)
{
    // Also catches an empty pool, which would otherwise make the remainder below divide by zero.
    // The pool comes back in its own order here, whatever the key.
    if (count >= pool.size()) {
        return {pool.begin(), pool.end()};
    }
    // With 12 prompts, a start of 10 and a count of 3, the places taken are 10, 11 and 0.
    std::size_t const start = prompt_hash(key) % pool.size();
    std::vector<std::string_view> out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        out.push_back(pool[(start + i) % pool.size()]);
    }
    return out;
}

namespace {

void append(std::vector<Suggestion>& out, std::vector<std::string_view> const& texts, bool lens)
{
    for (std::string_view text : texts) {
        out.push_back({text, lens});
    }
}

}  // namespace

std::vector<Suggestion> suggestions(std::string_view page_id, std::span<api::lens::Persona const> personas)
{
    std::vector<Suggestion> out;
    if (personas.empty()) {
        append(out, rotated(pools::general, fmt::format("{}:chat", page_id), 3), false);
        return out;
    }
    if (personas.size() == 1) {
        api::lens::Persona const persona = personas.front();
        if (auto own = pools::own_prompt(persona)) {
            std::array<std::string_view, 1> const single{*own};
            // A pool of one is returned whole, so the key has no influence on this prompt; it
            // comes first and two generic ones follow.
            append(out, rotated(single, fmt::format("{}:lens:persona:{}", page_id, api::lens::name(persona)), 1), true);
            append(out, rotated(pools::generic_lens, fmt::format("{}:lens:generic", page_id), 2), true);
        } else {
            append(out, rotated(pools::generic_lens, fmt::format("{}:lens:generic", page_id), 3), true);
        }
        return out;
    }
    std::vector<std::string_view> shared(pools::generic_lens.begin(), pools::generic_lens.end());
    // Walking the table rather than the choice adds a prompt once even if a persona is listed
    // twice. Two different personas with rows make a pool of 5 + 2 = 7.
    for (auto const& prompt : pools::persona) {
        if (std::ranges::find(personas, prompt.persona) != personas.end()) {
            shared.push_back(prompt.text);
        }
    }
    std::string keys;
    // The key keeps the chosen order, so the same personas chosen in another order can start at
    // another place of the same pool.
    for (api::lens::Persona persona : personas) {
        keys += keys.empty() ? "" : ",";
        keys += api::lens::name(persona);
    }
    append(out, rotated(pools::multiple_lens, fmt::format("{}:lens:multiple", page_id), 1), true);
    for (std::string_view text : rotated(shared, fmt::format("{}:lens:shared:{}", page_id, keys), 2)) {
        // Keeps a text that is already offered from showing twice. A skipped text is not replaced,
        // so the list would then be shorter than three.
        if (std::ranges::find(out, text, &Suggestion::text) == out.end()) {
            out.push_back({text, true});
        }
    }
    return out;
}

}  // namespace workspace::chat::suggestions
