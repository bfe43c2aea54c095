/*
 * Checks the text helpers on their own, then prepare, which takes a source and a scratch folder
 * and returns the path of the file it made there. The scratch folder is only named here and not
 * created, so prepare has to make it. Results are compared by exact path and several also by
 * content, with a converted Word file read back through docx::read.
 */
#include <gtest/gtest.h>

#include "computer/docx/docx.h"
#include "computer/importing.h"
#include "computer/tests/folder.h"

// What an import hands the dialog: a file of a kind it takes, always made or copied into the
// import's scratch folder, and the Markdown and names made on the way.
namespace computer::importing {
namespace {

using fixtures::Folder;
namespace fs = std::filesystem;

// Reads the bytes unchanged, white space and line ends included. A file that can't be opened gives
// an empty string and no error.
std::string whole(fs::path const& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

TEST(Importing, EscapesWhatMarkdownWouldReadAsMarks)
{
    struct Case {
        std::string_view line;
        std::string_view escaped;
    };
    // The marks "-", "+", "=" and a number with "." or ")" are escaped at the start of a line. For
    // "12." the backslash goes before the dot, because Markdown doesn't take one before a digit as
    // an escape. "1999 was long." stays as it is, since no dot follows the digits directly. The
    // round brackets of a link may stay bare once its square ones are escaped.
    Case const cases[] = {
        {"plain words", "plain words"},
        {"- a list?", "\\- a list?"},
        {"+ plus", "\\+ plus"},
        {"=== rule", "\\=== rule"},
        {"12. Twelve", "12\\. Twelve"},
        {"3) three", "3\\) three"},
        {"1999 was long.", "1999 was long."},
        {"#1 *bold* _x_ [a](b) <b> | ~ ` $ \\", "\\#1 \\*bold\\* \\_x\\_ \\[a\\](b) \\<b\\> \\| \\~ \\` \\$ \\\\"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(escaped(c.line), c.escaped) << c.line;
    }
    // An empty title becomes Untitled. The first text splits at its line breaks into two trimmed
    // paragraphs, and the blank one leaves nothing behind. A part without text still gets its
    // heading.
    EXPECT_EQ(markdown({{"", {" first \r\n\n second", "  "}}, {"Part #2", {}}}),
              "# Untitled\n\nfirst\n\nsecond\n\n# Part \\#2\n\n");
}

TEST(Importing, NamesAFileAfterANote)
{
    struct Case {
        std::string title;
        std::string name;
    };
    // Separators and the tab turn into spaces, and leading dots go, so the file isn't a hidden
    // one. A title with nothing left after trimming, such as " . ", falls back to Note, and 130
    // letters are cut to 120.
    Case const cases[] = {
        {"Storm at sea", "Storm at sea"},
        {"a/b:c\\d", "a b c d"},
        {"  ..hidden  ", "hidden"},
        {"tab\there\x7f", "tab here"},
        {"", "Note"},
        {" . ", "Note"},
        {std::string(130, 'x'), std::string(120, 'x')},
        {"\u00e9t\u00e9\u3000", "\u00e9t\u00e9"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(file_name(c.title), c.name) << c.title;
    }
}

TEST(Importing, EveryFileHandedOverLiesInTheScratchFolder)
{
    Folder home;
    auto const scratch = home.path() / "tmp/orlith-imports/one";
    docx::Document chapter;
    chapter.blocks.push_back({docx::Block::Kind::Paragraph, 0, {{"It rained.", false, false}}});
    struct Case {
        fs::path source;
        std::string made;
    };
    // Word, .md and text files keep their names, even the capitals of .TXT; rich text and web
    // pages become .docx, other Markdown extensions .md, and screenplays .txt. Both films make
    // Film.txt, so the later one replaces the earlier, and the check of its content below depends
    // on this order.
    Case const cases[] = {
        {home.write("Documents/Chapter one.docx", docx::write(chapter)), "Chapter one.docx"},
        {home.write("Documents/Notes.md", "# Notes"), "Notes.md"},
        {home.write("Documents/Plan.TXT", "plan"), "Plan.TXT"},
        {home.write("Documents/Letters.rtf", "{\\rtf1 Dear A,\\par yours.}"), "Letters.docx"},
        {home.write("Documents/page.html", "<h1>T</h1><p>x</p>"), "page.docx"},
        {home.write("Documents/Ideas.mdown", "\xEF\xBB\xBFideas"), "Ideas.md"},
        {home.write("Documents/Film.fountain", "INT. ROOM"), "Film.txt"},
        {home.write("Documents/Film.fdx", "<F><Content><Paragraph><Text>A</Text></Paragraph><Paragraph><Text>B</Text></Paragraph></Content></F>"),
         "Film.txt"},
    };
    for (auto const& c : cases) {
        auto const made = prepare(c.source, scratch);
        // Stops the test here, because the next line reads the value.
        ASSERT_TRUE(made) << c.source << ": " << made.error().text();
        EXPECT_EQ(*made, scratch / c.made) << c.source;
    }
    EXPECT_EQ(whole(scratch / "Notes.md"), "# Notes");
    // The three bytes of the UTF-8 byte order mark are gone, so this isn't a plain copy like
    // Notes.md.
    EXPECT_EQ(whole(scratch / "Ideas.md"), "ideas");
    EXPECT_EQ(whole(scratch / "Film.txt"), "A\nB");
    auto const letters = whole(scratch / "Letters.docx");
    auto const read = docx::read({reinterpret_cast<std::uint8_t const*>(letters.data()), letters.size()});
    ASSERT_TRUE(read);
    // The \par ends the first paragraph, which leaves "Dear A," and "yours." as two blocks.
    EXPECT_EQ(read->blocks.size(), 2u);
}

TEST(Importing, AProjectBecomesMarkdownAndFailuresAreTheFilesOwn)
{
    Folder home;
    auto const scratch = home.path() / "scratch";
    // The binder gives the order and the title, and the UUID "A" leads to the text in
    // Files/Data/A. The draft folder itself adds no heading.
    home.write("Novel.scriv/Novel.scrivx", R"(<S><BinderItem UUID="D" Type="DraftFolder"><Children>
        <BinderItem UUID="A"><Title>Arrival</Title></BinderItem></Children></BinderItem></S>)");
    home.write("Novel.scriv/Files/Data/A/content.rtf", "{\\rtf1 They came *at* dawn.}");
    auto const made = prepare(home.path() / "Novel.scriv", scratch);
    ASSERT_TRUE(made) << made.error().text();
    EXPECT_EQ(*made, scratch / "Novel.md");
    // The stars are plain characters in the rich text, so they must be escaped to stay so in
    // Markdown.
    EXPECT_EQ(whole(*made), "# Arrival\n\nThey came \\*at\\* dawn.\n\n");

    // The photo does exist, so its kind alone is the reason for the error.
    EXPECT_EQ(prepare(home.write("photo.jpeg", "x"), scratch).error(), ComputerError::unreadable_kind());
    // Both missing files are of kinds that prepare takes. The .docx must carry the system's own
    // error code, and the .rtf, which has to be read for conversion, must give ReadFailed.
    EXPECT_EQ(prepare(home.path() / "gone.docx", scratch).error().system_error(),
              std::make_error_code(std::errc::no_such_file_or_directory));
    EXPECT_EQ(prepare(home.path() / "gone.rtf", scratch).error().which(), ComputerError::ReadFailed);
}

}  // namespace
}  // namespace computer::importing
