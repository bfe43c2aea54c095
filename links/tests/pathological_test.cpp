// Remembered dead ends against plain walks, and long runs staying linear.

#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "links/links.h"

namespace {

using links::Kind;

// The token pass as plainly stated: a walk from every token not inside a found span, each to the
// first token without a transition. Quadratic on long runs, which is why tokenize remembers dead
// ends; the results must be the same.
std::vector<std::pair<std::size_t, Kind>> plain_spans(std::string_view text)
{
    auto const& m = links::machines();
    auto const tokens = links::scanner::scan(m.characters, text);
    std::vector<std::pair<std::size_t, Kind>> spans;  // first token, kind
    std::optional<std::size_t> pending;
    std::size_t j = 0;
    while (j < tokens.size()) {
        links::machine::Index state = 0;
        std::optional<Kind> found;
        std::size_t taken = 0;
        for (std::size_t k = j; k < tokens.size(); ++k) {
            state = m.tokens.next(state, tokens[k].token);
            if (state == links::machine::none) {
                break;
            }
            if (auto const output = m.tokens.output(state)) {
                found = *output;
                taken = k + 1;
            }
        }
        if (!found) {
            pending = pending.value_or(j);
            ++j;
            continue;
        }
        if (pending) {
            spans.emplace_back(tokens[*pending].start, Kind::Text);
            pending.reset();
        }
        spans.emplace_back(tokens[j].start, *found);
        j = taken;
    }
    if (pending) {
        spans.emplace_back(tokens[*pending].start, Kind::Text);
    }
    return spans;
}

std::vector<std::pair<std::size_t, Kind>> found_spans(std::string_view text)
{
    std::vector<std::pair<std::size_t, Kind>> spans;
    for (auto const& span : links::tokenize(text)) {
        spans.emplace_back(static_cast<std::size_t>(span.text.data() - text.data()), span.kind);
    }
    return spans;
}

TEST(Pathological, RememberedDeadEndsGiveTheSameSpansAsPlainWalks)
{
    std::vector<std::string_view> const pieces = {"a", "_", "-", ".", "com", "@", "/", "(", ")", " ", "http",
                                                  ":", "1", "é", "\n", "~", "[", "]", "org", "localhost", "'"};
    std::mt19937 random(20261216);
    // Long texts, so that walks run far past their last accepting state and leave marks.
    for (int round = 0; round < 600; ++round) {
        std::string text;
        std::size_t const length = random() % 400;
        for (std::size_t i = 0; i < length; ++i) {
            text += pieces[random() % pieces.size()];
        }
        ASSERT_EQ(found_spans(text), plain_spans(text)) << text;
    }
}

TEST(Pathological, LongRunsThatNeverEndAnAddressStayLinear)
{
    // Each of these would make every walk read to the end of the text.
    for (std::string_view const unit : {"a_", "a-b", "x+y/", "w.", "b~c"}) {
        std::string text;
        while (text.size() < 400'000) {
            text += unit;
        }
        auto const spans = links::tokenize(text);
        ASSERT_FALSE(spans.empty());
        EXPECT_EQ(spans.back().end, text.size());
    }
}

}  // namespace
