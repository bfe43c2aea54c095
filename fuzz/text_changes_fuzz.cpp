// Any selected passage against any version the service sends: the changes give both texts back,
// and every mark lies inside its paragraph, in order, on character boundaries.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

#include "fuzz/require.h"
#include "assist/text_changes/text_changes.h"
#include "util/utf8.h"

namespace {

namespace tc = assist::text_changes;

// Splits the input into a passage and a version, then checks the tokens, the changes and the
// paragraph marks in turn. Leaving out the deleted changes must give the version, and leaving out
// the inserted ones the passage.
std::string joined(std::vector<tc::Change> const& changes, tc::ChangeKind left_out)
{
    std::string out;
    for (auto const& change : changes) {
        if (change.kind != left_out) {
            out += change.text;
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    std::string const selected = input.ConsumeRandomLengthString(4096);
    std::string const version = input.ConsumeRemainingBytesAsString();

    std::string rebuilt;
    for (auto const& token : tc::tokens(version)) {
        // Each token must start where the last one ended and must not be empty: after tokens of 2
        // and 1 bytes, the next starts at 3.
        require(token.start == rebuilt.size() && token.end > token.start);
        rebuilt += token.text;
    }
    require(rebuilt == version);

    auto const changes = tc::changes(selected, version);
    require(joined(changes, tc::ChangeKind::Deleted) == version);
    // Only the passage is compared trimmed; the version must come back byte for byte.
    require(joined(changes, tc::ChangeKind::Inserted) == util::utf8::trim_white_space(selected));

    // The input is raw bytes, so character boundaries are demanded only when the version is valid
    // UTF-8.
    bool const valid = util::utf8::is_valid(version);
    for (auto const& paragraph : tc::paragraphs(changes)) {
        require(!paragraph.text.empty());
        std::size_t after = 0;
        for (auto const& [from, to] : paragraph.marks) {
            // Marks may touch but not overlap: after 0 to 3, a mark from 3 passes and one from 2
            // stops the run.
            require(after <= from && from < to && to <= paragraph.text.size());
            require(!valid || (util::utf8::is_char_boundary(paragraph.text, from) && util::utf8::is_char_boundary(paragraph.text, to)));
            after = to;
        }
    }
    return 0;
}
