// Other applications' manuscripts: a Scrivener-format project's draft, part by part, and a
// screenplay's paragraphs, with what each refuses.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "computer/final_draft.h"
#include "computer/read.h"
#include "computer/readers.h"
#include "computer/scrivener.h"
#include "computer/tests/folder.h"

namespace computer {
namespace {

using fixtures::Folder;

// The text goes in unescaped, so a test can pass control words such as \par, and any braces in it
// must balance.
std::string rtf(std::string_view text) { return "{\\rtf1\\ansi " + std::string(text) + "}"; }

// The children are pasted as raw XML inside the draft folder, so an empty string gives a draft
// with no parts. A research folder always stands first, which makes a reader that takes the first
// item instead of the draft fail.
std::string binder(std::string_view draft_children)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?><ScrivenerProject><Binder>
        <BinderItem UUID="R" Type="ResearchFolder"><Title>Research</Title></BinderItem>
        <BinderItem UUID="D" Type="DraftFolder"><Title>Draft</Title><Children>)" +
           std::string(draft_children) + "</Children></BinderItem></Binder></ScrivenerProject>";
}

TEST(Scrivener, ReadsTheDraftPartByPartInBinderOrder)
{
    Folder folder;
    auto const project = folder.path() / "Novel.scriv";
    // Each item covers one rule: A has a title to trim, B has text of its own as well as nested
    // items, and the item with ID 7 sits inside an element that is no binder item yet is still
    // found. C has a title but no document, and the last two items have neither a title nor any
    // text.
    folder.write("Novel.scriv/Novel.scrivx", binder(R"(
        <BinderItem UUID="A" Type="Text"><Title>  Arrival </Title></BinderItem>
        <BinderItem UUID="B" Type="Folder"><Title>Middle</Title><Children>
            <BinderItem UUID="B1" Type="Text"><Title>ignored title</Title></BinderItem>
            <Other><BinderItem ID="7"/></Other>
        </Children></BinderItem>
        <BinderItem UUID="C" ID="8"><Title>Only a title</Title></BinderItem>
        <BinderItem UUID="blank"/>
        <BinderItem/>
        <Unrelated/>)"));
    // The closing \par must leave no line end behind: the part's text is expected as the bare
    // sentence.
    folder.write("Novel.scriv/Files/Data/A/content.rtf", rtf("They came at dawn.\\par"));
    folder.write("Novel.scriv/Files/Data/B/content.rtf", rtf("Middle text."));
    folder.write("Novel.scriv/Files/Data/B1/content.rtf", rtf("Nested first."));
    // An item with a UUID has its text in Files/Data/<UUID>/content.rtf, one with only an ID in
    // Files/Docs/<ID>.rtf.
    folder.write("Novel.scriv/Files/Docs/7.rtf", rtf("By id."));
    // Both attributes: only the UUID's file counts, and it is missing.
    folder.write("Novel.scriv/Files/Docs/8.rtf", rtf("never read"));
    // The document exists but holds only white space, so with no title either the item must give
    // no part at all, not an empty one.
    folder.write("Novel.scriv/Files/Data/blank/content.rtf", rtf("  \\par  "));
    // The research folder's document is there to be found, so its text would show up in the result
    // if reading went beyond the draft.
    folder.write("Novel.scriv/Files/Data/R/content.rtf", rtf("research notes"));

    auto const parts = scrivener::read(project, rich_text);
    ASSERT_TRUE(parts) << parts.error().text();
    // Only the draft's direct children become parts. Everything below B is gathered into B's texts
    // in document order, its own text first, and B1's title is dropped.
    std::vector<scrivener::Part> const expected{
        {"Arrival", {"They came at dawn."}},
        {"Middle", {"Middle text.", "Nested first.", "By id."}},
        {"Only a title", {}},
    };
    EXPECT_EQ(*parts, expected);
    // Titles and texts are all joined by one blank line, so a part without texts adds its title
    // and nothing more.
    EXPECT_EQ(scrivener::text(*parts),
              "Arrival\n\nThey came at dawn.\n\nMiddle\n\nMiddle text.\n\nNested first.\n\nBy id.\n\nOnly a title");
    // The general reader must recognise the project folder by its name and give the same text as
    // the direct call.
    EXPECT_EQ(read(project).value(), scrivener::text(*parts));
}

// UUID and ID values become parts of a path, so one that isn't a plain file name must count as no
// document, while the item's title is still kept.
TEST(Scrivener, AValueThatWouldLeaveItsFolderNamesNoDocument)
{
    Folder folder;
    // Both files lie exactly where the values below would lead. From Novel.scriv/Files/Data, three
    // steps up reach the test folder, and "outside" then names this one. Following the value would
    // therefore bring its text into the result instead of merely finding no file.
    folder.write("outside/content.rtf", rtf("private letter"));
    folder.write("secret.rtf", rtf("private diary"));
    // The last ID is written with a character reference, which the XML parser turns into "a/b"
    // before the value is looked at, so the check has to work on the expanded value. The untitled
    // items add no parts.
    folder.write("Novel.scriv/Novel.scrivx", binder(R"(
        <BinderItem UUID="../../../outside"><Title>One</Title></BinderItem>
        <BinderItem ID="../../../secret"><Title>Two</Title></BinderItem>
        <BinderItem UUID=".."/><BinderItem UUID="."/><BinderItem UUID=""/><BinderItem ID="a&#x2F;b"/>)"));
    auto const parts = scrivener::read(folder.path() / "Novel.scriv", rich_text);
    ASSERT_TRUE(parts);
    EXPECT_EQ(scrivener::text(*parts), "One\n\nTwo");

    // XML can't hold a zero byte, so this element is built by hand. The explicit length of 3 keeps
    // the string from ending at that byte.
    xml::Node element;
    element.name = "BinderItem";
    element.attributes = {{"UUID", std::string("a\0b", 3)}};
    EXPECT_FALSE(scrivener::Document::of(element));
    // Only the exact names "." and ".." are special: "..x" is an ordinary file name and is
    // accepted. With both attributes present the UUID is the one used.
    element.attributes = {{"UUID", "..x"}, {"ID", "3"}};
    EXPECT_EQ(scrivener::Document::of(element), (scrivener::Document{scrivener::Document::Form::ByUuid, "..x"}));
}

TEST(Scrivener, RefusesWhatIsNoProject)
{
    Folder folder;
    // The binder's extension is matched by exact case, so this project counts as having none.
    folder.write("Upper.scriv/Upper.SCRIVX", binder(""));
    // Even an entity declared inside the file is refused here, unlike in screenplays, where a
    // document type is accepted.
    folder.write("Doctype.scriv/a.scrivx", "<!DOCTYPE x [<!ENTITY e \"boom\">]>" + binder("<BinderItem><Title>&e;</Title></BinderItem>"));
    folder.write("Broken.scriv/a.scrivx", "<ScrivenerProject><Binder>");
    // The Type value is matched by exact case too, so this item is no draft.
    folder.write("NoDraft.scriv/a.scrivx", "<ScrivenerProject><BinderItem Type=\"draftfolder\"/></ScrivenerProject>");
    folder.write("Empty.scriv/a.scrivx", binder(""));
    // A lone 0xE9 byte is Latin-1, not UTF-8. It ends in a read error, before the XML parser could
    // report a text error.
    folder.write("Latin.scriv/a.scrivx", "<a>caf\xE9</a>");
    // XML allows white space after the root element, so the padding brings the file to exactly the
    // limit and it still parses. The next file is one byte longer.
    folder.write("Exact.scriv/a.scrivx", binder("") + std::string(scrivener::binder_bytes - binder("").size(), ' '));
    folder.write("Over.scriv/a.scrivx", binder("") + std::string(scrivener::binder_bytes + 1 - binder("").size(), ' '));

    // Taking error() is valid only when the read failed, so every name passed here must be a
    // project that is refused; the two that succeed are checked through value() below.
    auto error_of = [&](char const* name) { return scrivener::read(folder.path() / name, rich_text).error(); };
    EXPECT_EQ(error_of("Upper.scriv").text(), "the file's text couldn't be read: the project has no binder");
    EXPECT_EQ(error_of("Doctype.scriv").text(),
              "the file's text couldn't be read: the file declares a document type, which is not read");
    EXPECT_EQ(error_of("Broken.scriv").which(), ComputerError::TextFailed);
    EXPECT_EQ(error_of("NoDraft.scriv").text(), "the file's text couldn't be read: the project has no draft");
    EXPECT_EQ(error_of("Latin.scriv").text(), "the file couldn't be read: stream did not contain valid UTF-8");
    EXPECT_EQ(error_of("Over.scriv"), ComputerError::too_large());
    EXPECT_EQ(error_of("Missing.scriv").system_error(), std::make_error_code(std::errc::no_such_file_or_directory));
    EXPECT_EQ(scrivener::read(folder.path() / "Exact.scriv", rich_text).value(), std::vector<scrivener::Part>{});
    EXPECT_EQ(read(folder.path() / "Empty.scriv").value(), "");
}

TEST(FinalDraft, ReadsEveryParagraphOfTheContent)
{
    Folder folder;
    auto const path = folder.write("Film.fdx", R"(<?xml version="1.0"?>
<!DOCTYPE FinalDraft [<!ENTITY hero "MARA">]>
<FinalDraft><TitlePage><Content><Paragraph><Text>not this</Text></Paragraph></Content></TitlePage>
<Content>
  <Paragraph Type="Scene Heading"><Text>INT. HOUSE - NIGHT</Text></Paragraph>
  <Paragraph Type="Character"><Text>&hero;</Text></Paragraph>
  <Paragraph Type="Dialogue"><Text>Who <Style>is</Style> there?</Text><Text> Again.</Text></Paragraph>
  <Paragraph Type="Action"/>
  <Paragraph><Text></Text></Paragraph>
  <Paragraph><DualDialogue><Paragraph><Text>left</Text></Paragraph><Paragraph><Text>right</Text></Paragraph></DualDialogue></Paragraph>
</Content></FinalDraft>)");
    // The first Content in document order is the title page's.
    auto const title_page = final_draft::paragraphs(path);
    ASSERT_TRUE(title_page) << title_page.error().text();
    EXPECT_EQ(*title_page, std::vector<std::string>{"not this"});

    // The same kind of script without a title page, so that its own Content comes first and is the
    // one read.
    auto const script = final_draft::parsed(R"(<!DOCTYPE FinalDraft [<!ENTITY hero "MARA">]><FinalDraft><Content>
  <Paragraph Type="Character"><Text>&hero;</Text></Paragraph>
  <Paragraph><Text>Who <Style>is</Style> there?</Text><Text> Again.</Text></Paragraph>
  <Paragraph Type="Action"/>
  <Paragraph><Text></Text></Paragraph>
  <Paragraph><DualDialogue><Paragraph><Text>left</Text></Paragraph><Paragraph><Text>right</Text></Paragraph></DualDialogue></Paragraph>
</Content></FinalDraft>)");
    ASSERT_TRUE(script) << script.error().text();
    // A paragraph counts when it has a Text child of its own. An empty Text gives an empty string,
    // while the Action paragraph without one gives nothing. The paragraph around the dual dialogue
    // has none either, so only the two inside it appear.
    EXPECT_EQ(*script, (std::vector<std::string>{"MARA", "Who is there? Again.", "", "left", "right"}));
    // The empty paragraph in the middle is kept: "a", a blank line's two line ends, nothing, two
    // more line ends, then "b".
    EXPECT_EQ(final_draft::text(folder.write("b.fdx", "<F><Content><Paragraph><Text>a</Text></Paragraph><Paragraph><Text/></Paragraph><Paragraph><Text>b</Text></Paragraph></Content></F>")).value(),
              "a\n\n\n\nb");
}

TEST(FinalDraft, LoadsNothingOutsideTheFileAndRefusesWhatIsNoScreenplay)
{
    Folder folder;
    auto const outside = folder.write("outside.txt", "private");
    // The entity points at a file that really exists, so its content would land between "a" and
    // "b" if it were loaded. The reference expands to nothing instead, and the document is still
    // read.
    auto const external = final_draft::parsed("<!DOCTYPE F [<!ENTITY x SYSTEM \"file://" + outside.native() +
                                              "\">]><F><Content><Paragraph><Text>a&x;b</Text></Paragraph></Content></F>");
    ASSERT_TRUE(external) << external.error().text();
    EXPECT_EQ(*external, std::vector<std::string>{"ab"});
    // Entity a is 10 characters long and each of the nine after it repeats the one before ten
    // times, so &j; would expand to 10^10 characters from a few hundred bytes. Expat's
    // amplification limit must end the parse with an error.
    std::string laughs = "<!DOCTYPE F [<!ENTITY a \"aaaaaaaaaa\">";
    for (char c = 'b'; c <= 'j'; ++c) {
        // The cast matters: c - 1 is an int, which would be formatted as a number instead of a
        // letter.
        laughs += fmt::format("<!ENTITY {} \"&{};&{};&{};&{};&{};&{};&{};&{};&{};&{};\">", c, char(c - 1), char(c - 1),
                              char(c - 1), char(c - 1), char(c - 1), char(c - 1), char(c - 1), char(c - 1), char(c - 1),
                              char(c - 1));
    }
    laughs += "]><F><Content><Paragraph><Text>&j;</Text></Paragraph></Content></F>";
    EXPECT_EQ(final_draft::parsed(laughs).error().which(), ComputerError::TextFailed);

    EXPECT_EQ(final_draft::parsed("<F><Body/></F>").error().text(),
              "the file's text couldn't be read: the screenplay has no content");
    EXPECT_EQ(final_draft::parsed("<F><Content>").error().which(), ComputerError::TextFailed);
    EXPECT_EQ(final_draft::paragraphs(folder.path() / "none.fdx").error().system_error(),
              std::make_error_code(std::errc::no_such_file_or_directory));
    // Spaces alone are no XML either, so getting the size error shows that the limit is checked
    // before parsing.
    EXPECT_EQ(final_draft::paragraphs(folder.write("big.fdx", std::string(final_draft::screenplay_bytes + 1, ' '))).error(),
              ComputerError::too_large());
}

TEST(Read, ChoosesTheReaderByKind)
{
    Folder folder;
    // Markdown and Fountain files are plain text to the reader, so their marks stay in the result.
    EXPECT_EQ(read(folder.write("today.md", "# Today")).value(), "# Today");
    EXPECT_EQ(read(folder.write("film.fountain", "INT. ROOM")).value(), "INT. ROOM");
    EXPECT_EQ(read(folder.write("f.fdx", "<F><Content><Paragraph><Text>x</Text></Paragraph></Content></F>")).value(), "x");
    EXPECT_EQ(read(folder.write("l.rtf", rtf("Dear"))).value(), "Dear");
    // A folder is readable only when its name marks it as a known package, which the test folder's
    // doesn't.
    EXPECT_EQ(read(folder.path()).error(), ComputerError::unreadable_kind());
    EXPECT_EQ(read(folder.write("photo.jpeg", "x")).error(), ComputerError::unreadable_kind());
}

}  // namespace
}  // namespace computer
