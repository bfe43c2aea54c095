/*
 * Runs a table of names through Kind::of, which goes by the text of the path, as no file is made
 * here, and then checks two labels.
 */
#include <gtest/gtest.h>

#include "computer/kind.h"

// Which names the companion reads as which kind, and which it does not read at all.
namespace computer {
namespace {

TEST(Kind, IsToldByTheExtensionInAnyLetterCase)
{
    struct Case {
        char const* path;
        std::optional<Kind::Value> kind;
    };
    // The last extension decides, so book.tar.org is Org. A slash after a project's name is passed
    // over, as a project is a directory. A name whose only dot comes first, such as .md, has no
    // extension, and bytes that aren't UTF-8 match no kind.
    Case const cases[] = {
        {"/home/ada/NOTES.TXT", Kind::PlainText},
        {"Draft.DOCX", Kind::Word},
        {"old.doc", Kind::Word},
        {"a.rtfd", Kind::RichText},
        {"page.htm", Kind::WebPage},
        {"saved.webarchive", Kind::WebPage},
        {"plan.mdown", Kind::Markdown},
        {"film.fountain", Kind::Fountain},
        {"film.fdx", Kind::FinalDraft},
        {"Novel.scriv", Kind::Scrivener},
        {"/home/ada/Novel.scriv/", Kind::Scrivener},
        {"book.tar.org", Kind::Org},
        {"/home/ada/.md", std::nullopt},
        {".profile", std::nullopt},
        {"README", std::nullopt},
        {"trailing.", std::nullopt},
        {"/home/ada/..", std::nullopt},
        {"/home/ada/", std::nullopt},
        {"photo.jpeg", std::nullopt},
        {"bad.\xff\xfe", std::nullopt},
    };
    for (auto const& c : cases) {
        auto const kind = Kind::of(c.path);
        // Checked first and with ASSERT, so that c.kind holds a value when it is read below.
        ASSERT_EQ(kind.has_value(), c.kind.has_value()) << c.path;
        if (kind) {
            EXPECT_EQ(static_cast<Kind::Value>(*kind), *c.kind) << c.path;
        }
    }
    EXPECT_EQ(Kind(Kind::Scrivener).label(), "Scrivener project");
    EXPECT_EQ(Kind(Kind::OpenDocument).label(), "OpenDocument text");
}

}  // namespace
}  // namespace computer
