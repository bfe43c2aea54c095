// The reasoning text as the trace shows it: marker pairs dropped, paragraphs at blank lines,
// sections titled by short bold runs.

#include <gtest/gtest.h>

#include "workspace/chat/reasoning/sections.h"

namespace workspace::chat::reasoning::sections {
namespace {

// Pins the text rules from the smallest step up: one cleaned string, then paragraphs, then whole
// sections through `split`. Inputs and results are literals in tables, and sections are compared
// in the short form that `notation` writes, so a failure shows the whole outcome on one line.
TEST(Sections, CleaningDropsPairedMarkersAndFoldsWhiteSpace)
{
    struct Case {
        char const* text;
        char const* cleaned;
    };
    for (Case c : {Case{"a **bold** and `code` and __under__ word", "a bold and code and under word"},
                   Case{"a lone ** then text", "a lone ** then text"}, Case{"four **** stay", "four **** stay"},
                   Case{"  spaced\n\tout  ", "spaced out"}, Case{"**a** **", "a **"}, Case{"", ""}}) {
        EXPECT_EQ(cleaned(c.text), c.cleaned) << c.text;
    }
}

// Several blank lines make one break, and a line of blanks and tabs counts as blank; a single
// newline only joins its lines with a blank.
TEST(Sections, ParagraphsEndAtBlankLines)
{
    EXPECT_EQ(paragraphs("one\n\n\ntwo"), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(paragraphs("a\nb\n \t\nc"), (std::vector<std::string>{"a b", "c"}));
    EXPECT_TRUE(paragraphs("   \n  ").empty());
}

// "[title] paragraph | paragraph" per section, sections joined by " / ".
std::string notation(std::vector<Section> const& sections)
{
    std::string out;
    for (auto const& section : sections) {
        out += out.empty() ? "" : " / ";
        out += section.title ? "[" + *section.title + "]" : std::string("[]");
        for (std::size_t i = 0; i < section.paragraphs.size(); ++i) {
            out += (i == 0 ? " " : " | ") + section.paragraphs[i];
        }
    }
    return out;
}

TEST(Sections, BoldRunsTitleTheTextAfterThem)
{
    // One character over the longest title. Round brackets matter: braces would make a string of
    // two characters.
    std::string const long_run(121, 'x');
    struct Case {
        char const* name;
        std::string text;
        std::string sections;
    };
    Case const cases[] = {
        {"a title, two paragraphs, a last title", "**Plan**\nFirst part.\n\nSecond part.\n**Done**",
         "[Plan] First part. | Second part. / [Done]"},
        {"text before the first title", "Intro words.\r\n**Then** more", "[] Intro words. / [Then] more"},
        {"no titles", "just text\n\nand more", "[] just text | and more"},
        {"a run of 121 is no title, only bold", "**" + long_run + "** after", "[] " + long_run + " after"},
        {"an empty cleaned title keeps its paragraphs", "**  ** body", "[] body"},
        {"an empty title without paragraphs makes nothing", "Intro\n**  **", "[] Intro"},
        {"blank", " \r\n ", ""},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(notation(split(c.text)), c.sections) << c.name;
    }
}

}  // namespace
}  // namespace workspace::chat::reasoning::sections
