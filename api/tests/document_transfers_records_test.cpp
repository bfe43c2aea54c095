/*
 * Checks transfer records and request bodies without any server: JSON text goes through
 * api::decode, while the body builders, the page list and the polling delay are called directly
 * and compared with exact values. Most record tests share one JSON prefix and vary only what
 * follows it, with a common fragment supplying the required dates. The later tests start from a
 * decoded record and change a single field, to see what equality and the polling delay depend on.
 */
#include <limits>

#include <gtest/gtest.h>

#include "api/client.h"

// Document transfers: the operation record with its results and errors, the capabilities, the
// export body and the multipart body of an upload.
namespace {

namespace operations = api::document_transfers::operations;
using api::document_transfers::TransferFormat;
using operations::TransferOperation;
using operations::TransferStatus;

// A fragment with no comma at either end, so other keys must be put before it with their own
// comma. The expiry is written with an offset on purpose of comparison: 09:00+01:00 is the same
// moment as 08:00Z.
std::string const times = R"("created_at":"2025-03-14T09:00:00Z","updated_at":"2025-03-14T09:00:01Z","expires_at":"2025-03-15T09:00:00+01:00")";

// Completes a record whose id, kind and status are already given. The rest must not be empty,
// since the prefix ends in a comma, and must not repeat those three keys. With status 200 a
// failure comes from decoding, so decode_error() can be dereferenced for its message.
[[nodiscard]] std::expected<TransferOperation, std::string> operation(std::string const& rest)
{
    auto read = api::decode<TransferOperation>(200, R"({"id":"imp-1","kind":"import","status":"ready",)" + rest + "}");
    if (!read) {
        return std::unexpected(read.error().decode_error()->message);
    }
    return std::move(*read);
}

TEST(TransferRecords, OperationsWithDefaultsOptionalsAndNestedRecords)
{
    auto const bare = operation(times).value();
    EXPECT_EQ(bare.stage, "");
    EXPECT_EQ(bare.poll_after_ms, 0u);
    EXPECT_FALSE(bare.source_filename || bare.output_filename || bare.import_result || bare.export_result || bare.error);
    EXPECT_EQ(bare.status, TransferStatus::Ready);
    // The offset written in the text is kept beside the moment itself.
    EXPECT_EQ(bare.expires_at.offset, std::chrono::hours(1));

    struct Case {
        std::string rest;
        std::string error;
    };
    // Absent, null and wrong are kept apart. A missing stage or poll_after_ms takes its default
    // but null there is an error, while import_result and error accept null. The page number
    // 4294967296 is one more than a u32 holds. In the export_result row the outer record has its
    // expires_at from times, so the one reported missing belongs to the nested result.
    Case const cases[] = {
        {R"("created_at":"2025-03-14T09:00:00Z","updated_at":"2025-03-14T09:00:01Z")", "missing field `expires_at`"},
        {R"("stage":null,)" + times, "invalid type: null, expected a string"},
        {R"("poll_after_ms":null,)" + times, "invalid type: null, expected u64"},
        {R"("import_result":null,"error":null,"mystery":{"a":[1]},)" + times, ""},
        {R"("created_at":"2025-03-14T09:00:00","updated_at":"2025-03-14T09:00:01Z","expires_at":"2025-03-15T09:00:00Z")",
         "\"2025-03-14T09:00:00\" is not an RFC 3339 date-time"},
        {R"("import_result":{"project_id":"p1","project_slug":"salt","pages":[{"id":"pg1","page_number":4294967296,"title":"T"}]},)" + times,
         "invalid value: integer `4294967296`, expected u32"},
        {R"("export_result":{"filename":"a.md","size_bytes":12},)" + times, "missing field `expires_at`"},
        {R"("error":{"retryable":true},)" + times, "missing field `message`"},
    };
    for (auto const& c : cases) {
        auto const read = operation(c.rest);
        if (c.error.empty()) {
            EXPECT_TRUE(read) << c.rest << ": " << read.error();
        } else {
            ASSERT_FALSE(read) << c.rest;
            EXPECT_EQ(read.error(), c.error) << c.rest;
        }
    }
    auto const failed = operation(R"("error":{"message":"The file is empty."},)" + times).value();
    // Only the message is required in an error: the code defaults to empty and retryable to false.
    EXPECT_EQ(failed.error, (operations::OperationError{"", "The file is empty.", false}));

    // These bodies are written out in full because the helper fixes kind and status. Both are
    // matched exactly, so "Queued" with a capital fails, as does the unknown kind "upload".
    for (auto const& [body, reads] : std::vector<std::pair<std::string, bool>>{
             {R"({"id":"x","kind":"export","status":"commit_queued",)" + times + "}", true},
             {R"({"id":"x","kind":"export","status":"done",)" + times + "}", false},
             {R"({"id":"x","kind":"upload","status":"queued",)" + times + "}", false},
             {R"({"id":"x","kind":"export","status":"Queued",)" + times + "}", false},
         }) {
        EXPECT_EQ(api::decode<TransferOperation>(200, body).has_value(), reads) << body;
    }
    EXPECT_EQ(operations::debug_name(TransferStatus::CommitQueued), "CommitQueued");
    EXPECT_EQ(operations::debug_name(TransferStatus::CancelRequested), "CancelRequested");
    EXPECT_FALSE(api::decode<TransferOperation>(200, R"({"id":"x","kind":"export","status":"queued",)" + times + "} {}"));
}

TEST(TransferRecords, ListsCapabilitiesAndImportedPages)
{
    // A missing list means no operations, but an explicit null is refused.
    EXPECT_TRUE(api::decode<operations::Listed>(200, R"({"operations":[]})")->operations.empty());
    EXPECT_TRUE(api::decode<operations::Listed>(200, R"({})")->operations.empty());
    EXPECT_FALSE(api::decode<operations::Listed>(200, R"({"operations":null})"));

    std::string const limits = R"("limits":{"upload_bytes":10485760,"pages":500,"expiry_hours":24,"ready_imports":5,"ready_exports":5})";
    auto const capabilities = api::decode<api::document_transfers::TransferCapabilities>(
        200, R"({"export_formats":["md","txt"],)" + limits + R"(,"maintenance":false})");
    // The absent import_formats reads as empty and the unknown maintenance key is skipped. The
    // limits are required, and a single unknown format such as rtf fails the whole reply.
    ASSERT_TRUE(capabilities) << capabilities.error().debug();
    EXPECT_TRUE(capabilities->import_formats.empty());
    EXPECT_EQ(capabilities->export_formats, (std::vector<TransferFormat>{TransferFormat::Md, TransferFormat::Txt}));
    EXPECT_EQ(capabilities->limits.upload_bytes, 10'485'760u);
    EXPECT_FALSE(api::decode<api::document_transfers::TransferCapabilities>(200, R"({"import_formats":["rtf"],)" + limits + "}"));
    EXPECT_FALSE(api::decode<api::document_transfers::TransferCapabilities>(200, R"({"import_formats":[]})"));

    // Pages are joined in the order of the results and keep their own numbers: pg9 stays page 7 in
    // third place, and the result without pages adds nothing.
    std::vector<operations::ImportResult> const results{
        {"p1", "salt", {{"pg1", 1, "One"}, {"pg2", 2, "Two"}}}, {"p2", "winter", {}}, {"p3", "x", {{"pg9", 7, "Nine"}}}};
    EXPECT_EQ(operations::imported_pages(results),
              (std::vector<operations::ImportedPage>{{"pg1", 1, "One"}, {"pg2", 2, "Two"}, {"pg9", 7, "Nine"}}));
    EXPECT_TRUE(operations::imported_pages({}).empty());
}

TEST(TransferBodies, MultipartBodiesEscapeTheNameAndKeepTheBytes)
{
    auto body = [](std::string_view name, std::string_view bytes) {
        std::vector<std::uint8_t> const data(bytes.begin(), bytes.end());
        return operations::multipart_body("orlith-0123", name, data);
    };
    std::string const head = "--orlith-0123\r\nContent-Disposition: form-data; name=\"file\"; filename=\"";
    std::string const type = "\"\r\nContent-Type: application/octet-stream\r\n\r\n";
    std::string const tail = "\r\n--orlith-0123--\r\n";
    struct Case {
        std::string name;
        std::string bytes;
        std::string escaped;
    };
    // Quotes, carriage returns and line feeds are escaped because they would end the quoted
    // filename or the header line; backslashes and non-ASCII letters pass unchanged. The binary
    // row gives its length, 4 bytes plus the 13 of the delimiter, since a plain C string would end
    // at its leading zero byte.
    Case const cases[] = {
        {"notes.md", "# Hi\r\n", "notes.md"},
        {"", "x", ""},
        {"empty.txt", "", "empty.txt"},
        {"a\"b\rc\nd.md", "x", "a%22b%0Dc%0Ad.md"},
        {"Caf\u00e9 \u00e0 la \u2603\\.txt", "x", "Caf\u00e9 \u00e0 la \u2603\\.txt"},
        {"bin.txt", std::string("\0\xff\r\n--orlith-0123", 17), "bin.txt"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(body(c.name, c.bytes), head + c.escaped + type + c.bytes + tail) << c.name;
    }
    // An empty file: the head, then at once the closing line.
    EXPECT_EQ(body("e.txt", ""), head + "e.txt" + type + "\r\n--orlith-0123--\r\n");

    // Only the last path component becomes the name, and its invalid UTF-8 byte is replaced by
    // U+FFFD. The digest covers the bytes alone, in lower-case hex.
    auto const file = operations::upload_file("/home/writer/Drafts/Salt \xff.md", {'a', 'b', 'c'});
    EXPECT_EQ(file.name, "Salt \uFFFD.md");
    EXPECT_EQ(file.sha256, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(file.bytes, (std::vector<std::uint8_t>{'a', 'b', 'c'}));
}

TEST(TransferBodies, ExportsAlwaysNameTheirPages)
{
    // Exporting everything still writes page_ids, as an empty array. Selected pages keep the order
    // given.
    EXPECT_EQ(operations::export_body(TransferFormat::Docx, operations::TransferScope::All, {}).value(),
              R"({"format":"docx","scope":"all","page_ids":[]})");
    std::vector<std::string> const pages{"pg2", "pg/1"};
    EXPECT_EQ(operations::export_body(TransferFormat::Txt, operations::TransferScope::SelectedPages, pages).value(),
              R"({"format":"txt","scope":"selected_pages","page_ids":["pg2","pg/1"]})");
    EXPECT_EQ(operations::export_body(TransferFormat::Pdf, operations::TransferScope::CurrentPage, std::vector<std::string>{"p"}).value(),
              R"({"format":"pdf","scope":"current_page","page_ids":["p"]})");
}

TEST(TransferRecords, OneMomentWithTwoOffsetsIsOneRecordButAnotherAdviceIsNot)
{
    auto const utc = operation(times).value();
    auto const shifted = operation(R"("created_at":"2025-03-14T10:00:00+01:00","updated_at":"2025-03-14T10:00:01+01:00","expires_at":"2025-03-15T08:00:00Z")").value();
    // Equality compares moments, not their spelling: 09:00Z equals 10:00+01:00, although the
    // stored offsets differ.
    EXPECT_EQ(utc, shifted);
    auto advised = utc;
    advised.poll_after_ms = 1;
    EXPECT_NE(utc, advised);
}

TEST(TransferRecords, FollowingDelayByAgeThenByTheServicesAdvice)
{
    using namespace std::chrono_literals;
    auto record = operation(times).value();
    auto const created = std::chrono::system_clock::time_point(record.created_at.seconds);
    struct Case {
        std::chrono::milliseconds age;
        std::uint64_t poll_after_ms;
        std::chrono::milliseconds delay;
    };
    // The wait grows with age: 1 s below 10 s, 2 s from 10 s, 5 s from 30 s. At 30 s, advice of
    // 12000 ms lengthens the wait to 12 s. With a negative age the wait stays 1 s, even against
    // advice of 60000 ms.
    Case const cases[] = {
        {500ms, 0, 1s},
        {9900ms, 0, 1s},
        {10s, 0, 2s},
        {29900ms, 0, 2s},
        {30s, 0, 5s},
        {30s, 5000, 5s},
        {30s, 12000, 12s},
        {-3s, 60000, 1s},  // the service's clock ahead of ours
        // Advice past any timer's range waits the longest wait instead of wrapping round.
        {60s, std::numeric_limits<std::uint64_t>::max(), std::chrono::hours(24 * 365 * 100)},
    };
    for (auto const& c : cases) {
        record.poll_after_ms = c.poll_after_ms;
        EXPECT_EQ(operations::following_delay(record, created + c.age), c.delay) << c.age.count() << " ms old";
    }
}

}  // namespace
