// The companion's find_notes and read_note: no Notes on this desktop, the consent, and, over the
// test notes host, paging through a note, the refusals and the kept answer.

#include <gtest/gtest.h>

#include <fstream>

#include "storage/tests/store_fixture.h"
#include "computer/readers.h"
#include "workspace/vael/importing/made.h"
#include "workspace/vael/notes/notes.h"

namespace workspace::vael::notes {
namespace {

namespace fs = std::filesystem;
using api::vael::command::FindNotes;
using api::vael::command::ReadNote;

// Runs find_notes, read_note and importing::prepare_note on a test store with scripted replies
// from the host. answer writes the reply for one operation into the fixture's folder, whose path
// host hands to the test host, so a test must write the reply before it asks. kept shows what a
// question left in the store, and code gives the refusal's code. The constructor turns reading on,
// so a test of the refusal has to turn it off itself.
class Notes : public storage::testing::StoreTest {
protected:
    // The process id keeps test processes running side by side out of each other's folder. Tests
    // in one process share the path, so the destructor removes it to keep one test's replies from
    // reaching the next.
    Notes() : fixture_(fs::temp_directory_path() / ("vael-notes-" + std::to_string(::getpid())))
    {
        fs::create_directories(fixture_);
        EXPECT_TRUE(local().keep_setting("desktop:vael-reads-files", "on"));
    }
    ~Notes() override { fs::remove_all(fixture_); }

    local::LocalStore local() const { return local::LocalStore::open(store()); }
    // The tests run in the workspace's folder; the host's path is relative to it.
    ::computer::notes::Host host() const { return {fs::absolute(NOTES_HOST), {fixture_.native()}}; }
    void answer(std::string const& operation, std::string const& out) const
    {
        // The stream is a temporary, closed at the end of this statement, so the whole reply is on
        // disk before the host is asked. A later call for the same operation replaces the earlier
        // reply.
        std::ofstream(fixture_ / (operation + ".out")) << out;
    }
    static std::string code(actions::Carried const& carried)
    {
        // Empty for a success and also for a refusal that carries no code.
        return carried ? "" : carried.error()->result.error_code.value_or("");
    }
    std::optional<std::string> kept() const { return local().setting("desktop:vael-notes-allowed").value(); }

    fs::path fixture_;
};

TEST_F(Notes, ThisDesktopHasNoNotesToRead)
{
    auto const found = find_notes(local(), FindNotes{"storm", 0}, std::nullopt);
    EXPECT_EQ(code(found), "unsupported");
    EXPECT_EQ(found.error()->result.summary, "This computer has no Notes to read.");
    EXPECT_EQ(code(read_note(local(), ReadNote{"x-1", 0}, std::nullopt)), "unsupported");
    // An unsupported computer is no refusal of consent, so nothing is kept, neither yes nor no.
    EXPECT_EQ(kept(), std::nullopt);

    ASSERT_TRUE(local().keep_setting("desktop:vael-reads-files", "off"));
    // A host is given here, yet the setting wins because it is checked before any question.
    EXPECT_EQ(code(find_notes(local(), FindNotes{"storm", 0}, host())), "reading_off");
}

TEST_F(Notes, FindingBoundsWhatEachNoteCarries)
{
    // The title and the text both run past their bounds, 600 characters against 500 and 20000
    // against 10000, while the length is a field of its own in the reply.
    answer("find", R"({"kind":"found","notes":[{"id":"x-1","title":")" + std::string(600, 't') +
                       R"(","folder":"Ideas","modified":1766880000000,"opening":"It","length":20000,"text":")" +
                       std::string(20000, 'a') + R"("}]})");
    auto const found = find_notes(local(), FindNotes{"storm", 1}, host());
    ASSERT_TRUE(found) << found.error()->result.summary;
    EXPECT_EQ(found->summary, "Found one note.");
    ASSERT_EQ(found->notes.size(), 1u);
    EXPECT_EQ(found->notes[0].title.size(), 500u);
    EXPECT_EQ(found->notes[0].text->size(), 10000u);
    EXPECT_EQ(found->notes[0].length, 20000u);
    EXPECT_EQ(kept(), std::optional<std::string>("yes"));

    // An empty list is a successful answer, told apart from a refusal by its summary.
    answer("find", R"({"kind":"found","notes":[]})");
    EXPECT_EQ(find_notes(local(), FindNotes{"storm", 0}, host())->summary, "Found no notes for \u201Cstorm\u201D.");
    EXPECT_EQ(find_notes(local(), FindNotes{"", 0}, host())->summary, "Found no notes.");
}

TEST_F(Notes, ReadingPagesThroughANote)
{
    answer("read", R"({"kind":"note","title":"Storm","text":")" + std::string(50000, 'a') + R"("})");
    auto const first = read_note(local(), ReadNote{"x-1", 0}, host());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->summary, "Read \u201CStorm\u201D to character 32000 of 50000.");
    // The host gives the same whole text both times; read_note does the paging from the offset.
    auto const rest = read_note(local(), ReadNote{"x-1", 32000}, host());
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->summary, "Read \u201CStorm\u201D.");
    EXPECT_EQ(rest->note->text.size(), 18000u);
}

TEST_F(Notes, RefusalsAndWhatTheyKeep)
{
    struct Case {
        std::string out;
        std::string code;
        std::optional<std::string> kept;
    };
    // The order matters, as all cases share one store. The first writes "no" and the others leave
    // the kept answer as it is, so their "no" is the first one's. Run alone, they would find
    // nothing kept.
    Case const cases[] = {
        {R"({"kind":"failed","number":-1743,"message":"no"})", "permission_needed", "no"},
        {R"({"kind":"failed","number":-1728,"message":"gone"})", "note_not_found", "no"},
        {R"({"kind":"locked"})", "note_locked", "no"},
        {R"({"kind":"found","notes":[]})", "read_failed", "no"},
        {"not json", "read_failed", "no"},
    };
    for (auto const& c : cases) {
        answer("read", c.out);
        auto const read = read_note(local(), ReadNote{"x-1", 0}, host());
        EXPECT_EQ(code(read), c.code) << c.out;
        EXPECT_EQ(kept(), c.kept) << c.out;
    }
    answer("read", R"({"kind":"found","notes":[]})");
    // Three layers build this sentence: the dump of the unexpected reply, the error's text around
    // it, and the refusal's opening.
    EXPECT_EQ(read_note(local(), ReadNote{"x-1", 0}, host()).error()->result.summary,
              "Vael couldn't read Notes: Notes didn't answer: Notes answered found 0 notes.");
}

TEST_F(Notes, ANoteToImportBecomesAWordDocumentNamedFromItsTitle)
{
    using api::vael::command::ImportNote;
    auto const folder = importing::scratch();
    // No notes host on this desktop: refused before a folder is made.
    auto const none = importing::prepare_note(local(), ImportNote{"x-1", std::nullopt}, folder, std::nullopt);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error()->result.error_code, "unsupported");
    EXPECT_FALSE(fs::exists(folder));

    answer("body", R"({"kind":"body","title":"Storm: a/b","html":"<h1>Storm</h1><p>The boats rocked.</p>"})");
    auto const made = importing::prepare_note(local(), ImportNote{"x-1", std::nullopt}, folder, host());
    ASSERT_TRUE(made) << made.error()->result.summary;
    // The colon and the slash each become a space in the file name, which with the space already
    // after the colon makes two. The label keeps the title as written.
    EXPECT_EQ(made->path, folder / "Storm  a b.docx");
    EXPECT_EQ(made->label, "the note \u201CStorm: a/b\u201D");
    EXPECT_EQ(kept(), std::optional<std::string>("yes"));
    auto const text = ::computer::document_text(made->path, ::computer::Kind::Word);
    ASSERT_TRUE(text);
    // The document is read back through the Word reader, so this covers the conversion from HTML
    // as well: heading and paragraph each come out as a line.
    EXPECT_EQ(*text, "Storm\nThe boats rocked.");

    answer("body", R"({"kind":"locked"})");
    auto const locked = importing::prepare_note(local(), ImportNote{"x-2", std::nullopt}, folder, host());
    ASSERT_FALSE(locked);
    EXPECT_EQ(locked.error()->result.error_code, "note_locked");
    fs::remove_all(folder);
}

}  // namespace
}  // namespace workspace::vael::notes
