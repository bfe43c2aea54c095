/*
 * Runs ask against a small host program that is handed a fixture folder. A test first stores the
 * output, error text and exit status for an operation there, then calls ask, and can afterwards
 * read which arguments the host received. Failures are compared both by their case and by their
 * exact text. The last test calls read_answer directly, so the messages for malformed answers are
 * checked without starting a process.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "computer/notes.h"
#include "computer/tests/folder.h"

// The notes bridge: the host's answers read strictly, its failures told apart, and no host at all
// on this desktop.
namespace computer::notes {
namespace {

using namespace std::chrono_literals;
using fixtures::Folder;

// The framework makes a new Bridge for each test, and with it a new folder, so no answer carries
// over from one test to another.
class Bridge : public ::testing::Test {
protected:
    // The tests run in the folder above them; the host's path is relative to it.
    Host host() const { return Host{std::filesystem::absolute(NOTES_HOST), {fixture_.path().native()}}; }
    // Call it before ask, since the host looks for these files while it runs. It rewrites all
    // three each time, so in a loop no error text or status stays behind from the case before.
    void answer(std::string const& operation, std::string const& out, int status = 0, std::string const& err = "") const
    {
        fixture_.write(operation + ".out", out);
        fixture_.write(operation + ".err", err);
        fixture_.write(operation + ".status", std::to_string(status));
    }
    // One argument to a line, with the operation first. It is empty if the host left no such file.
    std::string arguments(std::string const& operation) const
    {
        std::ifstream file(fixture_.path() / (operation + ".args"));
        return {std::istreambuf_iterator<char>(file), {}};
    }

    Folder fixture_;
};

TEST_F(Bridge, WithoutAHostThisComputerHasNoNotes)
{
    // With no host to start, the question itself doesn't matter, and the error is Unsupported and
    // not a failure to answer.
    auto const asked = ask(std::nullopt, {"find", "storm", "3"}, false);
    ASSERT_FALSE(asked);
    EXPECT_EQ(asked.error().which(), NotesError::Unsupported);
    EXPECT_EQ(asked.error().text(), "this computer has no Notes");
}

TEST_F(Bridge, ReadsTheHostsAnswerToAQuestion)
{
    // The unknown field "extra" and the white space after the JSON are both accepted. The second
    // note has no "text" at all, which must read as nullopt and not as an empty string.
    answer("find", R"({"kind":"found","extra":1,"notes":[
        {"id":"x-1","title":"Storm","folder":"Ideas","modified":1766880000000,"opening":"It rained","length":9,"text":"It rained"},
        {"id":"x-2","title":"Locked","folder":"","modified":0,"opening":"","length":0}]})" "\n \t\r\n");
    // The words hold a space and dashes, yet must reach the host as one argument; the recorded
    // lines below show that they do.
    auto const found = ask(host(), {"find", "storm --all", "1"}, true);
    ASSERT_TRUE(found) << found.error().text();
    auto const& notes = std::get<FoundNotes>(*found).notes;
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].text, std::optional<std::string>("It rained"));
    // The host gives milliseconds since the epoch.
    EXPECT_EQ(notes[0].modified, std::chrono::system_clock::time_point(1766880000000ms));
    EXPECT_EQ(notes[1].text, std::nullopt);
    EXPECT_EQ(arguments("find"), "find\nstorm --all\n1\n");

    answer("read", R"({"kind":"note","title":"Storm","text":"It rained"})");
    EXPECT_EQ(ask(host(), {"read", "x-1"}, false).value(), (Answer{Note{"Storm", "It rained"}}));
}

TEST_F(Bridge, TellsTheHostsFailuresApart)
{
    struct Case {
        char const* name;
        std::string out;
        int status;
        std::string err;
        NotesError::Case which;
        std::string text;
    };
    // A "failed" answer is told apart by its number: -1743 gives NotPermitted, -1728 gives
    // NoSuchNote, and another number gives NoAnswer with the host's message. These come with exit
    // status 0; with status 1 the trimmed error text is the message instead. Columns count from 1
    // and point at the end of what is wrong: in the doubled title the second key ends at character
    // 34. Column 0 means that the first character already doesn't fit.
    Case const cases[] = {
        {"not permitted", R"({"kind":"failed","number":-1743,"message":"Not authorized"})", 0, "", NotesError::NotPermitted,
         "this computer hasn't let Orlith read Notes"},
        {"no such note", R"({"kind":"failed","number":-1728,"message":"Can't get object"})", 0, "", NotesError::NoSuchNote,
         "there's no such note"},
        {"another failure", R"({"kind":"failed","number":-10000,"message":"busy"})", 0, "", NotesError::NoAnswer,
         "Notes didn't answer: busy"},
        {"locked", R"({"kind":"locked"})", 0, "", NotesError::Locked, "the note is locked"},
        {"text before the JSON", "warning: x\n{\"kind\":\"allowed\"}", 0, "", NotesError::NoAnswer,
         "Notes didn't answer: an answer Orlith can't read: expected value at line 1 column 0"},
        {"a field given twice", R"({"kind":"note","title":"a","title":"b","text":""})", 0, "", NotesError::NoAnswer,
         "Notes didn't answer: an answer Orlith can't read: duplicate field `title` at line 1 column 34"},
        {"a field of the wrong type", R"({"kind":"note","title":1,"text":""})", 0, "", NotesError::NoAnswer,
         "Notes didn't answer: an answer Orlith can't read: invalid type: integer `1`, expected a string at line 1 column 24"},
        {"an unknown kind", R"({"kind":"maybe"})", 0, "", NotesError::NoAnswer,
         "Notes didn't answer: an answer Orlith can't read: unknown variant `maybe`, expected one of `found`, `note`, `body`, `locked`, "
         "`allowed`, `failed` at line 1 column 15"},
        {"a host that fails", "", 1, "  script error \n", NotesError::NoAnswer, "Notes didn't answer: script error"},
    };
    // Every case reuses the "read" operation, so each answer replaces the last one before the host
    // is started again.
    for (auto const& c : cases) {
        answer("read", c.out, c.status, c.err);
        auto const asked = ask(host(), {"read", "x-1"}, true);
        ASSERT_FALSE(asked) << c.name;
        EXPECT_EQ(asked.error().which(), c.which) << c.name;
        EXPECT_EQ(asked.error().text(), c.text) << c.name;
    }
}

TEST_F(Bridge, AHostThatDoesNotAnswerInTimeIsStopped)
{
    // This file, though empty, is what makes the host hold back its answer.
    fixture_.write("find.sleep", "");
    // Both limits are one second, so the test is short whichever of them applies.
    auto const asked = ask(host(), {"find", "", "0"}, true, Patience{.known_allowed = 1s, .unknown = 1s});
    ASSERT_FALSE(asked);
    EXPECT_EQ(asked.error().which(), NotesError::TimedOut);
    EXPECT_EQ(asked.error().text(), "Notes didn't answer in time");

    // A host that can't be started is reported with the system's message, apart from one that
    // starts and then fails.
    auto const missing = ask(Host{"/no/such/host", {}}, {"find"}, true);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().text(), "Notes couldn't be asked: No such file or directory");
}

// A found note's fields by their own rules; a case's fields beyond its own are passed over.
TEST(Answers, AreReadByTheirCasesFields)
{
    struct Case {
        std::string_view text;
        std::string_view fault;
    };
    // A note's fields except "modified", which is added where this is used below.
    std::string_view const note = R"("id":"x","title":"t","folder":"","opening":"","length":0)";
    // A missing field is reported at the closing brace of its object: {"title":"t"} is 13
    // characters long, hence column 13. "text" may be absent, but null is refused. The number
    // 18446744073709551615 still fits u64 and fails only because the clock can't hold that many
    // milliseconds, while 2147483648 is one more than i32 holds.
    for (auto const& c : std::initializer_list<Case>{
             {"[]", "invalid type: sequence, expected internally tagged enum Answer at line 1 column 0"},
             {R"({"title":"t"})", "missing field `kind` at line 1 column 13"},
             {R"({"kind":"found","notes":[{"id":"x","title":"t","folder":"","modified":0,"opening":""}]})",
              "missing field `length` at line 1 column 85"},
             {R"({"kind":"found","notes":[{"id":"x","title":"t","folder":"","modified":0,"opening":"","length":0,"text":null}]})",
              "invalid type: null, expected a string at line 1 column 107"},
             {R"({"kind":"found","notes":[{"id":"x","title":"t","folder":"","modified":18446744073709551615,"opening":"","length":0}]})",
              "invalid value: integer `18446744073709551615`, expected milliseconds the clock can hold at line 1 column 90"},
             {R"({"kind":"found","notes":[{"id":"x","title":"t","folder":"","modified":-1,"opening":"","length":0}]})",
              "invalid value: integer `-1`, expected u64 at line 1 column 72"},
             {R"({"kind":"failed","number":2147483648,"message":"m"})", "invalid value: integer `2147483648`, expected i32 at line 1 column 36"},
             {R"({"kind":"locked","kind":"locked"})", "duplicate field `kind` at line 1 column 23"},
         }) {
        auto const read = read_answer(c.text);
        ASSERT_FALSE(read) << c.text;
        EXPECT_EQ(read.error(), c.fault) << c.text;
    }
    // The unknown "x" inside the note and "y" beside the list are skipped whole, even though they
    // hold an array and an object.
    auto const found = read_answer(std::string(R"({"kind":"found","notes":[{)") + std::string(note) + R"(,"modified":5,"x":[1]}],"y":{}})");
    ASSERT_TRUE(found) << found.error();
    EXPECT_EQ(std::get<FoundNotes>(*found).notes.at(0).modified, std::chrono::system_clock::time_point(5ms));
    // "message" belongs to the failed case, so under "allowed" its wrong type isn't looked at.
    EXPECT_EQ(read_answer(R"({"kind":"allowed","message":3})"), Answer(Allowed{}));
}

}  // namespace
}  // namespace computer::notes
