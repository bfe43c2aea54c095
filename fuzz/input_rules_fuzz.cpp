// Typed and composed text in any order, with ranges from the input method clamped as the editor
// clamps them, each followed by the Markdown shortcuts: every accepted rule must replay.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "editor/commands/text.h"
#include "editor/editor.h"
#include "editor/input_rules.h"
#include "editor/tests/notation.h"
#include "editor/tests/random_page.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    // The last two pieces are U+0130, two bytes but one UTF-16 unit, and U+1F44D, four bytes and a
    // surrogate pair, so byte counts and text positions drift apart.
    static constexpr std::array<std::string_view, 14> pieces{
        "#", " ", "*", "`", "-", ">", "1.", "~", "=", "_", "a", "\n", "\xC4\xB0", "\xF0\x9F\x91\x8D"};
    editor::random_page::FuzzBytes bytes(data, size);
    // Passed by reference so that building the page and the loop below draw from one cursor; a
    // copy would hand the loop the page's bytes again.
    editor::random_page::Source const next = std::ref(bytes);
    document::Document doc = editor::random_page::page(next);
    for (int step = 0; step < 24 && bytes.left(); ++step) {
        // The extra 4 lets a drawn end fall past the content, which gives the clamping on the next
        // line something to correct.
        auto const limit = static_cast<std::uint32_t>(doc.content_size() + 4);
        document::Range const range = editor::Editor::whole_characters(doc, bytes(limit), bytes(limit));
        auto typed = editor::commands::insert_text(doc, range.from, range.to, pieces[bytes(pieces.size())], {});
        if (!typed) {
            continue;
        }
        doc = typed->transaction.doc();
        // A failed lookup and a lookup that finds no rule both move on, and the typed text stays
        // in the page for later steps to build on.
        auto rule = editor::input_rules::rule_at(doc, typed->head);
        if (!rule || !*rule) {
            continue;
        }
        // Each step applies to the result of the one before it, on a copy, so a failure can still
        // print the page as it was before the rule.
        document::Document replayed = doc;
        for (document::Step const& s : (*rule)->transaction.steps()) {
            auto applied = replayed.apply(s);
            if (!applied) {
                std::fprintf(stderr, "a shortcut's step does not replay\n%s\n", editor::notation::print(doc).c_str());
                std::abort();
            }
            replayed = std::move(*applied);
        }
        if (!document::position::resolve(replayed, (*rule)->head)) {
            std::fprintf(stderr, "a shortcut left the caret outside the page\n");
            std::abort();
        }
        doc = std::move(replayed);
    }
    return 0;
}
