/*
 * Runs small RTF documents through rich_text and compares the UTF-8 text that comes back. Each
 * construct is one row of a table, so a new one needs only another row, and a mismatch is reported
 * under the row's name. A second test holds the inputs that must give an error instead of text.
 */
#include <gtest/gtest.h>

#include "computer/readers.h"

// The RTF reader: the text of what word processors write, and nothing of the tables, pictures and
// instructions around it.
namespace computer {
namespace {

TEST(RichText, ReadsTheTextOfEachConstruct)
{
    struct Case {
        char const* name;
        std::string_view rtf;
        std::string_view text;
    };
    Case const cases[] = {
        {"paragraphs and tabs", R"({\rtf1\ansi Hello\par world\tab end})", "Hello\nworld\tend"},
        {"font, colour and style tables",
         R"({\rtf1{\fonttbl{\f0\fswiss Helvetica;}}{\colortbl;\red255\green0\blue0;}{\stylesheet{\s1 Heading;}}\f0 Body})",
         "Body"},
        {"document information", R"({\rtf1{\info{\title Secret}{\author Ada}}Text})", "Text"},
        {"an ignorable destination", R"({\rtf1{\*\generator Writer 9;}{\*\unknownthing x}Kept})", "Kept"},
        {"a picture", R"({\rtf1 A{\pict\pngblip 89504e47{}0d0a}B})", "AB"},
        {"a field keeps its result", R"({\rtf1 See {\field{\*\fldinst HYPERLINK "http://x"}{\fldrslt the site}}.})",
         "See the site."},
        {"escaped braces and backslash", R"({\rtf1 a\{b\}c\\d})", "a{b}c\\d"},
        {"code page 1252 by default", R"({\rtf1\ansi caf\'e9})", "caf\xC3\xA9"},
        {"the ANSI code page", R"({\rtf1\ansi\ansicpg1251 \'c0\'c1})", "\xD0\x90\xD0\x91"},
        {"a two-byte code page", R"({\rtf1\ansi\ansicpg932 \'82\'a0})", "\xE3\x81\x82"},
        {"unicode with one fallback", R"({\rtf1 a\u8212?b})", "a\xE2\x80\x94" "b"},
        {"unicode with a hex fallback", R"({\rtf1\uc1 \u233\'e9!})", "\xC3\xA9!"},
        {"unicode with no fallback", R"({\rtf1\uc0 \u233 x})", "\xC3\xA9x"},
        {"a fallback count set in a group ends with it", R"({\rtf1{\uc2 \u233 ab}cd})", "\xC3\xA9" "cd"},
        {"a surrogate pair", R"({\rtf1\u-10179?\u-8704?})", "\xF0\x9F\x98\x80"},
        {"a lone surrogate", R"({\rtf1\u-10179?x})", "\xEF\xBF\xBDx"},
        {"typographic words", R"({\rtf1\ldblquote Hi\rdblquote\emdash\lquote s\rquote\bullet})",
         "\xE2\x80\x9CHi\xE2\x80\x9D\xE2\x80\x94\xE2\x80\x98s\xE2\x80\x99\xE2\x80\xA2"},
        {"binary data is passed over whole", "{\\rtf1 a{\\*\\blob\\bin4 }{\\x}b}", "ab"},
        {"line ends in the source are not text", "{\\rtf1 one\r\ntwo\\\nthree}", "onetwo\nthree"},
        {"header and footer", R"({\rtf1{\header Page}{\footer 1}Body})", "Body"},
        {"an unclosed document keeps what it read", R"({\rtf1 open{\b bold)", "openbold"},
        {"text after the document is not read", R"({\rtf1 in}out)", "in"},
    };
    for (auto const& c : cases) {
        auto const text = rich_text(c.rtf);
        // Without a value there is nothing to compare, so the test stops here.
        ASSERT_TRUE(text) << c.name;
        EXPECT_EQ(*text, c.text) << c.name;
    }
}

TEST(RichText, BytesThatAreNoRtfAreNotRead)
{
    EXPECT_FALSE(rich_text(""));
    EXPECT_FALSE(rich_text("plain words"));
    // The input ends inside the opening control word, so it doesn't yet count as RTF, whereas a
    // document cut off later keeps its text.
    EXPECT_FALSE(rich_text("{\\rt"));
}

}  // namespace
}  // namespace computer
