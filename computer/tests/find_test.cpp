/*
 * Each test builds a small home folder on disk, sets write times where order matters, and compares
 * the results, as paths relative to that home, with an exact list. Readable is fed its candidates
 * by hand, so what counts as a document is checked apart from the walk, while search goes through
 * walk, filter and ranking together. recent is handed its times in the entries and doesn't go by
 * the files' own. The expected lists are ordered, so a change in ranking fails them just as a
 * change in what is kept does.
 */
#include <gtest/gtest.h>

#include "computer/find.h"
#include "computer/tests/folder.h"

// Finding the writer's documents: which candidates count, how a query ranks them, the walk's
// bounds, and which recently used files are listed.
namespace computer {
namespace {

using namespace std::chrono_literals;
using fixtures::Folder;
namespace fs = std::filesystem;

// Works on the text of the paths alone, without touching the disk, so a path outside the home
// comes out with leading ".." parts and shows up in the comparison.
std::vector<std::string> names(std::vector<Found> const& found, fs::path const& home)
{
    std::vector<std::string> out;
    for (auto const& f : found) {
        out.push_back(f.path.lexically_relative(home).native());
    }
    return out;
}

void age(fs::path const& path, std::chrono::hours ago)
{
    fs::last_write_time(path, fs::file_time_type::clock::now() - ago);
}

TEST(Readable, KeepsOnlyDocumentsTheCompanionReads)
{
    Folder home;
    auto const& h = home.path();
    // Three candidates lie inside this one project. They must come out as a single entry for
    // Novel.scriv, at the place of the first of them.
    home.write("Novel.scriv/Files/Data/A/content.rtf", "{\\rtf1 a}");
    home.write("Novel.scriv/Files/Data/B/content.rtf", "{\\rtf1 b}");
    home.write("Novel.scriv/Novel.scrivx", "<x/>");
    // Of the two files under Library only the one in Mobile Documents is kept.
    home.write("Library/Application Support/a.txt", "x");
    home.write("Library/Mobile Documents/b.txt", "x");
    // A folder ending in .app hides what it holds, while notes.app.txt only has ".app" inside its
    // name and stays.
    home.write("Tool.app/Contents/c.txt", "x");
    home.write("notes.app.txt", "x");
    home.write(".hidden/d.txt", "x");
    home.write("node_modules/e.md", "x");
    home.write("Draft.DOCX", "12345");
    home.write("photo.jpeg", "x");
    // A directory with a document's extension is dropped, and so is missing.txt, which is listed
    // below but not written.
    fs::create_directories(h / "Folder.txt");
    std::vector<fs::path> const candidates{
        h / "Novel.scriv/Files/Data/A/content.rtf", h / "Novel.scriv/Novel.scrivx", h / "Novel.scriv/Files/Data/B/content.rtf",
        h / "Library/Application Support/a.txt",    h / "Library/Mobile Documents/b.txt", h / "Tool.app/Contents/c.txt",
        h / "notes.app.txt",                        h / ".hidden/d.txt",             h / "node_modules/e.md",
        h / "Draft.DOCX",                           h / "photo.jpeg",                h / "Folder.txt",
        h / "missing.txt",
    };
    Readable readable(candidates, h);
    std::vector<Found> found;
    while (auto next = readable.next()) {
        found.push_back(*next);
    }
    EXPECT_EQ(names(found, h), (std::vector<std::string>{"Novel.scriv", "Library/Mobile Documents/b.txt", "notes.app.txt", "Draft.DOCX"}));
    EXPECT_EQ(found[0].kind, Kind::Scrivener);
    // The project is a directory and reports 0, whereas Draft.DOCX reports the five bytes of
    // "12345".
    EXPECT_EQ(found[0].size, 0u);
    EXPECT_EQ(found[3].kind, Kind::Word);
    EXPECT_EQ(found[3].size, 5u);
}

TEST(Search, WalksTheHomeAndRanksMatchesFirstThenNewest)
{
    Folder home;
    auto const& h = home.path();
    // Old draft and Chapter one each hold one of the two query words, so age decides between them:
    // 48 hours comes before a year. Summary is newer than both but holds neither word.
    age(home.write("Documents/Old draft.pdf", "x"), 24h * 365);
    age(home.write("Documents/Summary.pdf", "x"), 1h);
    age(home.write("Documents/Chapter one.docx", "x"), 48h);
    // The next three match "chapter" but must not be listed: a kind that isn't read, a file in a
    // hidden folder, and a file inside a project, which stands under the project's own name.
    home.write("Documents/chapter.jpeg", "x");
    home.write(".cache/chapter two.txt", "x");
    home.write("Novel.scriv/Files/Data/A/chapter.rtf", "x");
    // Set after the write, because creating Files inside the project renews the directory's own
    // time. Three hours puts it between Summary at 1 and Chapter one at 48.
    age(h / "Novel.scriv", 3h);
    // A walk that followed these links would leave the home by the first and go round in it by the
    // second.
    fs::create_symlink("/", h / "root");
    fs::create_symlink(h, h / "loop");

    EXPECT_EQ(names(search("Chapter draft", h), h),
              (std::vector<std::string>{"Documents/Chapter one.docx", "Documents/Old draft.pdf"}));
    // No words: every document, newest first.
    EXPECT_EQ(names(search("   ", h), h),
              (std::vector<std::string>{"Documents/Summary.pdf", "Novel.scriv", "Documents/Chapter one.docx",
                                        "Documents/Old draft.pdf"}));
    // The walk looks for "chapter"; the ranking, by the query as sent, finds no stem holding
    // "--chapter" and keeps the newest first.
    EXPECT_EQ(names(search("--chapter", h), h), (std::vector<std::string>{"Documents/Chapter one.docx"}));
    // Words that match nothing give an empty list and don't fall back to every document, as a
    // blank query does.
    EXPECT_TRUE(search("nothing here", h).empty());
    // At its bound the walk ranks what it has.
    EXPECT_LE(search("", h, WalkBounds{.entries = 2, .time = 15s}).size(), 2u);
}

TEST(Search, KeepsAtMostThirtyAndFoldsCaseByUnicode)
{
    Folder home;
    // Forty matches, so the result can reach most_found only by being cut.
    for (int i = 0; i < 40; ++i) {
        home.write("Documents/note " + std::to_string(i) + ".txt", "x");
    }
    home.write("Documents/ÉTÉ.md", "x");
    EXPECT_EQ(search("note", home.path()).size(), most_found);
    // The query is in small letters and the name in capitals outside ASCII, so folding only A to Z
    // would find nothing.
    EXPECT_EQ(names(search("été", home.path()), home.path()), std::vector<std::string>{"Documents/ÉTÉ.md"});
    // The ideographic space U+3000 and the tab part words as a space does, and blanks at the ends
    // make no empty word.
    EXPECT_EQ(query_words(" A\u3000b\tÉ "), (std::vector<std::string>{"a", "b", "é"}));
}

TEST(Recent, ListsFilesUnderHomeUsedLatelyNewestFirst)
{
    Folder home;
    auto const& h = home.path();
    // Read once and passed to recent, so the ages are exact however long the test takes.
    auto const now = std::chrono::system_clock::now();
    home.write("Documents/Letters.rtf", "{\\rtf1 x}");
    home.write("Documents/Chapter one.docx", "x");
    home.write("Documents/Same time.md", "x");
    home.write("Documents/Old.md", "x");
    home.write("Documents/image.png", "x");
    Folder outside;
    outside.write("Elsewhere.md", "x");
    // Four entries must fall out: Old.md at 31 days, Elsewhere.md outside the home, image.png by
    // its kind and gone.md because it doesn't exist. Old.md was written a moment ago, so it is the
    // entry's time that rules it out. Letters and Same time tie at two hours and come out in the
    // order they went in.
    std::vector<RecentEntry> const entries{
        {h / "Documents/Letters.rtf", now - 2h},
        {h / "Documents/Old.md", now - 24h * 31},
        {outside.path() / "Elsewhere.md", now - 1h},
        {h / "Documents/Chapter one.docx", now - 1h},
        {h / "Documents/Same time.md", now - 2h},
        {h / "Documents/image.png", now},
        {h / "Documents/gone.md", now},
    };
    EXPECT_EQ(names(recent(entries, h, now), h),
              (std::vector<std::string>{"Documents/Chapter one.docx", "Documents/Letters.rtf", "Documents/Same time.md"}));
}

}  // namespace
}  // namespace computer
