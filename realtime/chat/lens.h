/*
 * Holds the plain values that describe a lens turn and the schemas that give their JSON form. A
 * TurnMode is the root: it carries the personas, the round policy and, when present, an audience,
 * an editor snapshot and a previous target, and the snapshot in turn nests the selection and the
 * document with its blocks. Schemas map members to keys one by one and add constant keys that no
 * member holds. Enumerations go out by position, so the order of their enumerators is tied to the
 * name list here and to the audience table in the source file.
 */
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "api/ids.h"
#include "util/json_record.h"
#include "api/lens.h"

// The reader-lens mode of a chat turn: personas read the page (or what the writer chose) and answer
// by a round policy, optionally for a preset audience.
namespace realtime::chat::lens {

// The values index the name list below, so a policy added or moved here must be added or moved
// there too.
enum class RoundPolicy : std::uint8_t { Panel, Debate, Synthesis, DebateThenSynthesis, ReaderReactions };
// The values index the audience table in lens.cpp; keep both in the same order.
enum class AudiencePreset : std::uint8_t {
    GeneralReaders,
    FantasyReaders,
    BookClubReaders,
    CreativeWritingStudents,
    LiteraryMagazineEditors,
};

// The defaults describe an empty selection at position 0, with no text.
struct Selection {
    std::uint64_t from_position = 0;
    std::uint64_t to_position = 0;
    std::string text;
    bool is_collapsed = true;
};

// One block of the page as the snapshot gives it.
struct BlockSnapshot {
    std::string id;
    std::string kind;
    std::uint64_t from_position = 0;
    std::uint64_t to_position = 0;
    std::string text;
    std::string label;
};

// The document's text and its blocks travel side by side, each with its own sign of being partial:
// text_is_truncated for the text, omitted_blocks_count for the blocks.
struct CurrentDocument {
    std::uint64_t from_position = 0;
    std::uint64_t to_position = 0;
    std::string text;
    bool text_is_truncated = false;
    std::uint64_t total_chars = 0;
    std::string label;
    std::vector<BlockSnapshot> blocks;
    std::uint64_t omitted_blocks_count = 0;
};

// What the page editor showed when the turn was sent.
struct EditorSnapshot {
    api::projects::ProjectId project_id;
    api::pages::PageId page_id;
    std::uint32_t page_number = 0;
    Selection selection;
    CurrentDocument current_document;
};

// Copied whole (`TurnMode` is a plain value: its copy is independent of the original).
struct TurnMode {
    // Written as a list even when it has no personas, since its schema entry is required.
    std::vector<api::lens::Persona> personas;
    std::string context_label;
    RoundPolicy round_policy = RoundPolicy::Panel;
    // None leaves "audience" out of the JSON altogether; there is no preset that stands for no
    // audience.
    std::optional<AudiencePreset> audience;
    std::optional<EditorSnapshot> editor_snapshot;
    std::optional<api::lens::LensTarget> previous_target;

    TurnMode clone() const { return *this; }
};

}  // namespace realtime::chat::lens

namespace util::json {

namespace chat_lens = realtime::chat::lens;

// Matched to RoundPolicy by position: DebateThenSynthesis is 3 and goes out as
// "debate_then_synthesis".
template <>
struct Names<chat_lens::RoundPolicy> {
    static constexpr std::array<std::string_view, 5> list{"panel", "debate", "synthesis", "debate_then_synthesis",
                                                          "reader_reactions"};
};

// A preset audience goes out as the whole audience it names.
template <>
struct Codec<chat_lens::AudiencePreset> {
    // Defined in lens.cpp, next to the table it looks the preset up in, so the audience texts stay
    // out of this header.
    static void write(Writer& writer, chat_lens::AudiencePreset preset);
};

// All four keys are required, so an untouched selection is still written in full: both positions
// 0, "text" empty and "is_collapsed" true.
template <>
struct Schema<chat_lens::Selection> {
    using R = chat_lens::Selection;
    static constexpr std::string_view name = "Selection";
    static constexpr auto fields = std::tuple{required("from_position", &R::from_position), required("to_position", &R::to_position),
                                              required("text", &R::text), required("is_collapsed", &R::is_collapsed)};
};

template <>
struct Schema<chat_lens::BlockSnapshot> {
    using R = chat_lens::BlockSnapshot;
    static constexpr std::string_view name = "BlockSnapshot";
    static constexpr auto fields = std::tuple{required("id", &R::id), required("kind", &R::kind),
                                              required("from_position", &R::from_position), required("to_position", &R::to_position),
                                              required("text", &R::text), required("label", &R::label)};
};

// "blocks" is required and so is present even with no blocks; each element is written by the
// BlockSnapshot schema above.
template <>
struct Schema<chat_lens::CurrentDocument> {
    using R = chat_lens::CurrentDocument;
    static constexpr std::string_view name = "CurrentDocument";
    static constexpr auto fields = std::tuple{
        required("from_position", &R::from_position),
        required("to_position", &R::to_position),
        required("text", &R::text),
        required("text_is_truncated", &R::text_is_truncated),
        required("total_chars", &R::total_chars),
        required("label", &R::label),
        required("blocks", &R::blocks),
        required("omitted_blocks_count", &R::omitted_blocks_count),
    };
};

// "surface_kind" is fixed to "editor" and has no member, so code that fills an EditorSnapshot does
// not set it.
template <>
struct Schema<chat_lens::EditorSnapshot> {
    using R = chat_lens::EditorSnapshot;
    static constexpr std::string_view name = "EditorSnapshot";
    static constexpr auto fields = std::tuple{
        constant("surface_kind", "editor"),
        required("project_id", &R::project_id),
        required("page_id", &R::page_id),
        required("page_number", &R::page_number),
        required("selection", &R::selection),
        required("current_document", &R::current_document),
    };
};

// "kind" and "context_intent" are constants, the same for every lens turn. The three optional
// entries are left out when none. With the defaults and no personas the object holds "kind", an
// empty "personas", "context_intent", an empty "context_label" and "round_policy" as "panel".
template <>
struct Schema<chat_lens::TurnMode> {
    using R = chat_lens::TurnMode;
    static constexpr std::string_view name = "TurnMode";
    static constexpr auto fields = std::tuple{
        constant("kind", "lens"),
        required("personas", &R::personas),
        constant("context_intent", "everything"),
        required("context_label", &R::context_label),
        required("round_policy", &R::round_policy),
        optional("audience", &R::audience),
        optional("editor_snapshot", &R::editor_snapshot),
        optional("previous_target", &R::previous_target),
    };
};

}  // namespace util::json
