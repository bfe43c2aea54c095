#include <gtest/gtest.h>

#include "workspace/transfers/export/expiry.h"
#include "workspace/transfers/export/export.h"
#include "workspace/transfers/words.h"

// The transfer dialogs' wording: failures, byte counts, expiry times and the download's name.
namespace workspace::transfers {
namespace {

using connection::RequestError;

RequestError refused(std::optional<std::string> code)
{
    return RequestError::api(api::ApiError::rejected(api::Rejection{422, std::move(code), "Nope.", "req_7"}));
}

TEST(TransferWords, FailuresByTheServicesCode)
{
    constexpr std::string_view general = "The document operation could not be completed. Please try again.";
    struct Case {
        std::string name;
        RequestError error;
        std::string sentence;
    };
    Case const cases[] = {
        {"a code of the table", refused("document_too_large"), "The selected document exceeds the upload limit."},
        {"another", refused("document_checksum_mismatch"), "The upload could not be verified. Please select the file again."},
        {"a refusal without a code", refused(std::nullopt), std::string(general)},
        {"an unreachable service", RequestError::api(api::ApiError::transport(api::HttpError{api::HttpError::Kind::Connect, "refused"})),
         std::string(general)},
        {"an unreadable reply", RequestError::api(api::ApiError::decode(api::DecodeError{"missing field `id`"})), std::string(general)},
        {"a stopped request", RequestError::stopped(), std::string(general)},
        {"an ended sign-in", RequestError::auth(auth::AuthError::Kind::SessionEnded), std::string(general)},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(words::failure(c.error).view(), c.sentence) << c.name;
    }
    // Codes compare exactly: one the table does not hold names the status, the code and the request.
    for (auto const* code : {"DOCUMENT_TOO_LARGE", "quota_exceeded"}) {
        auto const sentence = std::string(words::failure(refused(code)).view());
        EXPECT_NE(sentence.find("422"), std::string::npos) << sentence;
        EXPECT_NE(sentence.find(code), std::string::npos) << sentence;
        EXPECT_NE(sentence, general);
    }
}

TEST(TransferWords, ByteCountsInTheirUnit)
{
    std::pair<std::uint64_t, std::string_view> const cases[] = {
        {0, "0 bytes"},
        {1, "1 bytes"},
        {1023, "1023 bytes"},
        {1024, "1.0 KiB"},
        {1536, "1.5 KiB"},
        {10240, "10 KiB"},
        {10752, "10 KiB"},  // 10.5 goes to the even digit
        {11776, "12 KiB"},
        {1048575, "1024 KiB"},  // chosen unrounded, written rounded
        {1048576, "1.0 MiB"},
        {20971520, "20 MiB"},
        {1073741824, "1.0 GiB"},
        {5497558138880, "5120 GiB"},
    };
    for (auto const& [count, text] : cases) {
        EXPECT_EQ(words::bytes(count), text) << count;
    }
}

TEST(TransferWords, ExpiryInLocalTimeOnATwelveHourClock)
{
    auto const at = [](std::string_view text) { return util::parse_rfc3339(text).value(); };
    struct Case {
        std::string_view when;
        std::chrono::seconds offset;
        std::string_view text;
    };
    Case const cases[] = {
        {"2026-03-07T16:05:09Z", std::chrono::seconds(0), "3/7/2026, 4:05:09\u202fPM"},
        {"2026-03-07T00:00:00Z", std::chrono::seconds(0), "3/7/2026, 12:00:00\u202fAM"},
        {"2026-03-07T12:00:00Z", std::chrono::seconds(0), "3/7/2026, 12:00:00\u202fPM"},
        {"2026-03-07T09:05:03Z", std::chrono::seconds(0), "3/7/2026, 9:05:03\u202fAM"},
        // Written in the local offset, whatever offset the service wrote.
        {"2026-12-31T23:30:00-01:00", std::chrono::hours(2), "1/1/2027, 2:30:00\u202fAM"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(export_::expiry_text(at(c.when), c.offset), c.text) << c.when;
    }
}

TEST(TransferWords, TheDownloadsSuggestedNameIsAPlainFileName)
{
    export_::TransferOperation operation;
    EXPECT_EQ(export_::suggested_name(operation), "manuscript");
    operation.output_filename = "Letters.md";
    EXPECT_EQ(export_::suggested_name(operation), "Letters.md");
    operation.export_result = api::document_transfers::operations::ExportResult{"", 3, {}};
    EXPECT_EQ(export_::suggested_name(operation), "") << "a present empty name stays empty";
    // The service's name is only a proposal: no folders of its own, no control characters.
    std::pair<std::string_view, std::string_view> const names[] = {
        {"../../.bashrc", ".bashrc"}, {"/etc/passwd", "passwd"}, {"a\\b.docx", "b.docx"}, {"Line\nbreak\x7f.pdf", "Linebreak.pdf"}, {"..", ""},
    };
    for (auto const& [given, suggested] : names) {
        operation.export_result->filename = given;
        EXPECT_EQ(export_::suggested_name(operation), suggested) << given;
    }
}

}  // namespace
}  // namespace workspace::transfers
