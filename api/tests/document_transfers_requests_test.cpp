#include <gtest/gtest.h>


#include "api/tests/standin_fixture.h"
#include "document/document.h"

// Document imports and exports against the stand-in over HTTPS: the upload with its key, digest
// and boundary, the operations moving on as they are read, the listings and the download.
namespace {

namespace operations = api::document_transfers::operations;
using api::ApiError;
using api::document_transfers::TransferFormat;
using api::testing_support::StandIn;
using api::testing_support::wait;
using operations::TransferStatus;

using TransferRequests = StandIn;

// The two iterators select the vector's range constructor, so each char becomes one byte and
// embedded zero bytes are kept.
std::vector<std::uint8_t> bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Upper-case digits fail. Empty text passes, because all_of holds for an empty range, so callers
// check the length separately.
bool lower_hex(std::string_view text)
{
    return std::ranges::all_of(text, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// A random UUID in lower-case hyphenated form: version 4, RFC 4122 variant.
bool is_uuid_v4(std::string_view text)
{
    // The length is tested first, which keeps the fixed positions read here and below within the
    // text.
    if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-') {
        return false;
    }
    std::string digits(text);
    std::erase(digits, '-');
    // Removing the hyphens must leave 32 digits: 36 characters less the four expected ones. A
    // fifth hyphen would leave 31 and fail. Positions 14 and 19 refer to the original text, where
    // the version digit and the variant digit stand.
    return digits.size() == 32 && lower_hex(digits) && text[14] == '4' && std::string_view("89ab").contains(text[19]);
}

TEST_F(TransferRequests, ReadsTheCapabilities)
{
    auto capabilities = wait(client->document_transfer_capabilities(token));
    ASSERT_TRUE(capabilities) << capabilities.error().debug();
    // Vectors compare in order, so this fixes the sequence of the formats as well as which ones
    // are offered.
    std::vector<TransferFormat> const all{TransferFormat::Docx, TransferFormat::Pdf, TransferFormat::Md, TransferFormat::Txt};
    EXPECT_EQ(capabilities->import_formats, all);
    EXPECT_EQ(capabilities->export_formats, all);
    EXPECT_EQ(capabilities->limits.ready_imports, 5u);
    expect_sent(only("GET", "document-transfers/capabilities"), std::nullopt);
}

TEST_F(TransferRequests, AnUploadIsCheckedStartedAndFollowedToItsPages)
{
    auto const file = operations::upload_file("/tmp/The Crossing \"draft\".md", bytes("# The Crossing\n\nThey left at dawn.\n"));
    auto uploaded = wait(client->create_import(token, operations::NewProject{"folder-novels"}, file));
    ASSERT_TRUE(uploaded) << uploaded.error().debug();
    EXPECT_EQ(uploaded->status, TransferStatus::Ready);
    EXPECT_EQ(uploaded->stage, "uploaded");
    EXPECT_EQ(uploaded->source_filename, "The Crossing %22draft%22.md");

    auto const request = only("POST", "document-imports");
    EXPECT_EQ(request.query, "folder_id=folder-novels");
    EXPECT_EQ(request.header("Authorization"), "Bearer token-1");
    EXPECT_EQ(request.header("X-File-SHA256"), file.sha256);
    // A missing header becomes an empty string, which fails the next check with a readable message
    // instead of throwing.
    auto const key = request.header("Idempotency-Key").value_or("");
    EXPECT_TRUE(is_uuid_v4(key)) << key;
    auto const type = request.header("Content-Type").value_or("");
    std::string_view const prefix = "multipart/form-data; boundary=orlith-";
    ASSERT_TRUE(type.starts_with(prefix)) << type;
    EXPECT_EQ(type.size(), prefix.size() + 32);
    EXPECT_TRUE(lower_hex(std::string_view(type).substr(prefix.size()))) << type;
    // Stepping back 7 characters takes in "orlith-", the fixed part of the boundary, giving 39
    // characters with the 32 random digits. With that boundary the expected body can be rebuilt
    // and compared byte for byte.
    std::string const boundary = type.substr(prefix.size() - 7);
    EXPECT_EQ(request.body, operations::multipart_body(boundary, file.name, file.bytes));

    // The same file again is a new upload: its own key and boundary, the same digest.
    ASSERT_TRUE(wait(client->create_import(token, operations::NewProject{}, file)));
    auto const again = service->requests_to("POST", "/api/v1/document-imports").at(1);
    // Without a folder the request has no query at all, not an empty folder_id.
    EXPECT_EQ(again.query, std::nullopt);
    EXPECT_NE(again.header("Idempotency-Key"), request.header("Idempotency-Key"));
    EXPECT_NE(again.header("Content-Type"), request.header("Content-Type"));
    EXPECT_EQ(again.header("X-File-SHA256"), file.sha256);

    // An upload alone stays Ready; it is this call that queues the import for committing.
    auto started = wait(client->start_import(token, uploaded->id));
    ASSERT_TRUE(started) << started.error().debug();
    EXPECT_EQ(started->status, TransferStatus::CommitQueued);
    EXPECT_GT(started->poll_after_ms, 0u);
    expect_sent(only("POST", "document-imports/" + uploaded->id + "/start"), std::nullopt);

    // Each read moves the import one step, so this one must come before the next: the first sees
    // Committing, the second Succeeded with its result. Another read in between would change what
    // the later checks see.
    EXPECT_EQ(wait(client->document_import(token, uploaded->id))->status, TransferStatus::Committing);
    auto done = wait(client->document_import(token, uploaded->id));
    ASSERT_TRUE(done) << done.error().debug();
    EXPECT_EQ(done->status, TransferStatus::Succeeded);
    ASSERT_TRUE(done->import_result);
    auto const pages = operations::imported_pages(std::vector{*done->import_result});
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].title, "The Crossing") << "the page is named by its heading";
    auto const content = wait(client->page_content(token, pages[0].id)).value();
    // The heading that names the page also stays in its content, and the preview joins both blocks
    // with a space.
    EXPECT_EQ(document::Document::from_page_content(content.content).value().preview_text(), "The Crossing They left at dawn.");
    auto projects = wait(client->projects(token)).value();
    // The new project is expected at the front of the list, in the folder named at upload.
    EXPECT_EQ(projects.front().id, done->import_result->project_id);
    EXPECT_EQ(projects.front().folder_id, "folder-novels");
}

TEST_F(TransferRequests, RefusedUploadsListsAndCancels)
{
    auto file = operations::upload_file("notes.txt", bytes("A line."));
    auto const right = file.sha256;
    // This has the length and digits of a SHA-256 digest but does not match the file, so the
    // request is sent and the service refuses it.
    file.sha256 = std::string(64, '0');
    auto mismatch = wait(client->create_import(token, operations::ExistingProject{"project-letters"}, file));
    ASSERT_FALSE(mismatch);
    EXPECT_EQ(mismatch.error().rejection()->code, "document_checksum_mismatch");
    EXPECT_EQ(only("POST", "projects/project-letters/document-imports").query, std::nullopt);

    // A header value cannot contain a line feed, so the request cannot be built. That is a
    // Transport error rather than a refusal, and the request count below stays at 1, from the
    // mismatched upload.
    file.sha256 = "not\nvisible";
    auto unbuildable = wait(client->create_import(token, operations::ExistingProject{"project-letters"}, file));
    ASSERT_FALSE(unbuildable);
    EXPECT_EQ(unbuildable.error().kind(), ApiError::Kind::Transport);
    EXPECT_EQ(service->requests_to("POST", "/api/v1/projects/project-letters/document-imports").size(), 1u);

    file.sha256 = right;
    auto const into_letters = wait(client->create_import(token, operations::ExistingProject{"project-letters"}, file)).value();
    auto const elsewhere = wait(client->create_import(token, operations::NewProject{}, file)).value();

    auto all = wait(client->document_imports(token, std::nullopt));
    ASSERT_TRUE(all) << all.error().debug();
    // Only the two accepted uploads are listed; the refused one left no operation behind.
    EXPECT_EQ(all->size(), 2u);
    auto mine = wait(client->document_imports(token, std::string("project-letters")));
    ASSERT_TRUE(mine) << mine.error().debug();
    ASSERT_EQ(mine->size(), 1u);
    EXPECT_EQ(mine->at(0).id, into_letters.id);
    auto const listings = service->requests_to("GET", "/api/v1/document-imports");
    EXPECT_EQ(listings.at(0).query, "limit=50");
    // Both listings ask for at most 50. Naming a project adds the destination kind along with the
    // project id.
    EXPECT_EQ(listings.at(1).query, "limit=50&destination=existing_project&project_id=project-letters");

    auto cancelled = wait(client->cancel_import(token, elsewhere.id));
    ASSERT_TRUE(cancelled) << cancelled.error().debug();
    EXPECT_EQ(cancelled->status, TransferStatus::Cancelled);
    expect_sent(only("DELETE", "document-imports/" + elsewhere.id), std::nullopt);
    // Cancelling is not repeatable: the operation is already Cancelled, so a second attempt is
    // refused as a state conflict.
    EXPECT_EQ(wait(client->cancel_import(token, elsewhere.id)).error().rejection()->code, "document_transfer_state_conflict");
}

TEST_F(TransferRequests, AnExportIsFollowedAndDownloaded)
{
    std::vector<std::string> const none;
    auto created = wait(client->create_export(token, "project-letters", TransferFormat::Md, operations::TransferScope::All,
                                              none, "export-key-1"));
    ASSERT_TRUE(created) << created.error().debug();
    EXPECT_EQ(created->kind, operations::TransferKind::Export);
    EXPECT_EQ(created->status, TransferStatus::Queued);
    auto const request = only("POST", "projects/project-letters/document-exports");
    expect_sent(request, R"({"format":"md","scope":"all","page_ids":[]})");
    EXPECT_EQ(request.header("Idempotency-Key"), "export-key-1");

    // The same key names the same export.
    EXPECT_EQ(wait(client->create_export(token, "project-letters", TransferFormat::Md, operations::TransferScope::All, none,
                                         "export-key-1"))
                  ->id,
              created->id);

    // As with imports, reading advances the export: Rendering first, then Ready. Creating it again
    // with the same key did not move it on.
    EXPECT_EQ(wait(client->document_export(token, "project-letters", created->id))->status, TransferStatus::Rendering);
    auto ready = wait(client->document_export(token, "project-letters", created->id));
    ASSERT_TRUE(ready) << ready.error().debug();
    EXPECT_EQ(ready->status, TransferStatus::Ready);
    EXPECT_EQ(ready->output_filename, "Letters to Maren.md");
    ASSERT_TRUE(ready->export_result);

    auto file = wait(client->download_export(token, "project-letters", created->id));
    ASSERT_TRUE(file) << file.error().debug();
    // The record's size is the exact number of bytes downloaded, so it can serve as the bound that
    // download_export accepts.
    EXPECT_EQ(file->size(), ready->export_result->size_bytes);
    std::string const text(file->begin(), file->end());
    EXPECT_TRUE(text.starts_with("# January\n\nDear Maren,\n\n")) << text;
    expect_sent(only("GET", "projects/project-letters/document-exports/" + created->id + "/download"), std::nullopt);

    auto listed = wait(client->document_exports(token, "project-letters"));
    ASSERT_TRUE(listed);
    // One entry after two create calls confirms that the repeated key did not start a second
    // export.
    EXPECT_EQ(listed->size(), 1u);
    EXPECT_EQ(only("GET", "projects/project-letters/document-exports").query, std::nullopt);

    std::vector<std::string> const one{"page-letters-february"};
    auto second = wait(client->create_export(token, "project-letters", TransferFormat::Txt,
                                             operations::TransferScope::SelectedPages, one, "export-key-2"))
                      .value();
    auto cancelled = wait(client->cancel_export(token, "project-letters", second.id));
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(cancelled->status, TransferStatus::Cancelled);
    // A cancelled export has no file to give, so the download is refused with 409 rather than
    // returning empty bytes.
    auto unready = wait(client->download_export(token, "project-letters", second.id));
    ASSERT_FALSE(unready);
    EXPECT_EQ(unready.error().rejection()->status, 409);
}

TEST_F(TransferRequests, DownloadsAreBytesAndRepliesAreOneValue)
{
    // A scripted reply answers one request, so each download below needs its own. An empty file is
    // a success here, while an empty body fails where a record is expected.
    script("GET", "projects/p/document-exports/e/download", standin::Reply::json(200, ""));
    auto empty = wait(client->download_export(token, "p", "e"));
    ASSERT_TRUE(empty) << empty.error().debug();
    EXPECT_TRUE(empty->empty());

    script("GET", "projects/p/document-exports/e/download", standin::Reply::json(200, "not { json"));
    // The bytes come back as sent, without being parsed, although the reply is labelled as JSON.
    EXPECT_EQ(wait(client->download_export(token, "p", "e")).value(), bytes("not { json"));
    // Bounded by the size the record gave: exactly that size reads, a byte more does not.
    script("GET", "projects/p/document-exports/e/download", standin::Reply::json(200, "not { json"));
    // The text is 10 bytes long, so a bound of 10 just admits it and the bound of 9 below is one
    // too few.
    EXPECT_EQ(wait(client->download_export(token, "p", "e", 10)).value(), bytes("not { json"));
    script("GET", "projects/p/document-exports/e/download", standin::Reply::json(200, "not { json"));
    auto longer = wait(client->download_export(token, "p", "e", 9));
    ASSERT_FALSE(longer);
    EXPECT_FALSE(longer.error().rejection()) << "a transport failure, not the service's refusal";

    auto missing = wait(client->download_export(token, "p", "e"));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().rejection()->status, 404);

    std::string const operation =
        R"({"id":"x","kind":"import","status":"ready","created_at":"2025-03-14T09:00:00Z","updated_at":"2025-03-14T09:00:00Z","expires_at":"2025-03-15T09:00:00Z"})";
    // The slash in the id is sent as %2F, which keeps a/b a single path segment. Two records in
    // one body fail to decode even though each is valid alone, while trailing whitespace is
    // accepted below.
    script("GET", "document-imports/a%2Fb", standin::Reply::json(200, operation + "\n" + operation));
    auto doubled = wait(client->document_import(token, "a/b"));
    ASSERT_FALSE(doubled);
    EXPECT_EQ(doubled.error().kind(), ApiError::Kind::Decode);
    script("GET", "document-imports/a%2Fb", standin::Reply::json(200, operation + " \r\n\t"));
    EXPECT_TRUE(wait(client->document_import(token, "a/b")));
}

}  // namespace
