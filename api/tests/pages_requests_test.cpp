#include <gtest/gtest.h>

#include <iterator>
#include <sstream>

#include "api/tests/standin_fixture.h"
#include "document/document.h"
#include "testing/service/pages_area.h"

// The page requests against the stand-in over HTTPS: listing, content with its revision, saves and
// their conflicts, creation, recovery, rename and deletion.
namespace {

using api::ApiError;
using api::rejection::Reason;
using api::testing_support::StandIn;
using api::testing_support::wait;

using PageRequests = StandIn;

// Counts runs of characters between whitespace, so repeated blanks add nothing and an empty text
// gives 0. "Four new words here." gives 4.
std::size_t words_in(std::string const& text)
{
    std::istringstream stream(text);
    return static_cast<std::size_t>(std::distance(std::istream_iterator<std::string>(stream), std::istream_iterator<std::string>()));
}

TEST_F(PageRequests, ListsPagesAndReadsEverySeededPageAsADocument)
{
    auto pages = wait(client->pages(token, "project-salt-road"));
    ASSERT_TRUE(pages) << pages.error().debug();
    ASSERT_EQ(pages->size(), 3u);
    EXPECT_EQ(pages->at(1).title, "Chapter Two: Lanterns");
    EXPECT_EQ(only("GET", "pages").query, "project_id=project-salt-road");
    expect_sent(only("GET", "pages"), std::nullopt);

    std::vector<std::string> ids;
    {
        // The ids are copied out and the guard ends with this block, so the test holds no lock
        // while it waits for the requests below. The list covers the whole library, not just the
        // project asked for above.
        auto guard = service->lock();
        for (auto const& page : library().pages) {
            ids.push_back(page["id"].get<std::string>());
        }
    }
    for (auto const& id : ids) {
        auto content = wait(client->page_content(token, id));
        ASSERT_TRUE(content) << id << ": " << content.error().debug();
        EXPECT_FALSE(content->live);
        auto document = document::Document::from_page_content(content->content);
        EXPECT_TRUE(document) << id << ": " << (document ? "" : document.error().message());
    }
    expect_sent(only("GET", "pages/page-salt-road-1/content"), std::nullopt);
}

TEST_F(PageRequests, TheLongDraftComesWholeAndGoesBackWhole)
{
    auto content = wait(client->page_content(token, "page-long-winter-draft"));
    ASSERT_TRUE(content) << content.error().debug();
    EXPECT_EQ(content->revision, 57u);
    auto document = document::Document::from_page_content(content->content);
    ASSERT_TRUE(document) << document.error().message();
    // The count is taken from the parsed document, so a body cut short on the way would fail
    // either in parsing or here.
    EXPECT_EQ(words_in(document->preview_text()), 100'000u);

    auto saved = wait(client->save_page_content(token, "page-long-winter-draft", "project-long-winter", content->content,
                                                content->revision, std::nullopt));
    ASSERT_TRUE(saved) << saved.error().debug();
    EXPECT_EQ(saved->revision, 58u);
    auto const request = only("PUT", "pages/page-long-winter-draft/content");
    // Parsing the recorded body undoes the JSON escaping, so the text itself is compared and not
    // the way it was escaped.
    EXPECT_EQ(standin::Json::parse(request.body)["content"], content->content);
}

// The four accepted saves take page-salt-road-1 from revision 1 to 5. Adding or removing one
// shifts the revisions that the later saves, the refusal cases and the final check name.
TEST_F(PageRequests, SavesNameTheirRevisionAndConflictsStayRefusals)
{
    std::string const text = R"({"content":{"type":"doc","content":[{"type":"paragraph","content":[{"type":"text","text":"Four new words here."}]}]}})";
    auto saved = wait(client->save_page_content(token, "page-salt-road-1", "project-salt-road", text, 1, std::nullopt));
    ASSERT_TRUE(saved) << saved.error().debug();
    EXPECT_EQ(saved->revision, 2u);
    EXPECT_FALSE(saved->proposal_recorded);
    // Dumping the text as a Json string adds the quotes and escapes that the content has inside
    // the request body.
    expect_sent(only("PUT", "pages/page-salt-road-1/content"),
                R"({"project_id":"project-salt-road","content":)" + standin::Json(text).dump() + R"(,"expected_revision":1})");
    EXPECT_EQ(wait(client->page_content(token, "page-salt-road-1"))->content, text);

    // A proof is recorded when it names an edit the assistant proposed, and only once.
    std::string hash;
    {
        auto guard = service->lock();
        // The proof has to carry the seeded proposal's own hash, so it is copied from the library
        // into a string that outlives the guard.
        hash = library().proposals.at("proposal-seed-edit").proposal["payload_hash"];
    }
    api::pages::ProposalProof const unknown{"proposal-7", "sha256:9f", 1, "proposal:proposal-7:accept"};
    // An unknown proposal does not stop the save: the revision still rises to 3 and only
    // proposal_recorded stays false.
    auto without = wait(client->save_page_content(token, "page-salt-road-1", "project-salt-road", text, 2, unknown));
    ASSERT_TRUE(without) << without.error().debug();
    EXPECT_FALSE(without->proposal_recorded);
    api::pages::ProposalProof const proof{"proposal-seed-edit", hash, 1, "proposal:proposal-seed-edit:accept"};
    auto with_proof = wait(client->save_page_content(token, "page-salt-road-1", "project-salt-road", text, 3, proof));
    ASSERT_TRUE(with_proof) << with_proof.error().debug();
    EXPECT_TRUE(with_proof->proposal_recorded);
    // Sending the same proof again is no error either. The text is saved as revision 5, but the
    // proposal is not recorded a second time.
    auto again = wait(client->save_page_content(token, "page-salt-road-1", "project-salt-road", text, 4, proof));
    ASSERT_TRUE(again) << again.error().debug();
    EXPECT_FALSE(again->proposal_recorded);
    {
        auto guard = service->lock();
        EXPECT_EQ(service->area<standin::PagesArea>().proposals.size(), 1u);
        EXPECT_EQ(service->area<standin::PagesArea>().proposals.back().dump(),
                  R"({"proposal_id":"proposal-seed-edit","payload_hash":")" + hash +
                      R"(","base_revision":1,"idempotency_key":"proposal:proposal-seed-edit:accept"})");
        // Recording the proof also shows in the chat, whose last message carries the resolution as
        // a client event. The reference points into the library, so it is used only while the
        // guard is held.
        auto const& kept = library().chat("chat-salt-road-2")->messages.back();
        EXPECT_EQ(kept["meta_json"]["client_event"],
                  (standin::Json{{"type", "proposal_resolution"}, {"proposal_id", "proposal-seed-edit"},
                                 {"proposal_kind", "editor_change"}, {"status", "accepted"}}));
        // Prepares the PageLive case below.
        library().contents["page-salt-road-2"].live = true;
        // The service has counted the words of the saved text, "Four new words here."
        EXPECT_EQ((*library().page("page-salt-road-1"))["word_count"], 4);
    }

    struct Case {
        std::string page;
        std::string content;
        api::pages::Revision revision;
        std::uint16_t status;
        Reason reason;
    };
    // The first two cases share status 409, so only the reason tells a stale revision from a live
    // page. The two 422 cases name the current revision 5, which leaves the content as the cause:
    // one is JSON without a document, the other is not JSON at all.
    Case const cases[] = {
        {"page-salt-road-1", text, 1, 409, Reason::PageChanged},
        {"page-salt-road-2", text, 1, 409, Reason::PageLive},
        {"page-salt-road-1", R"({"content":"not a document"})", 5, 422, Reason::InvalidPageContent},
        {"page-salt-road-1", "plain words", 5, 422, Reason::InvalidPageContent},
        {"no-such-page", text, 1, 404, Reason::NotFound},
    };
    for (auto const& c : cases) {
        auto refused = wait(client->save_page_content(token, c.page, "project-salt-road", c.content, c.revision, std::nullopt));
        ASSERT_FALSE(refused) << c.page;
        // Asserted before the rejection is dereferenced, so another kind of error ends the test
        // here with its description.
        ASSERT_EQ(refused.error().kind(), ApiError::Kind::Rejected) << refused.error().debug();
        EXPECT_EQ(refused.error().rejection()->status, c.status);
        EXPECT_EQ(refused.error().rejection()->reason(), c.reason);
    }
    // Still 5, so none of the refused saves changed the page.
    EXPECT_EQ(wait(client->page_content(token, "page-salt-road-1"))->revision, 5u);

    // A body that cannot be written is never sent.
    service->clear_records();
    // The byte 0xff cannot occur in UTF-8, so this content cannot become a JSON string. Revision 3
    // is stale by now, yet the error is Transport and not a conflict, because the service never
    // sees the save.
    auto unwritable = wait(client->save_page_content(token, "page-salt-road-1", "project-salt-road", "\xff", 3, std::nullopt));
    ASSERT_FALSE(unwritable);
    EXPECT_EQ(unwritable.error().kind(), ApiError::Kind::Transport);
    EXPECT_TRUE(service->requests().empty());
}

TEST_F(PageRequests, CreatesRecoversRenamesAndDeletes)
{
    auto created = wait(client->create_page(token, "project-letters", std::nullopt));
    ASSERT_TRUE(created) << created.error().debug();
    EXPECT_EQ(created->page.project_id, "project-letters");
    // The request names no position, so this number is the service's choice.
    EXPECT_EQ(created->page.sort_order, 2);
    EXPECT_TRUE(created->warnings.empty());
    expect_sent(only("POST", "pages"), R"({"project_id":"project-letters"})");

    auto const draft = document::Document::from_page_content(
                           R"({"content":{"type":"doc","content":[{"type":"heading","attrs":{"textAlign":"left","level":1},"content":[{"type":"text","text":"Kept \"here\""}]},{"type":"paragraph","content":[{"type":"text","text":"A draft 🌧","marks":[{"type":"italic"}]}]}]}})")
                           .value();
    // The creation above posted to the same path. Clearing the records leaves the recovery's POST
    // as the only one to find.
    service->clear_records();
    // The source page does not exist, which costs a warning but not the new page.
    auto recovered = wait(client->recover_draft(token, "project-letters", "January (recovered)", draft, "gone/page", 4));
    ASSERT_TRUE(recovered) << recovered.error().debug();
    EXPECT_EQ(recovered->page.title, "January (recovered)");
    EXPECT_EQ(recovered->warnings, std::vector<std::string>{"The page this draft came from no longer exists."});
    // The raw string needs its own delimiter because the title ends in a parenthesis followed by a
    // quote, which would close a plain one.
    expect_sent(only("POST", "pages"), R"json({"project_id":"project-letters","title":"January (recovered)","content":)json" +
                                           draft.to_json() + R"(,"recovery_source":{"page_id":"gone/page","revision":4}})");
    auto stored = wait(client->page_content(token, recovered->page.id));
    ASSERT_TRUE(stored);
    // Compared as documents, so a difference in how the stored JSON is spelled would not matter.
    EXPECT_EQ(document::Document::from_page_content(stored->content).value(), draft);

    {
        auto guard = service->lock();
        // Copied by value before the push_back, which may move the stored pages. Content is kept
        // apart from the page and needs an entry under the new id too.
        standin::Json slashed = *library().page("page-letters-january");
        slashed["id"] = "a/b";
        library().pages.push_back(slashed);
        library().contents["a/b"] = library().contents["page-letters-january"];
    }
    auto renamed = wait(client->rename_page(token, "a/b", "Janvier"));
    ASSERT_TRUE(renamed) << renamed.error().debug();
    EXPECT_EQ(renamed->title, "Janvier");
    // The slash in the id is sent as %2F. Left bare, it would split the id into two path segments.
    expect_sent(only("PATCH", "pages/a%2Fb"), R"({"title":"Janvier"})");
    EXPECT_TRUE(wait(client->page_content(token, "a/b")));
    EXPECT_EQ(service->requests_to("GET", "/api/v1/pages/a%2Fb/content").size(), 1u);

    auto deleted = wait(client->delete_page(token, "a/b"));
    EXPECT_TRUE(deleted) << deleted.error().debug();
    expect_sent(only("DELETE", "pages/a%2Fb"), std::nullopt);
    // Deleting the page takes its content along. The service's own code is checked beside the
    // reason that the client derives.
    auto gone = wait(client->page_content(token, "a/b"));
    ASSERT_FALSE(gone);
    EXPECT_EQ(gone.error().rejection()->code, "content_not_found");
    EXPECT_EQ(gone.error().rejection()->reason(), Reason::NotFound);
}

}  // namespace
