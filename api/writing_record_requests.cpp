/*
 * Builds three requests under the `provenance` path and hands each to a shared sender together
 * with the caller's token. The two reads name the reader that parses and validates the reply, so a
 * broken rule reaches the caller as a decode error. Receipts depend on a writing record read
 * earlier, since its measurement supplies their window and snapshot. The third call posts an event
 * as a JSON body.
 */
#include "api/addressed.h"
#include "api/client.h"
#include "api/decode_impl.h"
#include "api/record_send.h"

// The writing record's calls: the record of a project or page, the pages of its receipts, and the
// reports of AI text taken into a page that come back as receipts.
namespace api {

ApiCall<writing_record::WritingRecord> Client::writing_record(std::string_view token, projects::ProjectId const& project,
                                                              std::optional<std::string_view> page) const
{
    Request request = addressed(*this, Method::Get, {"provenance", "projects", project});
    // Without a page no `page_id` is sent, and the request names the project alone.
    if (page) {
        request.query("page_id", *page);
    }
    return send_read_by<writing_record::WritingRecord>(*this, std::move(request), token, &writing_record::read_writing_record);
}

ApiCall<writing_record::Receipts> Client::writing_receipts(std::string_view token, projects::ProjectId const& project,
                                                           writing_record::Measurement const& measurement,
                                                           std::optional<std::string_view> cursor,
                                                           std::optional<std::string_view> page,
                                                           std::optional<writing_record::ModelFilter> const& model) const
{
    Request request = addressed(*this, Method::Get, {"provenance", "projects", project, "events"});
    // Window and snapshot come from the same validated measurement, so every page of receipts
    // fetched with it asks about the same span and instant. `to` stays exclusive, as in the
    // record.
    request.query("from", writing_record::day_text(measurement.from))
        .query("to", writing_record::day_text(measurement.to))
        .query("as_of", measurement.snapshot_at)
        .query("limit", "50");
    if (cursor) {
        request.query("cursor", *cursor);
    }
    if (page) {
        request.query("page_id", *page);
    }
    // Three cases: no filter leaves `model_key` out, `Model` sends its key, and `NotRecorded`
    // sends the parameter with no text in it. Leaving the parameter out for `NotRecorded` would
    // make it the same request as no filter.
    if (model) {
        auto const* chosen = std::get_if<writing_record::model_filter::Model>(&*model);
        request.query("model_key", chosen ? std::string_view(chosen->key) : std::string_view());
    }
    return send_read_by<writing_record::Receipts>(*this, std::move(request), token, &writing_record::read_receipts);
}

ApiCall<provenance::Recorded> Client::record_provenance(std::string_view token, provenance::ProvenanceEvent const& event) const
{
    Request request = addressed(*this, Method::Post, {"provenance", "events"});
    with_body(request, json::write_json(event));
    return send_record<provenance::Recorded>(*this, std::move(request), token);
}

}  // namespace api
