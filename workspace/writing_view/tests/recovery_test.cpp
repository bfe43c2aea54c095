// The recovery file and its download.

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "workspace/writing_view/recovery_file.h"
#include "workspace/writing_view/tests/view_fixture.h"

namespace workspace::writing_view {
namespace {

using testing::page_text;

// Builds a draft with fixed ids, so the cases differ only in the content and in the revision it
// was written over.
storage::drafts::Draft kept(std::string content, api::pages::Revision base)
{
    return storage::drafts::Draft{"page-1", "project-1", base, std::move(content), {}};
}

// For text known to be valid: `value()` is taken without a check.
document::Document document_of(std::string_view text) { return document::Document::from_page_content(page_text(text)).value(); }

TEST(RecoveryFile, HoldsEveryRetainedVersionAndNothingElse)
{
    using recovery_screen::KeptVersions;
    using recovery_screen::Unloaded;
    struct Case {
        char const* name;
        recovery_screen::Retained retained;
        std::vector<std::string> members;
    };
    // The order matters, because the checks after the loop pick cases 0 and 3 by index. The
    // members listed follow from what was retained: a readable draft adds the project, the
    // expected revision and the parsed content, while an unreadable one is given only as its
    // original text.
    Case const cases[] = {
        {"conflict",
         KeptVersions{recovery_screen::Conflict{kept(page_text("Mine"), 2), document_of("Mine")}, document_of("Theirs"), 5},
         {"pageId", "projectId", "expectedRevision", "content", "originalStoredContent", "originalBrowserDraft"}},
        {"unreadable draft", KeptVersions{recovery_screen::Unreadable{kept("{draft", 2)}, document_of("Theirs"), 5},
         {"pageId", "originalStoredContent", "originalBrowserDraft"}},
        {"never loaded", Unloaded{std::nullopt, kept("{draft", 2), "problem"}, {"pageId", "originalBrowserDraft"}},
        {"never loaded, no draft", Unloaded{std::nullopt, std::nullopt, "problem"}, {"pageId"}},
        {"unreadable content", Unloaded{"<p>raw", std::nullopt, "problem"}, {"pageId", "originalStoredContent"}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto const bytes = recovery_file::RecoveryFile::of("page-1", c.retained).to_bytes();
        // `ordered_json` keeps the members in the order they stand in the file, so the comparison
        // below covers their order too. Plain `json` would sort the keys and hide a change of
        // order.
        auto const json = nlohmann::ordered_json::parse(bytes);
        std::vector<std::string> members;
        for (auto const& [key, value] : json.items()) {
            members.push_back(key);
        }
        EXPECT_EQ(members, c.members);
        EXPECT_NE(bytes.find("\n  \"pageId\": \"page-1\""), std::string::npos) << "two-space indentation";
    }

    // Indented throughout, the document with the rest, and no newline after the last brace.
    EXPECT_EQ(recovery_file::RecoveryFile::of("page-1", cases[3].retained).to_bytes(), "{\n  \"pageId\": \"page-1\"\n}");
    // The longest case shows that the indentation reaches into the nested document: two spaces for
    // `content`, four for its members and six for the first block.
    auto const conflict_bytes = recovery_file::RecoveryFile::of("page-1", cases[0].retained).to_bytes();
    EXPECT_NE(conflict_bytes.find("\n  \"content\": {\n    \"type\": \"doc\",\n    \"content\": [\n      {"), std::string::npos)
        << conflict_bytes;
    EXPECT_FALSE(conflict_bytes.ends_with("\n"));
    auto const conflict = nlohmann::ordered_json::parse(conflict_bytes);
    EXPECT_TRUE(conflict["content"].is_object());
    // The draft's base revision, 2, and not the saved page's revision, 5.
    EXPECT_EQ(conflict["expectedRevision"], 2);
    // The draft appears twice in different forms: `content` is a nested object, while this member
    // is a string holding the draft's text exactly as it was kept.
    EXPECT_EQ(conflict["originalBrowserDraft"], page_text("Mine"));
    // Compared as documents and not as text, so the check does not depend on how the saved version
    // was spelled when it was written out.
    EXPECT_EQ(document::Document::from_page_content(conflict["originalStoredContent"].get<std::string>()).value(),
              document_of("Theirs"));
}

class Download : public testing::ViewTest {
protected:
    // Throws unless the view shows Recovery content, so the test first waits for that.
    recovery_screen::RecoveryScreen const& screen() { return *std::get<Recovery>(read().content()).screen; }
    void download()
    {
        update([](WritingView& v, vorn::Window&, vorn::Context<WritingView>& c) { v.download_recovery(c); });
    }
};

TEST_F(Download, TheRecoveryFileIsWrittenWhereTheWriterChoseOrTheScreenSaysItWasNot)
{
    // A draft over revision 1 of a newer page gives the conflict whose file is then downloaded.
    ASSERT_TRUE(backup().keep(page_text("Mine"), 1));
    open();
    ASSERT_TRUE(run_until([&] { return std::holds_alternative<Recovery>(read().content()); }));

    auto const chosen = folder / "orlith-draft-saved.json";
    // The answer to the "where to save" question is set up before the download asks it.
    cx->platform().script_new_path_answer(chosen);
    download();
    // The file is written while the loop runs, and the notice is the sign that it is complete.
    // Reading the file before this wait could find it missing or partly written.
    ASSERT_TRUE(run_until([&] { return screen().notice.has_value(); }));
    EXPECT_EQ(*screen().notice, "Recovery file saved to " + chosen.string() + ".");
    std::stringstream written;
    // Streaming the buffer copies the whole file in one go; the temporary stream lives until the
    // end of this statement, which is long enough.
    written << std::ifstream(chosen).rdbuf();
    EXPECT_EQ(nlohmann::ordered_json::parse(written.str())["originalBrowserDraft"], page_text("Mine"));
    EXPECT_TRUE(backup().draft().value().has_value()) << "downloading never changes the local store";

    // The chosen path lies in a folder that does not exist, so the write fails. The download must
    // report this and not create the folder, as the last check shows.
    cx->platform().script_new_path_answer(folder / "missing-folder" / "file.json");
    download();
    ASSERT_TRUE(run_until([&] { return screen().problem.has_value(); }));
    EXPECT_EQ(*screen().problem, "Download failed. Keep Orlith open and retry the download before leaving.");
    EXPECT_FALSE(std::filesystem::exists(folder / "missing-folder"));
}

}  // namespace
}  // namespace workspace::writing_view
