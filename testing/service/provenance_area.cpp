// The stand-in's provenance area.

#include "testing/service/provenance_area.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <set>

#include "api/writing_receipts.h"
#include "api/writing_record.h"
#include "testing/service/model_catalog_area.h"
#include "util/date_time.h"
#include "util/whole_number.h"

namespace standin {

namespace provenance_area {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::sys_seconds;

// Turns the library's writing history into records and receipt listings. Reports of AI text add a
// receipt and raise the page's count of reported words; record_save uses up that count when it
// splits the page's growth into typed and pasted words and stores a save. A report therefore has
// to arrive before the save that holds its words, or they count as the writer's own. The two
// reading routes work from the saves and receipts on each request and keep no totals, so they
// reflect the history as it then stands.
constexpr days window_before_today{365};
// A growth above this with no AI words reported is taken as pasted, not typed.
constexpr std::uint64_t paste_growth = 50;
constexpr std::uint64_t seconds_per_active_minute = 60;
// The refusal text in receipts spells this number out, so the two have to change together.
constexpr unsigned most_receipts_a_page = 100;

// Empty when the text is no RFC 3339 time. Values from a request are tested for that, while the
// library's own times are dereferenced outright and so must be well formed.
std::optional<sys_seconds> instant(std::string_view text)
{
    auto const parsed = util::parse_rfc3339(text);
    return parsed ? std::optional(parsed->seconds) : std::nullopt;
}

// A missing text and an unreadable one both give an empty result, so the caller needs one test for
// the two. The day is returned as a count of days, which can be compared and subtracted directly.
std::optional<sys_days> day(std::optional<std::string> const& text)
{
    auto const parsed = text ? api::writing_record::parse_day(*text) : std::nullopt;
    return parsed ? std::optional(sys_days(*parsed)) : std::nullopt;
}

std::string day_text(sys_days day) { return api::writing_record::day_text(std::chrono::year_month_day(day)); }

// The feature a reported change kind was made by: the texts the application's reporting queue
// sends, anything else as some other AI feature.
std::string_view feature_of(std::string_view change_kind)
{
    // The feature names on the right have to be among the API's Feature names, because record
    // lists its features by walking those and would leave out the row of any other.
    static constexpr std::pair<std::string_view, std::string_view> known[] = {
        {"vevuz-uvorad", "caret_assist"}, {"rewrite", "rewrite"}, {"check_fix", "checks"},
        {"chat_suggestion", "chat_suggestion"}, {"vael", "vael"},
    };
    for (auto const& [kind, feature] : known) {
        if (kind == change_kind) {
            return feature;
        }
    }
    return "other_orlith_ai";
}

using api::writing_record::EntrySummary;

void add(EntrySummary& into, EntrySummary const& more)
{
    into.typed_words += more.typed_words;
    into.pasted_words += more.pasted_words;
    into.active_seconds += more.active_seconds;
    into.ai_entered_words += more.ai_entered_words;
    into.accepted_ai_operations += more.accepted_ai_operations;
}

// The five counters as the record's summary and each of its days carry them.
void write(EntrySummary const& counters, Json& into)
{
    into["typed_words"] = counters.typed_words;
    into["pasted_words"] = counters.pasted_words;
    into["active_seconds"] = counters.active_seconds;
    into["ai_entered_words"] = counters.ai_entered_words;
    into["accepted_ai_operations"] = counters.accepted_ai_operations;
}

// The tally of one feature, of one model or of the operations without a model. It has to start at
// zero, as record creates tallies by looking them up in a map.
struct Activity {
    std::uint64_t words = 0;
    std::uint64_t operations = 0;
};

// What a record or a listing covers: a project, or one page of it.
struct Scope {
    std::string project_id;
    std::optional<std::string> page_id;

    // Without a page id the whole project is covered, including entries that name no page. With
    // one, an entry without a page does not match, since an empty optional never equals a filled
    // one.
    bool covers(std::string const& project, std::optional<std::string> const& page) const
    {
        return project == project_id && (!page_id || page == page_id);
    }
};

// The page's place in its project, counted from 1: the third page is found at offset 2 and gets 3.
// The search compares addresses, so page must be the library's own object; a copy would not be
// found and would get a number past the last page.
std::uint32_t page_number(Library& library, Json const& page)
{
    auto const pages = library.project_pages(page["project_id"].get<std::string>());
    auto const found = std::ranges::find(pages, &page);
    return std::uint32_t(found - pages.begin()) + 1;
}

// The page of the project with that id, or none.
Json* project_page(Library& library, std::string const& project_id, std::string const& page_id)
{
    Json* page = library.page(page_id);
    return page && (*page)["project_id"] == project_id ? page : nullptr;
}

// Builds the writing record of a project, or of one of its pages when page is not null. Saves and
// receipts are first gathered per day, then the days are summed and the features and models
// listed, all against one snapshot time so that the parts agree with each other.
Json record(Library& library, Json const& project, Json const* page)
{
    // The text goes into the answer as it is, so a client that sends it back as as_of gets the
    // receipts cut off at the same instant as this record.
    std::string const snapshot_at = library.now();
    sys_seconds const snapshot = *instant(snapshot_at);
    sys_days const today = std::chrono::floor<days>(snapshot);
    // The window includes its first day and excludes its last. If today is day 1000, from is 635
    // and to is 1001, so day 635 counts, day 634 does not, and today counts in full.
    sys_days const from = today - window_before_today;
    sys_days const to = today + days(1);
    Scope const scope{project["id"].get<std::string>(),
                      page ? std::optional((*page)["id"].get<std::string>()) : std::nullopt};
    auto const in_window = [&](sys_days day) { return from <= day && day < to; };

    std::map<sys_days, EntrySummary> daily;
    std::map<sys_days, std::set<std::int64_t>> minutes_with_saves;
    std::optional<sys_days> earliest;
    // Called before the window test, so the earliest day can lie before the window: with a window
    // from day 635, a save on day 500 makes 500 the earliest day but adds no daily row.
    auto const seen = [&](sys_days day) { earliest = earliest ? std::min(*earliest, day) : day; };
    for (PageSave const& save : library.writing.saves) {
        if (!scope.covers(save.project_id, save.page_id) || save.at > snapshot) {
            continue;
        }
        sys_days const day = std::chrono::floor<days>(save.at);
        seen(day);
        if (in_window(day)) {
            daily[day].typed_words += save.typed_words;
            daily[day].pasted_words += save.pasted_words;
            // Minutes are kept as a set of whole minutes since the epoch, so several saves in one
            // minute count once. Saves at 10:00:05, 10:00:40 and 10:03:10 leave two entries, which
            // become 120 active seconds below.
            minutes_with_saves[day].insert(std::chrono::floor<std::chrono::minutes>(save.at).time_since_epoch().count());
        }
    }
    // Runs after the walk over the saves, because a day's minutes are known only once all its
    // saves have been seen.
    for (auto const& [day, minutes] : minutes_with_saves) {
        daily[day].active_seconds += seconds_per_active_minute * minutes.size();
    }

    std::map<std::string, Activity> by_feature;
    std::map<std::string, Activity> by_model;
    Activity unrecorded;
    for (OperationReceipt const& receipt : library.writing.receipts) {
        if (!scope.covers(receipt.project_id, receipt.page_id) || receipt.at > snapshot) {
            continue;
        }
        sys_days const day = std::chrono::floor<days>(receipt.at);
        seen(day);
        if (!in_window(day)) {
            continue;
        }
        // The proposed words count in full; the words they replaced are not subtracted.
        daily[day].ai_entered_words += receipt.proposed_word_count;
        daily[day].accepted_ai_operations += 1;
        // Each receipt goes into two tallies: its feature's, and either its model's or the one for
        // operations without a model. The model rows therefore add up to the same operations as
        // the feature tallies.
        for (Activity* activity : {&by_feature[receipt.feature], receipt.model_key ? &by_model[*receipt.model_key] : &unrecorded}) {
            activity->words += receipt.proposed_word_count;
            activity->operations += 1;
        }
    }

    EntrySummary summary;
    Json days_listed = Json::array();
    // The map is ordered by day, so the rows come oldest first, and days without a save or receipt
    // have none. The summary is summed from these same rows and so cannot differ from them.
    for (auto const& [day, counters] : daily) {
        add(summary, counters);
        Json listed{{"day", day_text(day)}};
        write(counters, listed);
        days_listed.push_back(std::move(listed));
    }
    Json features = Json::array();
    // Walks the API's names rather than the tallies, so the rows keep the API's order whichever
    // feature was used first; a feature without operations gets no row.
    for (std::string_view const feature : api::json::Names<api::writing_record::Feature>::list) {
        if (auto found = by_feature.find(std::string(feature)); found != by_feature.end()) {
            features.push_back(Json{{"feature", feature}, {"words", found->second.words}, {"operations", found->second.operations}});
        }
    }
    // The models that entered most first; the operations without a model after them, as one row.
    std::vector<std::pair<std::string, Activity>> models(by_model.begin(), by_model.end());
    // The pairs start in key order and the sort is stable, so models with equal words stay ordered
    // by key: a with 30, b with 80 and c with 30 become b, a, c.
    std::ranges::stable_sort(models, std::ranges::greater{}, [](auto const& model) { return model.second.words; });
    Json models_listed = Json::array();
    // Together with the unrecorded operations this equals the summary's accepted_ai_operations,
    // since both count the receipts of the window once.
    std::uint64_t recorded_operations = 0;
    for (auto const& [key, activity] : models) {
        recorded_operations += activity.operations;
        models_listed.push_back(Json{{"model_key", key}, {"display_name", model_display_name(key)}, {"words", activity.words},
                                     {"operations", activity.operations}});
    }
    if (unrecorded.operations > 0) {
        models_listed.push_back(Json{{"model_key", nullptr}, {"display_name", "Model not recorded"}, {"words", unrecorded.words},
                                     {"operations", unrecorded.operations}});
    }

    Json page_record = nullptr;
    if (page) {
        page_record = Json{{"id", (*page)["id"]}, {"page_number", page_number(library, *page)}, {"title", (*page)["title"]}};
    }
    Json summary_record = Json::object();
    write(summary, summary_record);
    // The project part keeps the whole project's word count even in a page's record; the page's
    // own count is in the scope part. Inner braces become JSON objects because their elements are
    // pairs that begin with a string, so an element of another shape would turn its object into an
    // array.
    return Json{
        {"project", {{"id", project["id"]}, {"title", project["title"]}, {"current_saved_word_count", project["word_count"]}}},
        {"scope",
         {{"kind", page ? "page" : "project"},
          {"current_saved_word_count", page ? (*page)["word_count"] : project["word_count"]},
          {"page", std::move(page_record)}}},
        {"measurement",
         {{"basis", "entry_flow"},
          {"timezone", "UTC"},
          {"coverage_gap_status", "not_tracked"},
          {"from", day_text(from)},
          {"to", day_text(to)},
          {"snapshot_at", snapshot_at},
          {"earliest_available_day", earliest ? Json(day_text(*earliest)) : Json(nullptr)}}},
        {"summary", std::move(summary_record)},
        {"daily", std::move(days_listed)},
        {"ai_by_feature", std::move(features)},
        {"ai_by_model", std::move(models_listed)},
        {"model_coverage", {{"recorded_operations", recorded_operations}, {"unrecorded_operations", unrecorded.operations}}},
    };
}

// A receipt outlives its page: when the page is gone, its id is still given, but number and title
// stay null and exists stays false. A receipt that never had a page has a null id as well.
Json receipt_record(Library& library, OperationReceipt const& receipt)
{
    Json page{{"id", nullptr}, {"page_number", nullptr}, {"title", nullptr}, {"exists", false}};
    if (receipt.page_id) {
        page["id"] = *receipt.page_id;
        if (Json const* found = project_page(library, receipt.project_id, *receipt.page_id)) {
            // The number is the page's place now, which may differ from its place when the text
            // was taken in.
            page["page_number"] = page_number(library, *found);
            page["title"] = (*found)["title"];
            page["exists"] = true;
        }
    }
    return Json{{"id", receipt.id},
                {"resolved_at", receipt.resolved_at},
                {"feature", receipt.feature},
                {"operation", receipt.operation},
                {"change_kind", receipt.change_kind},
                {"proposed_word_count", receipt.proposed_word_count},
                {"replaced_word_count", receipt.replaced_word_count},
                {"model_key", receipt.model_key ? Json(*receipt.model_key) : Json(nullptr)},
                {"model_display_name", receipt.model_key ? Json(model_display_name(*receipt.model_key)) : Json(nullptr)},
                {"evidence_class", receipt.evidence_class},
                {"page", std::move(page)}};
}

// One page of the project's receipts, newest first: those of the window's days resolved by the
// snapshot, so that paging a listing is not shifted by receipts that arrive meanwhile. The cursor
// is the id of the last receipt of the page before.
Reply receipts(Library& library, Exchange const& exchange)
{
    if (!library.project(exchange.params[0])) {
        return Reply::refusal(404, "project_not_found", "There is no such project.");
    }
    auto const from = day(exchange.query_value("from"));
    auto const to = day(exchange.query_value("to"));
    auto const as_of_text = exchange.query_value("as_of");
    auto const as_of = as_of_text ? instant(*as_of_text) : std::nullopt;
    auto const limit_text = exchange.query_value("limit");
    auto const limit = limit_text ? util::whole_number<unsigned>(*limit_text) : std::nullopt;
    // None of the four values has a default, so leaving one out is refused like a bad one.
    if (!from || !to || !as_of || !limit || *limit == 0 || *limit > most_receipts_a_page) {
        return bad_request("A listing of receipts needs its window's days, its snapshot and a limit from 1 to 100.");
    }
    // The page id is not looked up: one the project does not have gives an empty listing, not a
    // refusal.
    Scope const scope{exchange.params[0], exchange.query_value("page_id")};
    // An empty key asks for the operations whose model was not recorded.
    auto const model = exchange.query_value("model_key");

    std::vector<OperationReceipt const*> listed;
    for (OperationReceipt const& receipt : library.writing.receipts) {
        sys_days const day = std::chrono::floor<days>(receipt.at);
        // Three cases: without the parameter every receipt matches, an empty one matches receipts
        // without a model, and a key matches receipts with exactly that model.
        bool const model_matches = !model || (model->empty() ? !receipt.model_key : receipt.model_key == *model);
        if (scope.covers(receipt.project_id, receipt.page_id) && *from <= day && day < *to && receipt.at <= *as_of && model_matches) {
            listed.push_back(&receipt);
        }
    }
    // Receipts are stored in the order they were added, and several can share a second. Reversing
    // first lets the stable sort leave the later one in front: A at 5, B at 7 and C at 7 become C,
    // B, A, where sorting alone would give B, C, A. Paging needs this order to be the same on each
    // request.
    std::ranges::reverse(listed);
    std::ranges::stable_sort(listed, std::ranges::greater{}, &OperationReceipt::at);

    auto start = listed.begin();
    // The cursor is searched for in the filtered list, so the client must repeat the filters of
    // the page before; otherwise its receipt may be absent and the request is refused.
    if (auto const cursor = exchange.query_value("cursor")) {
        start = std::ranges::find_if(listed, [&](OperationReceipt const* receipt) { return receipt->id == *cursor; });
        if (start == listed.end()) {
            return Reply::refusal(400, "invalid_cursor", "The cursor names no receipt of this listing.");
        }
        // Steps past the cursor's receipt, which the page before already held.
        ++start;
    }
    // Cut to what is left, so end never passes the list. With five receipts, a limit of 2 and the
    // second as cursor, start is at offset 2 and end at 4, and the fourth's id is the next cursor;
    // the page after that holds the fifth and ends with null.
    auto const end = start + std::min<std::ptrdiff_t>(*limit, listed.end() - start);
    Json events = Json::array();
    for (auto each = start; each != end; ++each) {
        events.push_back(receipt_record(library, **each));
    }
    // When receipts remain, the limit of at least 1 has moved end past start, so end - 1 is a
    // receipt of this page. An empty page has end at the list's end and gives null without reading
    // it.
    return ok(Json{{"events", std::move(events)}, {"next_cursor", end == listed.end() ? Json(nullptr) : Json((*(end - 1))->id)}});
}

// Parsed JSON holds whole numbers from 0 up as unsigned, while values set from code may be signed,
// hence the second test. 3 passes; -1, 3.0 and null do not.
bool is_count(Json const& value) { return value.is_number_unsigned() || (value.is_number_integer() && value >= 0); }

// A report of AI text taken into a page becomes the receipt of a client-observed operation; a
// report whose id was recorded before is not recorded again.
Reply report(Library& library, Exchange const& exchange)
{
    auto const body = json_body(exchange);
    auto const project_id = body ? text_member(*body, "project_id") : std::nullopt;
    auto const page_id = body ? text_member(*body, "page_id") : std::nullopt;
    auto const proposal_id = body ? text_member(*body, "proposal_id") : std::nullopt;
    auto const kind = body ? text_member(*body, "proposal_kind") : std::nullopt;
    auto const change_kind = body ? text_member(*body, "change_kind") : std::nullopt;
    // The model may be left out, null or a string, and an empty string is recorded as no model; a
    // value of another type makes the whole report bad.
    bool const model_readable = body && (!body->contains("model_key") || (*body)["model_key"].is_null() || (*body)["model_key"].is_string());
    // The order matters: project_id is filled only if the body was read, so the body is not
    // touched further along unless it exists. A missing count is looked up as null, which is_count
    // turns down.
    if (!project_id || !page_id || !proposal_id || proposal_id->empty() || !change_kind || !model_readable ||
        !(kind == "edit_preview" || kind == "editor_insert") || !is_count(body->value("proposed_word_count", Json())) ||
        !is_count(body->value("replaced_word_count", Json()))) {
        return bad_request("A provenance event needs its project, page, proposal id and kind, change kind and word counts.");
    }
    if (!library.project(*project_id)) {
        return Reply::refusal(404, "project_not_found", "There is no such project.");
    }
    if (!project_page(library, *project_id, *page_id)) {
        return not_found("There is no such page.");
    }
    // Leaves before the reported words are added up, so a client may repeat a report without its
    // words being taken off the next save twice. It also keeps receipt ids unique, which the
    // listing's cursor relies on.
    if (std::ranges::any_of(library.writing.receipts, [&](OperationReceipt const& each) { return each.id == *proposal_id; })) {
        return ok(Json{{"recorded", false}});
    }
    auto const model_key = text_member(*body, "model_key");
    std::string resolved_at = library.now();
    // The values follow the order of the struct's fields. resolved_at is copied, not moved,
    // because the next value parses it again, so that text and instant name the same moment.
    OperationReceipt receipt{*proposal_id,
                             *project_id,
                             *page_id,
                             resolved_at,
                             *instant(resolved_at),
                             std::string(feature_of(*change_kind)),
                             *kind,
                             *change_kind,
                             (*body)["proposed_word_count"].get<std::uint64_t>(),
                             (*body)["replaced_word_count"].get<std::uint64_t>(),
                             model_key && !model_key->empty() ? model_key : std::nullopt,
                             "client_observed"};
    // Reports between two saves of a page add up: 12 words and then 30 leave 42 for the next
    // record_save, which takes them off the growth.
    library.writing.reported_since_save[*page_id] += receipt.proposed_word_count;
    library.writing.receipts.push_back(std::move(receipt));
    return ok(Json{{"recorded", true}});
}

}  // namespace provenance_area

void record_save(Library& library, Json const& page, std::uint64_t before, std::uint64_t after, std::string_view at)
{
    std::string const page_id = page["id"].get<std::string>();
    std::uint64_t reported = 0;
    // The count is removed even if the page did not grow, so reported words affect the next save
    // and none after it.
    if (auto found = library.writing.reported_since_save.find(page_id); found != library.writing.reported_since_save.end()) {
        reported = found->second;
        library.writing.reported_since_save.erase(found);
    }
    // The counts are unsigned, so a page that shrank is given 0 here; a plain subtraction would
    // wrap to a huge growth.
    std::uint64_t const growth = after > before ? after - before : 0;
    PageSave save{page["project_id"].get<std::string>(), page_id, *provenance_area::instant(at), 0, 0};
    // From 100 to 180 words the growth is 80: with nothing reported, 80 are pasted; with 30
    // reported, 50 are typed; with 90 reported, none are, as min stops the subtraction at 0. A
    // growth of exactly 50 with nothing reported is still typed.
    if (reported == 0 && growth > provenance_area::paste_growth) {
        save.pasted_words = growth;
    } else {
        save.typed_words = growth - std::min(growth, reported);
    }
    // Stored even when both counts are 0, since the save still marks its minute as active.
    library.writing.saves.push_back(std::move(save));
}

// The library must be set before this runs, because it is dereferenced here and the handlers keep
// the reference.
void ProvenanceArea::install(Service& service)
{
    Library& library = *library_;

    service.route("GET", api_path("provenance/projects/{}"), signed_in(service, [&library](Exchange const& exchange) {
        Json const* project = library.project(exchange.params[0]);
        if (!project) {
            return Reply::refusal(404, "project_not_found", "There is no such project.");
        }
        // A page the project does not hold gets the project's record, which the client takes as it comes.
        auto const page_id = exchange.query_value("page_id");
        Json const* page = page_id ? provenance_area::project_page(library, exchange.params[0], *page_id) : nullptr;
        return ok(provenance_area::record(library, *project, page));
    }));

    service.route("GET", api_path("provenance/projects/{}/events"), signed_in(service, [&library](Exchange const& exchange) {
        return provenance_area::receipts(library, exchange);
    }));

    service.route("POST", api_path("provenance/events"), signed_in(service, [&library](Exchange const& exchange) {
        return provenance_area::report(library, exchange);
    }));
}

}  // namespace standin
