// Any page and any caret, inside it or not: the place never stops the program, and the request
// built from it carries valid JSON within the context's limits.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>

#include <nlohmann/json.hpp>

#include "fuzz/require.h"
#include "assist/caret/analysis.h"
#include "assist/caret/analysis/units.h"
#include "assist/caret/generation.h"
#include "editor/tests/random_page.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    using namespace assist::caret;
    editor::random_page::FuzzBytes bytes(data, size);
    // std::ref keeps one shared reader: the page, the caret and the later number draw from the
    // same bytes in turn, so reordering the draws changes what a saved input means.
    editor::random_page::Source const next = std::ref(bytes);
    auto const doc = editor::random_page::page(next);
    analysis::Reader const reader(doc.root());
    // The bound reaches past the content's end: with a size of 10 the draw is from 0 to 13, so
    // carets outside the page are tried as well.
    document::Position const caret = next(static_cast<std::uint32_t>(doc.content_size() + 4));
    auto place = analysis::place(reader, caret);
    if (!place) {
        return 0;
    }
    // The place is moved from here, so it must not be read afterwards.
    auto const analysis = analysis::analyze(reader, std::move(*place), caret);
    require(analysis::units::length(analysis.following_snippet) <= 500);
    require(analysis.previous_context.paragraph_count <= 3 && analysis.previous_context.word_count <= 1000);
    require(analysis::units::words(analysis.preceding_text).size() <= 1200);
    // The inputs below hold a pointer to this vector, so it has to outlive the request call.
    std::vector<assist::scenes::CaretScene> const scenes{{"Harbour", "Mara waits by the wall.", {"Mara"}, 1, 1}};
    generation::RequestInputs const inputs{"project", "page", 1, {}, {}, &scenes};
    auto const request = generation::request(static_cast<std::uint8_t>(next(13)), analysis, std::nullopt, inputs);
    // With exceptions turned off, malformed text gives a discarded value instead of a throw, which
    // the next check turns into a failure.
    auto const context = nlohmann::json::parse(request.cursor_context, nullptr, false);
    require(!context.is_discarded() && context.is_object() && context.contains("positionType"));
    return 0;
}
