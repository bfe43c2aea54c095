// Every link of real prose found whole.

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "links/links.h"
#include "links/tests/trace_text.h"

namespace {

struct Found {
    std::size_t offset;  // bytes
    std::string text;
    bool operator==(Found const&) const = default;
};

// The targets of Markdown links "[label](target)": what the writer meant as addresses. Parentheses
// inside a target nest, as in Markdown.
std::vector<Found> markdown_targets(std::string_view text)
{
    std::vector<Found> targets;
    for (std::size_t at = text.find("]("); at != std::string_view::npos; at = text.find("](", at + 1)) {
        std::size_t const start = at + 2;
        int depth = 0;
        std::size_t end = start;
        for (; end < text.size() && text[end] != ' ' && text[end] != '\n'; ++end) {
            if (text[end] == '(') {
                ++depth;
            } else if (text[end] == ')' && depth-- == 0) {
                break;
            }
        }
        targets.push_back({start, std::string(text.substr(start, end - start))});
    }
    return targets;
}

TEST(Corpus, EveryLinkOfRealProseIsFoundWhole)
{
    std::string const text = links::testing::trace_text();
    ASSERT_GT(std::count(text.begin(), text.end(), '\n'), 300);
    auto const spans = links::tokenize(text);

    // The spans cover the text in order, with UTF-16 offsets that match their bytes.
    std::size_t byte = 0;
    std::size_t unit = 0;
    std::vector<Found> links_found;
    for (links::Span const& span : spans) {
        ASSERT_EQ(static_cast<std::size_t>(span.text.data() - text.data()), byte);
        ASSERT_EQ(span.start, unit);
        std::size_t units = 0;
        for (unsigned char c : span.text) {
            units += (c & 0xC0) != 0x80 ? 1 : 0;
            units += (c & 0xF8) == 0xF0 ? 1 : 0;
        }
        ASSERT_EQ(span.end - span.start, units);
        byte += span.text.size();
        unit = span.end;
        if (span.kind == links::Kind::Url || span.kind == links::Kind::Email) {
            links_found.push_back({static_cast<std::size_t>(span.text.data() - text.data()), std::string(span.text)});
        }
    }
    EXPECT_EQ(byte, text.size());

    // Every Markdown target that is a web address lies inside one address found. Mostly they are
    // the same; where more path follows the closing parenthesis (")'s", "](") it belongs to the
    // address, which then is longer.
    std::vector<std::string> longer;
    std::vector<bool> holds_target(links_found.size());
    std::size_t web_targets = 0;
    for (Found const& target : markdown_targets(text)) {
        if (!target.text.starts_with("http")) {
            continue;  // relative paths of images ("all_perf.svg") are no addresses
        }
        ++web_targets;
        auto const found = std::find_if(links_found.begin(), links_found.end(), [&](Found const& f) {
            return f.offset <= target.offset && target.offset + target.text.size() <= f.offset + f.text.size();
        });
        ASSERT_NE(found, links_found.end()) << "not found: " << target.text;
        holds_target[static_cast<std::size_t>(found - links_found.begin())] = true;
        if (found->text != target.text) {
            longer.push_back(found->text);
        }
    }
    EXPECT_GT(web_targets, 50u);
    EXPECT_EQ(longer, (std::vector<std::string>{"https://ourincrediblejourney.tumblr.com/)'s",
                                                "https://github.com/josephg/](https://github.com/josephg/)"}));

    // Beyond the targets: an address in an HTML attribute (without its quote), and code whose last
    // part happens to be a country's domain.
    std::vector<std::string> elsewhere;
    for (std::size_t i = 0; i < links_found.size(); ++i) {
        if (!holds_target[i]) {
            elsewhere.push_back(links_found[i].text);
        }
    }
    EXPECT_EQ(elsewhere, (std::vector<std::string>{"https://www.youtube-nocookie.com/embed/x7drE24geUw?start=1237",
                                                   "newItem.id", "o.id", "doc.rs"}));
}

}  // namespace
