// The check that an accepted paste is a sound edit.

#include "fuzz/paste_check.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "editor/tests/notation.h"

namespace fuzz {

void check_paste(std::uint8_t choice, editor::paste::Clipboard const& clipboard)
{
    // The marks place the selection: "|" is a bare caret, "[" and "]" enclose a range, which may
    // cross paragraphs or inline code.
    static constexpr std::array<std::string_view, 6> pages{
        "<p>a|b</p>",
        "<p>[ab</p><p>c]d</p>",
        "<pre>co|de</pre>",
        "<ul><li><p>x[y]</p></li></ul>",
        "<h2>|</h2><hr><blockquote><p>q</p></blockquote>",
        "<p><b>a[<code>c</code>b]</b></p>",
    };
    // The remainder keeps any byte in range: 8 % 6 is 2, the code block.
    auto const page = editor::notation::parse(pages[choice % pages.size()]);
    // Both settings paste into the same untouched page, and a refused paste is skipped without
    // stopping the other.
    for (bool with_slice : {true, false}) {
        auto edit = editor::paste::edit(page.doc, page.anchor, page.head, {}, clipboard, with_slice);
        if (!edit) {
            continue;
        }
        document::Document replayed = page.doc;
        for (document::Step const& step : edit->transaction.steps()) {
            auto next = replayed.apply(step);
            if (!next) {
                std::fprintf(stderr, "a paste step does not replay: %s\n", next.error().message().c_str());
                std::abort();
            }
            replayed = std::move(*next);
        }
        // The caret ends are resolved in the replayed page, not the starting one, since the paste
        // may have moved or removed what they pointed at.
        if (!(replayed == edit->transaction.doc()) || !document::position::resolve(replayed, edit->anchor) ||
            !document::position::resolve(replayed, edit->head)) {
            std::fprintf(stderr, "a paste left a page or caret that does not hold\n");
            std::abort();
        }
    }
}

}  // namespace fuzz
