// One continuation run's request to the service and its state while it streams.

#include "assist/caret/generation.h"

#include <functional>
#include <optional>
#include <tuple>

#include "api/json/record.h"
#include "assist/caret/analysis/units.h"
#include "editor/editor.h"
#include "editor/proposal.h"
#include "util/fatal.h"
#include "vorn/app/context.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

// The context's tables, in the order the service reads the keys.
namespace assist::caret::generation {

namespace {

// The context as it is written: the analysis, held by reference, with its keys at the top level,
// then the scenes beside it.
struct WrittenContext {
    // Both members only refer to the caller's data, so a value must be written out before that
    // data ends. cursor_context builds and writes one within a single call.
    std::reference_wrapper<analysis::CursorAnalysis const> analysis;
    std::optional<std::reference_wrapper<scene_context::SceneContext const>> scenes;
};

}  // namespace

}  // namespace assist::caret::generation

namespace util::json {

namespace caret_analysis = assist::caret::analysis;

// A value list named by the analysis's own wire names.
struct WireName {
    // The value's type selects the wire_name overload, so one writer serves all the fields marked
    // with it, and the JSON carries a name instead of the enumerator's number.
    template <typename E>
    static void write(Writer& writer, E value)
    {
        writer.string(caret_analysis::wire_name(value));
    }
};

// Each table pairs a JSON key with a member pointer: renaming a member leaves the output alone,
// while editing a key string changes what the service receives. The specializations stand in
// util::json, where the primary template lives, and must come before cursor_context, whose
// write_json call needs them.
template <>
struct Schema<caret_analysis::BoundaryContext> {
    using R = caret_analysis::BoundaryContext;
    static constexpr std::string_view name = "BoundaryContext";
    static constexpr auto fields = std::tuple{
        required("charBefore", &R::char_before),
        required("charAfter", &R::char_after),
        required<WireName>("leftClass", &R::left_class),
        required<WireName>("rightClass", &R::right_class),
        required("insideWord", &R::inside_word),
        required("betweenWords", &R::between_words),
        required("sentenceBoundary", &R::sentence_boundary),
        required("paragraphBoundary", &R::paragraph_boundary),
        required("afterSentencePunctuation", &R::after_sentence_punctuation),
        required("beforeSentenceStart", &R::before_sentence_start),
    };
};

// The boundary context is a nested object under its own key, written through the table above.
template <>
struct Schema<caret_analysis::Place> {
    using R = caret_analysis::Place;
    static constexpr std::string_view name = "Place";
    static constexpr auto fields = std::tuple{
        required<WireName>("positionType", &R::position_type),
        required("currentParagraph", &R::current_paragraph),
        required("cursorOffsetInParagraph", &R::cursor_offset_in_paragraph),
        required("boundaryContext", &R::boundary_context),
    };
};

template <>
struct Schema<caret_analysis::PositionMetadata> {
    using R = caret_analysis::PositionMetadata;
    static constexpr std::string_view name = "PositionMetadata";
    static constexpr auto fields =
        std::tuple{required("isNearPageEnd", &R::is_near_page_end), required("isNearSceneBreak", &R::is_near_scene_break)};
};

template <>
struct Schema<caret_analysis::PreviousContext> {
    using R = caret_analysis::PreviousContext;
    static constexpr std::string_view name = "PreviousContext";
    static constexpr auto fields = std::tuple{required("paragraphs", &R::paragraphs), required("paragraphCount", &R::paragraph_count),
                                              required("wordCount", &R::word_count), required("contextText", &R::context_text)};
};

// Flattening the place puts its keys, such as positionType and currentParagraph, beside
// cursorPosition with no enclosing "place" object. A key added to either table must therefore not
// repeat one in the other.
template <>
struct Schema<caret_analysis::CursorAnalysis> {
    using R = caret_analysis::CursorAnalysis;
    static constexpr std::string_view name = "CursorAnalysis";
    static constexpr auto fields = std::tuple{
        flattened(&R::place),
        required("cursorPosition", &R::cursor_position),
        required("positionMetadata", &R::position_metadata),
        required("currentSentence", &R::current_sentence),
        required("previousContext", &R::previous_context),
        required("precedingText", &R::preceding_text),
        required("followingSnippet", &R::following_snippet),
        required("cursorOffsetInSentence", &R::cursor_offset_in_sentence),
        required("totalDocumentLength", &R::total_document_length),
        required("isEmptyDocument", &R::is_empty_document),
        required("contextWordCount", &R::context_word_count),
    };
};

// These inner keys are written in snake case, unlike the camel case of the analysis, and the
// difference is part of the wire format.
template <>
struct Schema<assist::caret::scene_context::SceneContext> {
    using R = assist::caret::scene_context::SceneContext;
    static constexpr std::string_view name = "SceneContext";
    static constexpr auto fields =
        std::tuple{required("page_summary", &R::page_summary), optional("active_scene_title", &R::active_scene_title),
                   optional("active_scene_summary", &R::active_scene_summary),
                   defaulted("active_scene_characters", &R::active_scene_characters)};
};

// The analysis is flattened in its turn, so positionType rises through two levels to the top of
// the context. Only the scenes sit under a key of their own, sceneContext, which must stay
// distinct from the analysis's keys.
template <>
struct Schema<assist::caret::generation::WrittenContext> {
    using R = assist::caret::generation::WrittenContext;
    static constexpr std::string_view name = "CursorContext";
    static constexpr auto fields = std::tuple{flattened(&R::analysis), optional("sceneContext", &R::scenes)};
};

}  // namespace util::json

namespace assist::caret::generation {

// Turns the analysis and any scenes into one JSON string. The scenes are wrapped by reference only
// when present, since dereferencing the empty optional would be undefined; the references last
// because context outlives the call.
std::string cursor_context(CursorContext const& context)
{
    WrittenContext const written{context.analysis, context.scenes ? std::optional(std::cref(*context.scenes)) : std::nullopt};
    // Text from the page may hold what is not UTF-8; the context must go out all the same.
    auto body = api::json::write_json(written, api::json::Writer::BadText::replace);
    if (!body) {
        util::fatal("the context is plain data, which always serializes");
    }
    return std::move(*body);
}

// Builds the whole message for one run from the settings, the caret's analysis, the page's
// identity and, for a revision, the text being revised. Views are copied into strings owned by the
// request, so those fields do not depend on the inputs afterwards.
realtime::text_generation::VevuzUvoradRequest request(std::uint8_t intent, analysis::CursorAnalysis const& analysis,
                                                      std::optional<Revision> const& revision, RequestInputs const& inputs)
{
    namespace units = analysis::units;
    realtime::text_generation::VevuzUvoradRequest out;
    // The remainder keeps the index inside the table: a code equal to the table's size selects
    // entry 0. The revision command below is bounded in the same way.
    out.intent = std::string(intents[intent % intents.size()]);
    out.length_preset = std::string(inputs.settings.length.view());
    out.base_style = std::string(inputs.settings.style.view());
    out.custom_instructions = std::string(inputs.settings.instructions.view());
    // An empty name leaves the request's model field untouched.
    if (!inputs.model.view().empty()) {
        out.model = std::string(inputs.model.view());
    }
    // Text before the caret is preferred. When it is blank, the earlier paragraphs and the caret's
    // own paragraph are joined with a space; trimming removes that space if either side is empty,
    // and with both empty the text is empty.
    if (std::string_view const preceding = units::trim(analysis.preceding_text); !preceding.empty()) {
        out.text = std::string(preceding);
    } else {
        // The trimmed view points into the temporary joined string, which lives only to the end of
        // this statement, so it has to be copied into a std::string here.
        out.text = std::string(units::trim(analysis.previous_context.context_text + " " + analysis.place.current_paragraph));
    }
    out.project_id = inputs.project_id;
    out.page_id = inputs.page_id;
    out.page_number = inputs.page_number;
    if (revision) {
        out.revision = realtime::text_generation::CaretRevision{std::string(revision_commands[revision->command % revision_commands.size()]),
                                                                std::string(units::trim(revision->text)), revision->count};
    }
    std::optional<scene_context::SceneContext> scenes;
    // A null pointer means no scene data was supplied; the optional then stays empty, and
    // cursor_context passes that absence on.
    if (inputs.scenes != nullptr) {
        scenes = scene_context::scene_context(*inputs.scenes, inputs.page_number, analysis);
    }
    // This comes last because the scenes are moved into the context and are not to be read
    // afterwards.
    out.cursor_context = cursor_context(CursorContext{analysis, std::move(scenes)});
    return out;
}

// Puts the caret at the position where the proposal begins, then gives the editor the keyboard
// focus. Without a proposal the caret stays put, but the focus still moves.
void place_caret_at_proposal(editor::Editor& editor, vorn::Window& window, vorn::Context<editor::Editor>& cx)
{
    if (editor.proposal()) {
        editor.place_caret(editor.proposal()->from, cx);
    }
    window.input()->focus(editor.focus_handle(), cx);
}

}  // namespace assist::caret::generation
