#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "api/ids.h"
#include "api/json/writer.h"
#include "api/lens.h"

// The reader-lens mode of a chat turn: personas read the page (or what the writer chose) and answer
// by a round policy, optionally for a preset audience.
namespace realtime::chat::lens {

enum class RoundPolicy : std::uint8_t { Panel, Debate, Synthesis, DebateThenSynthesis, ReaderReactions };
enum class AudiencePreset : std::uint8_t {
    GeneralReaders,
    FantasyReaders,
    BookClubReaders,
    CreativeWritingStudents,
    LiteraryMagazineEditors,
};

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
    std::vector<api::lens::Persona> personas;
    std::string context_label;
    RoundPolicy round_policy = RoundPolicy::Panel;
    std::optional<AudiencePreset> audience;
    std::optional<EditorSnapshot> editor_snapshot;
    std::optional<api::lens::LensTarget> previous_target;

    TurnMode clone() const { return *this; }
};

void write(api::json::Writer& writer, TurnMode const& mode);

}  // namespace realtime::chat::lens
