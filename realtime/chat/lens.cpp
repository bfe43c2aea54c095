#include "realtime/chat/lens.h"

#include <array>
#include <string_view>

namespace realtime::chat::lens {

namespace {

constexpr std::array<std::string_view, 5> policy_names{"panel", "debate", "synthesis", "debate_then_synthesis",
                                                        "reader_reactions"};

struct Audience {
    std::string_view id;
    std::string_view label;
    std::string_view description;
};

constexpr std::array<Audience, 5> audiences{{
    {"general_readers", "General readers", "Broad fiction readers with no specialized genre expectation."},
    {"fantasy_readers", "Fantasy readers",
     "Readers who expect immersive worldbuilding, clear stakes, and payoff for invented terms and lore."},
    {"book_club_readers", "Book club readers",
     "Readers likely to discuss character motivation, thematic clarity, and memorable scene-level questions."},
    {"creative_writing_students", "Creative writing students",
     "Readers focused on craft choices, scene structure, point of view, and revision opportunities."},
    {"literary_magazine_editors", "Literary magazine editors",
     "Readers evaluating precision, originality, compression, and whether each detail earns its space."},
}};

void write_block(api::json::Writer& writer, BlockSnapshot const& block)
{
    writer.begin_object();
    writer.key("id").string(block.id);
    writer.key("kind").string(block.kind);
    writer.key("from_position").number(block.from_position);
    writer.key("to_position").number(block.to_position);
    writer.key("text").string(block.text);
    writer.key("label").string(block.label);
    writer.end_object();
}

void write_snapshot(api::json::Writer& writer, EditorSnapshot const& snapshot)
{
    writer.begin_object();
    writer.key("surface_kind").string("editor");
    writer.key("project_id").string(snapshot.project_id);
    writer.key("page_id").string(snapshot.page_id);
    writer.key("page_number").number(snapshot.page_number);
    auto const& selection = snapshot.selection;
    writer.key("selection").begin_object();
    writer.key("from_position").number(selection.from_position);
    writer.key("to_position").number(selection.to_position);
    writer.key("text").string(selection.text);
    writer.key("is_collapsed").boolean(selection.is_collapsed);
    writer.end_object();
    auto const& document = snapshot.current_document;
    writer.key("current_document").begin_object();
    writer.key("from_position").number(document.from_position);
    writer.key("to_position").number(document.to_position);
    writer.key("text").string(document.text);
    writer.key("text_is_truncated").boolean(document.text_is_truncated);
    writer.key("total_chars").number(document.total_chars);
    writer.key("label").string(document.label);
    writer.key("blocks").begin_array();
    for (auto const& block : document.blocks) {
        write_block(writer, block);
    }
    writer.end_array();
    writer.key("omitted_blocks_count").number(document.omitted_blocks_count);
    writer.end_object();
    writer.end_object();
}

void write_target(api::json::Writer& writer, api::lens::LensTarget const& target)
{
    auto text_unless_empty = [&](std::string_view key, std::string const& text) {
        if (!text.empty()) {
            writer.key(key).string(text);
        }
    };
    writer.begin_object();
    text_unless_empty("id", target.id);
    writer.key("kind").string(target.kind);
    if (target.project_id) {
        writer.key("project_id").string(*target.project_id);
    }
    if (target.page_id) {
        writer.key("page_id").string(*target.page_id);
    }
    if (target.page_number) {
        writer.key("page_number").number(*target.page_number);
    }
    if (target.from_position) {
        writer.key("from_position").number(*target.from_position);
    }
    if (target.to_position) {
        writer.key("to_position").number(*target.to_position);
    }
    text_unless_empty("text", target.text);
    text_unless_empty("label", target.label);
    text_unless_empty("quote_hint", target.quote_hint);
    writer.end_object();
}

}  // namespace

void write(api::json::Writer& writer, TurnMode const& mode)
{
    writer.begin_object();
    writer.key("kind").string("lens");
    writer.key("personas").begin_array();
    for (auto persona : mode.personas) {
        writer.string(api::lens::name(persona));
    }
    writer.end_array();
    writer.key("context_intent").string("everything");
    writer.key("context_label").string(mode.context_label);
    writer.key("round_policy").string(policy_names[static_cast<std::size_t>(mode.round_policy)]);
    if (mode.audience) {
        auto const& audience = audiences[static_cast<std::size_t>(*mode.audience)];
        writer.key("audience").begin_object();
        writer.key("id").string(audience.id);
        writer.key("label").string(audience.label);
        writer.key("description").string(audience.description);
        writer.key("source").string("preset");
        writer.end_object();
    }
    if (mode.editor_snapshot) {
        writer.key("editor_snapshot");
        write_snapshot(writer, *mode.editor_snapshot);
    }
    if (mode.previous_target) {
        writer.key("previous_target");
        write_target(writer, *mode.previous_target);
    }
    writer.end_object();
}

}  // namespace realtime::chat::lens
