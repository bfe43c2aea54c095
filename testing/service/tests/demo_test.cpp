// The demo account's file: what the writer saved comes back after a restart, and the password is
// made once, at random, and then kept.

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "testing/service/demo.h"
#include "testing/service/demo_covers.h"
#include "testing/service/identity_area.h"
#include "testing/service/image_host_area.h"

namespace {

namespace demo = standin::demo;

// Gives a test a folder of its own under the system's temporary directory, wiped before and after
// it. A test plays a restart by letting one DemoFile go out of scope and opening the same path
// again, so whatever the second one knows has come from the disk.
class DemoFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test's name together keep test processes running side by side out
        // of each other's database, as in "standin-demo-4711-ARestartKeepsWhoIsSignedIn".
        folder_ = std::filesystem::temp_directory_path() /
                  ("standin-demo-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are used again, so a folder left by a run that died before TearDown could be
        // found here. Removing a path that does not exist is no error.
        std::filesystem::remove_all(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Neither the folder nor the "standin" folder inside it is made by the fixture, so the first
    // open has to cope with both missing.
    std::filesystem::path file() const { return folder_ / "standin" / "service.sqlite"; }

    std::filesystem::path folder_;
};

TEST_F(DemoFileTest, APasswordIsMadeAtRandomOnceAndKept)
{
    std::string first;
    {
        // The inner scope ends the first DemoFile before the second opens, so the password
        // compared below is read back and not remembered.
        auto opened = demo::DemoFile::open(file());
        ASSERT_TRUE(opened) << opened.error();
        first = opened->password();
    }
    auto again = demo::DemoFile::open(file());
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(again->password(), first);
    // This stops the test when it fails, since the iterators below step 12 characters in and need
    // that many to be there: 12 letters and then 4 digits.
    ASSERT_EQ(first.size(), 16u);
    // The lambda takes an unsigned char because std::isalpha and std::isdigit are undefined for
    // negative values, which a plain char can hold.
    EXPECT_TRUE(std::all_of(first.begin(), first.begin() + 12, [](unsigned char c) { return std::isalpha(c); })) << first;
    EXPECT_TRUE(std::all_of(first.begin() + 12, first.end(), [](unsigned char c) { return std::isdigit(c); })) << first;
    // Another computer's demo gets another password.
    EXPECT_NE(demo::random_password(), demo::random_password());
}

TEST_F(DemoFileTest, ARestartKeepsAPageSavedThroughTheServiceAndTheWritingHistory)
{
    std::string const saved = standin::page_content(
        standin::Json::array({standin::Json{{"type", "paragraph"},
                                            {"content", standin::Json::array({standin::Json{{"type", "text"}, {"text", "Kept overnight."}}})}}}));
    std::string page_id;
    {
        auto opened = demo::DemoFile::open(file());
        ASSERT_TRUE(opened);
        auto kept = opened->kept_library();
        ASSERT_TRUE(kept);
        // The result has two layers: the outer one says whether reading worked, the inner one
        // whether a library was there. A fresh file passes the first and is empty in the second.
        EXPECT_FALSE(*kept) << "a fresh file keeps no library yet";
        auto service = standin::Service::start();
        demo::seat(*service, opened->password(), std::nullopt);
        // The library below is a reference into the running service, so the guard is held from the
        // first change until the file has been written.
        auto guard = service->lock();
        auto& library = demo::library_of(*service);
        page_id = library.pages.front()["id"].get<std::string>();
        auto* content = library.content(page_id);
        content->text = saved;
        content->revision += 1;
        // Set by hand, so that the reopened file can be asked for a known count beside the changed
        // text.
        library.writing.reported_since_save[page_id] = 9;
        auto written = opened->keep(library);
        ASSERT_TRUE(written) << written.error();
    }
    // The first service and its file are gone by now. Only page_id and saved are carried over, to
    // know what to look for.
    auto reopened = demo::DemoFile::open(file());
    ASSERT_TRUE(reopened);
    auto kept = reopened->kept_library();
    ASSERT_TRUE(kept && *kept);
    auto service = standin::Service::start();
    // One star goes through the result and the other through the optional. The library is moved
    // out, so kept must not be read after this.
    demo::seat(*service, reopened->password(), std::move(**kept));
    auto guard = service->lock();
    auto& library = demo::library_of(*service);
    EXPECT_EQ(library.content(page_id)->text, saved);
    // Comparing with a fresh seed shows that seating a kept library neither loses pages nor adds
    // the seeded ones a second time.
    EXPECT_EQ(library.pages.size(), standin::seeded_library().pages.size());
    // The long draft, made on demand in the seed, is whole in the file.
    EXPECT_EQ(standin::count_words(standin::Json::parse(library.content("page-long-winter-draft")->text)["content"]), 100'000u);

    // The writing record's history too, as it was, not seeded again.
    auto const seeded = standin::seeded_library().writing;
    // The sizes are asserted before front(), back() and the index 3 below are used, as those are
    // undefined on a vector that came back too short.
    ASSERT_EQ(library.writing.saves.size(), seeded.saves.size());
    ASSERT_EQ(library.writing.receipts.size(), seeded.receipts.size());
    EXPECT_EQ(library.writing.saves.front().at, seeded.saves.front().at);
    EXPECT_EQ(library.writing.saves.back().typed_words, seeded.saves.back().typed_words);
    auto const& receipt = library.writing.receipts[3];
    EXPECT_EQ(receipt.id, seeded.receipts[3].id);
    EXPECT_EQ(receipt.page_id, std::nullopt) << "an operation on the project";
    EXPECT_EQ(receipt.resolved_at, seeded.receipts[3].resolved_at);
    EXPECT_EQ(receipt.model_key, seeded.receipts[3].model_key);
    EXPECT_EQ(receipt.evidence_class, seeded.receipts[3].evidence_class);
    // at() throws when the page is missing, where operator[] would quietly add a zero.
    EXPECT_EQ(library.writing.reported_since_save.at(page_id), 9u);
}

// The writing history comes back as kept whatever its texts hold: quotes, backslashes, control
// characters and letters beyond ASCII in the names, and a receipt without a page or a model.
TEST_F(DemoFileTest, TheWritingHistoryComesBackAsKeptWhateverItsTextsHold)
{
    using std::chrono::seconds;
    using std::chrono::sys_seconds;
    standin::WritingHistory history;
    // The string with a NUL is built with its length, 9: three letters, the NUL, four letters and
    // the bell. Without the length the constructor would stop at the NUL and keep only "nul". The
    // last name is empty, so an empty text and an empty map key are tried too.
    for (std::string const& name : std::vector<std::string>{"plain", "say \"when\"", "back\\slash", "tab\tnew\nline\r", std::string("nul\0bell\a", 9),
                                   "\u00e9t\u00e9 \u2014 \U0001f58b", ""}) {
        history.saves.push_back({"project-" + name, "page-" + name, sys_seconds(seconds(1'767'000'000)), 12, 3});
        // Five seconds before the epoch, so a time stored as a negative number has to survive as
        // well.
        history.receipts.push_back({"receipt-" + name, "project", "page-" + name, "2026-01-02T03:04:05Z",
                                    sys_seconds(seconds(-5)), name, "insert", "addition", 40, 0, "model-" + name, "ai"});
        // The count is the name's length in bytes, 5 for "plain" and 9 for the one with the NUL,
        // so entries swapped between most names would show. The empty name gives an entry of 0,
        // which must come back and not be left out.
        history.reported_since_save[name] = name.size();
    }
    // Here the page and the model are absent, which must stay distinct from the empty resolved_at
    // text in the same receipt.
    history.receipts.push_back({"receipt-project", "project", std::nullopt, "", sys_seconds(seconds(0)), "rewrite", "replace",
                                "replacement", 0, 7, std::nullopt, "ai"});
    {
        auto opened = demo::DemoFile::open(file());
        ASSERT_TRUE(opened);
        auto library = standin::seeded_library();
        // Only the writing history is replaced; the pages and projects stay as seeded.
        library.writing = history;
        auto written = opened->keep(library);
        ASSERT_TRUE(written) << written.error();
    }
    auto reopened = demo::DemoFile::open(file());
    ASSERT_TRUE(reopened);
    auto kept = reopened->kept_library();
    ASSERT_TRUE(kept) << kept.error();
    ASSERT_TRUE(*kept);
    // A reference into kept, which therefore has to stay whole until the last comparison.
    standin::WritingHistory const& back = (*kept)->writing;
    // std::tie makes a tuple of references, which compares the records field by field without
    // copying them. A field added to the record is compared only once it is listed here, and the
    // same goes for the receipts below.
    auto const save_fields = [](standin::PageSave const& s) {
        return std::tie(s.project_id, s.page_id, s.at, s.typed_words, s.pasted_words);
    };
    auto const receipt_fields = [](standin::OperationReceipt const& r) {
        return std::tie(r.id, r.project_id, r.page_id, r.resolved_at, r.at, r.feature, r.operation, r.change_kind,
                        r.proposed_word_count, r.replaced_word_count, r.model_key, r.evidence_class);
    };
    ASSERT_EQ(back.saves.size(), history.saves.size());
    for (std::size_t i = 0; i < history.saves.size(); ++i) {
        // The comparison is made inside EXPECT_TRUE, so a failure prints the index and not the
        // tuples.
        EXPECT_TRUE(save_fields(back.saves[i]) == save_fields(history.saves[i])) << "save " << i;
    }
    ASSERT_EQ(back.receipts.size(), history.receipts.size());
    for (std::size_t i = 0; i < history.receipts.size(); ++i) {
        EXPECT_TRUE(receipt_fields(back.receipts[i]) == receipt_fields(history.receipts[i])) << "receipt " << i;
    }
    EXPECT_EQ(back.reported_since_save, history.reported_since_save);
}

// A restart of the program signs nobody out: who is signed in, and the accounts the identity
// service made, are kept in the file, with no password in the clear.
TEST_F(DemoFileTest, ARestartKeepsWhoIsSignedIn)
{
    std::string refresh_token;
    std::string id_token;
    {
        auto opened = demo::DemoFile::open(file());
        ASSERT_TRUE(opened);
        auto service = standin::Service::start();
        auto guard = service->lock();
        auto& identity = service->area<standin::IdentityArea>();
        // Both halves restore the sessions before seating the demo, so the demo account is put in
        // place on top of whatever was restored.
        ASSERT_TRUE(opened->restore_sessions(identity)) << "a fresh file has none to restore";
        demo::seat(*service, opened->password(), std::nullopt);
        // The values go in by position: the local id, the password, whether the email is verified,
        // then the display name. The second half reads them back by name.
        identity.accounts["nell@example.com"] = {"user_7", "tide and salt 4", false, "Nell", std::nullopt};
        // issue() hands back the id token first and the refresh token second, and the tie must
        // keep that order.
        std::tie(id_token, refresh_token) = identity.issue("nell@example.com");
        auto kept = opened->keep_sessions(identity);
        ASSERT_TRUE(kept) << kept.error();
    }
    {
        std::ifstream in(file(), std::ios::binary);
        // The extra parentheses around the first iterator keep this from being read as a function
        // declaration.
        std::string const bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.find("tide and salt 4"), std::string::npos) << "the password is kept only as a digest";
    }
    auto reopened = demo::DemoFile::open(file());
    ASSERT_TRUE(reopened);
    auto service = standin::Service::start();
    auto guard = service->lock();
    auto& identity = service->area<standin::IdentityArea>();
    auto restored = reopened->restore_sessions(identity);
    ASSERT_TRUE(restored) << restored.error();
    demo::seat(*service, reopened->password(), std::nullopt);
    // operator[] yields an empty string for a token that was not restored, so a lost token fails
    // the comparison and does not throw.
    EXPECT_EQ(identity.refresh_tokens[refresh_token], "nell@example.com");
    EXPECT_EQ(identity.id_tokens[id_token], "nell@example.com");
    auto const& nell = identity.accounts.at("nell@example.com");
    EXPECT_EQ(nell.local_id, "user_7");
    EXPECT_FALSE(nell.email_verified);
    EXPECT_EQ(nell.display_name, "Nell");
    // The right password and one that differs in its last character are both tried, so an account
    // that accepted anything would fail.
    EXPECT_TRUE(nell.takes("tide and salt 4"));
    EXPECT_FALSE(nell.takes("tide and salt 5"));
    EXPECT_TRUE(identity.accounts.at(demo::email).takes(reopened->password())) << "the demo is seated as before";
    // The tokens are keys of the identity area's maps. One issued after the restart that repeated
    // a kept one would take over its entry.
    auto const [next_id, next_refresh] = identity.issue("nell@example.com");
    EXPECT_NE(next_refresh, refresh_token) << "new tokens are not named like the kept ones";
    EXPECT_NE(next_id, id_token);
}

// The program serves the seeded covers itself, under its own address, whichever port an earlier
// run served them on.
TEST_F(DemoFileTest, TheSeededCoversAreServedByTheProgram)
{
    auto first = standin::Service::start();
    demo::seat(*first, "password1", std::nullopt);
    demo::serve_covers(*first);
    standin::Library kept;
    {
        auto guard = first->lock();
        // This copies the library, so it can be used after the guard is gone. Its cover addresses
        // carry the first service's port.
        kept = demo::library_of(*first);
    }
    // The first service is still running, so the second listens on another port, and the addresses
    // in the kept library are wrong for it until serve_covers has run.
    auto second = standin::Service::start();
    demo::seat(*second, "password1", std::move(kept));
    demo::serve_covers(*second);
    auto guard = second->lock();
    auto const& library = demo::library_of(*second);
    auto const& images = second->area<standin::ImageHostArea>().images;
    int covers = 0;
    for (auto const& project : library.projects) {
        if (!project["cover_url"].is_string()) {
            continue;
        }
        ++covers;
        std::string const address = project["cover_url"].get<std::string>();
        // An address is the service's origin, the images path and then the image's key. Cutting
        // off the prefix leaves the key to look up in the image host.
        std::string const prefix = second->http_origin() + standin::ImageHostArea::images_path;
        ASSERT_TRUE(address.starts_with(prefix)) << address;
        auto const image = images.find(address.substr(prefix.size()));
        ASSERT_NE(image, images.end()) << address;
        // A PNG starts with the byte 0x89 and the letters PNG. The P is no hexadecimal digit, so
        // the escape ends before it.
        EXPECT_TRUE(image->second.starts_with("\x89PNG")) << address;
    }
    // The loop skips projects without a cover, so without this count it could pass having checked
    // nothing.
    EXPECT_EQ(covers, 2);
}

}  // namespace
