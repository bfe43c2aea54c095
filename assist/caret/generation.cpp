#include "assist/caret/generation.h"

#include "api/json/writer.h"
#include "assist/caret/analysis/units.h"
#include "editor/editor.h"
#include "editor/proposal.h"
#include "util/fatal.h"
#include "vorn/app/context.h"
#include "vorn/window/window.h"

namespace assist::caret::generation {

namespace {

void write_boundary(api::json::Writer& writer, analysis::BoundaryContext const& context)
{
    writer.begin_object();
    writer.key("charBefore").string(context.char_before);
    writer.key("charAfter").string(context.char_after);
    writer.key("leftClass").string(analysis::wire_name(context.left_class));
    writer.key("rightClass").string(analysis::wire_name(context.right_class));
    writer.key("insideWord").boolean(context.inside_word);
    writer.key("betweenWords").boolean(context.between_words);
    writer.key("sentenceBoundary").boolean(context.sentence_boundary);
    writer.key("paragraphBoundary").boolean(context.paragraph_boundary);
    writer.key("afterSentencePunctuation").boolean(context.after_sentence_punctuation);
    writer.key("beforeSentenceStart").boolean(context.before_sentence_start);
    writer.end_object();
}

void write_scenes(api::json::Writer& writer, scene_context::SceneContext const& scenes)
{
    writer.begin_object();
    writer.key("page_summary").string(scenes.page_summary);
    if (scenes.active_scene_title) {
        writer.key("active_scene_title").string(*scenes.active_scene_title);
    }
    if (scenes.active_scene_summary) {
        writer.key("active_scene_summary").string(*scenes.active_scene_summary);
    }
    if (!scenes.active_scene_characters.empty()) {
        writer.key("active_scene_characters").begin_array();
        for (auto const& name : scenes.active_scene_characters) {
            writer.string(name);
        }
        writer.end_array();
    }
    writer.end_object();
}

}  // namespace

std::string cursor_context(CursorContext const& context)
{
    auto const& a = context.analysis;
    // Text from the page may hold what is not UTF-8; the context must go out all the same.
    api::json::Writer writer(api::json::Writer::BadText::replace);
    writer.begin_object();
    writer.key("positionType").string(analysis::wire_name(a.place.position_type));
    writer.key("currentParagraph").string(a.place.current_paragraph);
    writer.key("cursorOffsetInParagraph").number(a.place.cursor_offset_in_paragraph);
    writer.key("boundaryContext");
    write_boundary(writer, a.place.boundary_context);
    writer.key("cursorPosition").number(a.cursor_position);
    writer.key("positionMetadata").begin_object();
    writer.key("isNearPageEnd").boolean(a.is_near_page_end);
    writer.key("isNearSceneBreak").boolean(a.is_near_scene_break);
    writer.end_object();
    writer.key("currentSentence").string(a.current_sentence);
    writer.key("previousContext").begin_object();
    writer.key("paragraphs").begin_array();
    for (auto const& paragraph : a.previous_context.paragraphs) {
        writer.string(paragraph);
    }
    writer.end_array();
    writer.key("paragraphCount").number(a.previous_context.paragraph_count);
    writer.key("wordCount").number(a.previous_context.word_count);
    writer.key("contextText").string(a.previous_context.context_text);
    writer.end_object();
    writer.key("precedingText").string(a.preceding_text);
    writer.key("followingSnippet").string(a.following_snippet);
    writer.key("cursorOffsetInSentence").number(a.cursor_offset_in_sentence);
    writer.key("totalDocumentLength").number(a.total_document_length);
    writer.key("isEmptyDocument").boolean(a.is_empty_document);
    writer.key("contextWordCount").number(a.context_word_count);
    if (context.scenes) {
        writer.key("sceneContext");
        write_scenes(writer, *context.scenes);
    }
    writer.end_object();
    auto body = std::move(writer).finish();
    if (!body) {
        util::fatal("the context is plain data, which always serializes");
    }
    return std::move(*body);
}

realtime::text_generation::VevuzUvoradRequest request(std::uint8_t intent, analysis::CursorAnalysis const& analysis,
                                                      std::optional<Revision> const& revision, RequestInputs const& inputs)
{
    namespace units = analysis::units;
    realtime::text_generation::VevuzUvoradRequest out;
    out.intent = std::string(intents[intent % intents.size()]);
    out.length_preset = std::string(inputs.settings.length.view());
    out.base_style = std::string(inputs.settings.style.view());
    out.custom_instructions = std::string(inputs.settings.instructions.view());
    if (!inputs.model.view().empty()) {
        out.model = std::string(inputs.model.view());
    }
    if (std::string_view const preceding = units::trim(analysis.preceding_text); !preceding.empty()) {
        out.text = std::string(preceding);
    } else {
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
    if (inputs.scenes != nullptr) {
        scenes = scene_context::scene_context(*inputs.scenes, inputs.page_number, analysis);
    }
    out.cursor_context = cursor_context(CursorContext{analysis, std::move(scenes)});
    return out;
}

void place_caret_at_proposal(editor::Editor& editor, vorn::Window& window, vorn::Context<editor::Editor>& cx)
{
    if (editor.proposal()) {
        editor.place_caret(editor.proposal()->from, cx);
    }
    window.input()->focus(editor.focus_handle(), cx);
}

}  // namespace assist::caret::generation
