/*
 * Feeds the input as an update to an empty document and to one that already holds a page, then
 * reads each page back and replays its encoded state into a fresh document. The same bytes are
 * afterwards decoded as a snapshot and as a state vector, and merged with the base page's update.
 * Results are discarded and nothing is compared, so an input fails only by stopping the program.
 */
#include <cstddef>
#include <cstdint>
#include <span>

#include "collab/yjs/types.h"
#include "collab/yjs/update.h"

// Updates come from the collaboration service and from every other writer of a page.
namespace {

using namespace collab::yjs;

// A document that already holds a page, so that updates also land between existing structs.
Bytes const& base_page()
{
    static Bytes const update = [] {
        Doc doc(1);
        XmlFragment page = xml_fragment(doc, "page");
        return doc.transact_update([&](Transaction& tx) {
            XmlElement paragraph = page.insert_element(tx, 0, "paragraph");
            paragraph.set_attribute(tx, "align", Any("left"));
            Text text = paragraph.insert_text(tx, 0);
            // Formatting covers the first five characters, "Hello", so the bold stretch ends
            // inside the inserted text and the emoji stays outside it.
            text.insert(tx, 0, "Hello 😀 world", AnyMap{});
            text.format(tx, 0, 5, AnyMap{{"bold", Any(AnyMap{})}});
            page.insert_element(tx, 1, "heading");
        });
    }();
    return update;
}

void exercise(Doc& doc)
{
    // Only text directly inside a top-level element is read as a delta; deeper nodes are reached
    // just by the encoding below.
    for (auto const& node : xml_fragment(doc, "page").children()) {
        if (auto const* element = std::get_if<XmlElement>(&node)) {
            (void)element->attributes();
            for (auto const& child : element->children()) {
                if (auto const* text = std::get_if<Text>(&child)) {
                    (void)text->delta();
                }
            }
        }
    }
    Bytes const state = doc.encode_state_as_update();
    Doc copy(3);
    (void)copy.apply_update(state);
    (void)encode_snapshot(doc.snapshot());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::span<std::uint8_t const> const input(data, size);
    {
        Doc doc(2);
        (void)doc.apply_update(input);
        // This runs even when the update was refused, so a document must stay readable and
        // encodable after a failed apply.
        exercise(doc);
    }
    {
        Doc doc(2);
        (void)doc.apply_update(base_page());
        (void)doc.apply_update(input);
        exercise(doc);
    }
    (void)decode_snapshot(input);
    (void)decode_state_vector(input);
    (void)merge_updates({Bytes(input.begin(), input.end()), base_page()});
    return 0;
}
