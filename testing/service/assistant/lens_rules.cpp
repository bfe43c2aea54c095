// The assistant's reader lens.

#include "testing/service/assistant/lens_rules.h"

#include <fmt/format.h>

#include "testing/service/assistant/page_reading.h"

namespace standin::assistant {

namespace {

// What the lens reads: the selection when there is one, else the page's text as sent.
struct Read {
    // Says where the text came from: its kind, the page's ids when known, positions, text and
    // label. It is copied into each answer's "lens" meta.
    Json target;
    std::string text;
    // Cut from `text` above; by_words hands out pointers into this vector, so they last only as
    // long as the Read.
    std::vector<Sentence> sentences;
};

// Gathers once what all the answers of a turn share. A missing snapshot, selection or document
// becomes an empty object, so the reads below fall back to their defaults: empty text, no
// sentences, positions 0.
Read read_of(Json const& mode)
{
    Json const snapshot = mode.value("editor_snapshot", Json::object());
    Json const selection = snapshot.value("selection", Json::object());
    Json const document = snapshot.value("current_document", Json::object());
    // A selection must say that it is not collapsed and must hold text. Without "is_collapsed" it
    // counts as collapsed, and the page is read.
    bool const selected = !selection.value("is_collapsed", true) && !selection.value("text", "").empty();
    // Text and positions both come from this one source, so they always belong together.
    Json const& source = selected ? selection : document;
    Read read;
    read.text = source.value("text", "");
    read.sentences = sentences_in(read.text);
    read.target = Json{{"kind", selected ? "selection" : "page"}};
    // Ids the snapshot lacks are left out of the target rather than sent as null.
    for (char const* key : {"project_id", "page_id", "page_number"}) {
        if (snapshot.contains(key)) {
            read.target[key] = snapshot[key];
        }
    }
    read.target["from_position"] = source.value("from_position", 0u);
    read.target["to_position"] = source.value("to_position", 0u);
    read.target["text"] = read.text;
    // For a page the document's own label comes first, then the turn's "context_label", then an
    // empty one.
    read.target["label"] = selected ? "Selection" : document.value("label", mode.value("context_label", ""));
    return read;
}

// A list even for its single span, holding the sentence's own start and end offsets.
Json spans(Sentence const& sentence) { return Json::array({Json{{"start_offset", sentence.from}, {"end_offset", sentence.to}}}); }

// Takes a pointer so that a text without sentences can still be answered: null reads as "nothing
// yet", without quotation marks.
std::string quoted(Sentence const* sentence) { return sentence ? "\"" + sentence->text + "\"" : std::string("nothing yet"); }

// Returns null for no sentences. The strict comparisons keep the first of equals: with sentences
// of 4, 7 and 7 words the longest is the second, and among 4, 4 and 7 the shortest is the first.
Sentence const* by_words(std::vector<Sentence> const& sentences, bool longest)
{
    Sentence const* found = nullptr;
    // Must loop by reference, because the address of the element is what is returned.
    for (auto const& sentence : sentences) {
        std::size_t const words = words_of(sentence.text).size();
        if (!found || (longest ? words > words_of(found->text).size() : words < words_of(found->text).size())) {
            found = &sentence;
        }
    }
    return found;
}

// Each persona picks its sentence by a fixed rule, so the same text always gets the same words. A
// persona without a branch here, "reader" among them, gets the last line.
std::string persona_text(std::string const& persona, Read const& read)
{
    auto const& sentences = read.sentences;
    // front() and back() may not be called on an empty vector, so both pointers stay null then and
    // quoted() handles them.
    Sentence const* first = sentences.empty() ? nullptr : &sentences.front();
    Sentence const* last = sentences.empty() ? nullptr : &sentences.back();
    std::size_t const words = words_of(read.text).size();
    if (persona == "critic") {
        Sentence const* longest = by_words(sentences, true);
        return fmt::format("The longest sentence asks the most of the reader ({} words): {}.",
                           longest ? words_of(longest->text).size() : 0, quoted(longest));
    }
    if (persona == "cheerleader") {
        return fmt::format("It opens well: {}.", quoted(first));
    }
    if (persona == "poet") {
        return fmt::format("The shortest line carries the most weight: {}.", quoted(by_words(sentences, false)));
    }
    if (persona == "editor") {
        return fmt::format("{} words in {} sentences.", words, sentences.size());
    }
    if (persona == "plotter") {
        return fmt::format("It leaves the reader at {}.", quoted(last));
    }
    return fmt::format("I will remember {}.", quoted(last));
}

Answer persona_answer(std::string const& persona, Read const& read)
{
    Answer answer;
    // The const lookup needs "kind" to be present; read_of always sets it.
    answer.reasoning = fmt::format("Reading the {} as the {}.", read.target["kind"].get<std::string>(), persona);
    answer.tools.push_back({"read_snapshot"});
    answer.text = persona_text(persona, read);
    answer.meta["lens"] = Json{{"persona", persona}, {"target", read.target}};
    return answer;
}

Answer reactions_answer(Json const& mode, Read const& read)
{
    Answer answer;
    answer.reasoning = "Imagining the readers' reactions to what the lens reads.";
    answer.tools.push_back({"read_snapshot"});
    // The label falls back to "Readers" both when the audience is missing and when it has no
    // label.
    std::string const audience = mode.contains("audience") ? mode["audience"].value("label", "Readers") : "Readers";
    // Made as arrays from the start, so a text without sentences reports empty lists and not null.
    Json remembered = Json::array();
    Json questions = Json::array();
    for (std::size_t i = 0; i < read.sentences.size() && i < 3; ++i) {
        // Counts back from the end, so with five sentences the fifth, fourth and third are
        // remembered, in that order. The loop's bound on the size keeps the subtraction from going
        // below zero.
        Sentence const& sentence = read.sentences[read.sentences.size() - 1 - i];
        remembered.push_back(Json{{"text", sentence.text}, {"quote_hint", sentence.text}, {"source_spans", spans(sentence)}});
    }
    // At most one question is asked, about the longest sentence, and none when there is no
    // sentence.
    if (Sentence const* longest = by_words(read.sentences, true)) {
        questions.push_back(Json{{"category", "clarity"},
                                 {"question", fmt::format("What does \"{}\" ask of us?", longest->text)},
                                 {"quote_hint", longest->text},
                                 {"source_spans", spans(*longest)}});
    }
    std::string const opening = read.sentences.empty() ? std::string() : read.sentences.front().text;
    std::string const overview = fmt::format("{} read {} sentences.", audience, read.sentences.size());
    answer.meta["lens"] = Json{{"report_kind", "reader_reactions"},
                               {"reader_reactions", Json{{"audience", Json{{"label", audience}}},
                                                         {"opening_read", opening},
                                                         {"overview", overview},
                                                         {"remembered", std::move(remembered)},
                                                         {"questions", std::move(questions)}}},
                               {"target", read.target}};
    // The second sentence is left out when there is no opening to quote.
    answer.text = fmt::format("{} {}", overview, opening.empty() ? "" : "They start at \"" + opening + "\".");
    return answer;
}

}  // namespace

// The snapshot is read once and shared by all the answers. A reader-reactions round returns before
// the personas are looked at, so any sent with it have no effect.
std::vector<Answer> answer_lens(Json const& turn_mode)
{
    Read const read = read_of(turn_mode);
    if (turn_mode.value("round_policy", "") == "reader_reactions") {
        return {reactions_answer(turn_mode, read)};
    }
    std::vector<Answer> answers;
    Json const personas = turn_mode.value("personas", Json::array());
    for (auto const& persona : personas) {
        // Entries that are not strings are skipped; the rest answer in the order sent, and a
        // repeated persona answers again.
        if (persona.is_string()) {
            answers.push_back(persona_answer(persona.get<std::string>(), read));
        }
    }
    // A turn without a usable persona still gets one answer, so the result is never empty.
    if (answers.empty()) {
        answers.push_back(persona_answer("reader", read));
    }
    return answers;
}

}  // namespace standin::assistant
