// The stand-in's document imports and exports.

#include "testing/service/document_transfers_area.h"

#include <algorithm>
#include <array>
#include <expected>
#include <span>

#include <fmt/format.h>
#include <openssl/evp.h>

#include "testing/service/conversions/manuscript.h"

namespace standin {

namespace {

// Serves a writer's document uploads and exports as operations that a client starts, polls and
// cancels. An upload is checked, converted once as a trial and stored as a "ready" import;
// starting it queues the commit, and later reads carry it on until its pages are in the library.
// An export is queued by its request and moves when it is read or listed, until its file can be
// downloaded. Nothing runs in the background: work is done inside the request that looks at it.
// All state sits in the shared library's import and export lists, where a repeated idempotency key
// finds its earlier operation.
constexpr std::uint64_t poll_after_ms = 400;

// Gives 64 lower-case hex digits, two for each of the 32 digest bytes. The upload handler compares
// them to the client's header as plain text, so the case of the letters matters.
std::string sha256_hex(std::string_view bytes)
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr);
    std::string hex;
    // Only the first `length` bytes are written by the digest call; the array is sized for the
    // largest digest OpenSSL has, so its tail must not be printed.
    for (unsigned int i = 0; i < length; ++i) {
        hex += fmt::format("{:02x}", digest[i]);
    }
    return hex;
}

// Owns copies of both strings, because the parser works on views into the request body, while the
// bytes are later moved into a transfer that outlives the request.
struct Upload {
    std::string filename;
    std::string bytes;
};

// The one part named "file" of a multipart/form-data body, or none.
std::optional<Upload> file_part(std::string_view content_type, std::string_view body)
{
    // The header must match this text exactly, and all that follows it is taken as the boundary.
    constexpr std::string_view prefix = "multipart/form-data; boundary=";
    if (!content_type.starts_with(prefix)) {
        return std::nullopt;
    }
    std::string const delimiter = "--" + std::string(content_type.substr(prefix.size()));
    // The body must open with the delimiter line and close with the final delimiter and its line
    // break, which leaves room for nothing before or after the form.
    if (!body.starts_with(delimiter + "\r\n") || !body.ends_with("\r\n" + delimiter + "--\r\n")) {
        return std::nullopt;
    }
    // Cuts the framing off both ends: the opening delimiter and its line break (2), then the line
    // break before the closing delimiter (2) and the dashes and line break after it (4). With
    // boundary "b" the delimiter is 3 characters, so 2 * 3 + 8 = 14 characters go and the rest is
    // headers and file.
    std::string_view part = body.substr(delimiter.size() + 2, body.size() - 2 * delimiter.size() - 8);
    // The first blank line ends the part's headers. Later ones belong to the file, so a text file
    // with empty lines comes through whole.
    auto const head_end = part.find("\r\n\r\n");
    if (head_end == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view const head = part.substr(0, head_end);
    // The disposition has to be the part's first header, with name before filename. Headers after
    // it, such as the part's own content type, are ignored.
    constexpr std::string_view disposition = "Content-Disposition: form-data; name=\"file\"; filename=\"";
    if (!head.starts_with(disposition)) {
        return std::nullopt;
    }
    auto const name_end = head.find('"', disposition.size());
    if (name_end == std::string_view::npos) {
        return std::nullopt;
    }
    return Upload{std::string(head.substr(disposition.size(), name_end - disposition.size())),
                  std::string(part.substr(head_end + 4))};
}

// The pages an uploaded file makes, or why it makes none.
[[nodiscard]] std::expected<std::vector<conversions::ImportedPage>, conversions::Refusal> convert(conversions::Format format, std::string const& filename,
                                                                                  std::string const& bytes)
{
    // The span only views `bytes`, so the string has to stay alive and unchanged while the reader
    // works.
    auto manuscript = conversions::read(format, std::span(reinterpret_cast<std::uint8_t const*>(bytes.data()), bytes.size()));
    if (!manuscript) {
        return std::unexpected(std::move(manuscript.error()));
    }
    auto pages = conversions::pages_of(*manuscript, filename.substr(0, filename.rfind('.')));
    // Counted after the split into pages, since the number of pages is only known then; exactly
    // the maximum is still accepted.
    if (pages.size() > conversions::max_import_pages) {
        return std::unexpected(conversions::Refusal{"too_many_import_pages", "The manuscript would create more than 200 pages."});
    }
    return pages;
}

// Cuts at the last dot only: "draft.v2.docx" gives "draft.v2", and a name without a dot is
// returned whole because rfind's npos takes the full length.
std::string stem(std::string_view filename) { return std::string(filename.substr(0, filename.rfind('.'))); }

// Builds the record a client sees, with every result member present as null from the start, so
// that later steps only overwrite values. The clock is read once, which makes the created and
// updated times of a new operation equal.
Json operation(Library& library, std::string_view kind, std::string_view status, std::string_view stage)
{
    std::string const now = library.now();
    return Json{{"id", library.new_id(kind)},
                {"kind", kind},
                {"status", status},
                {"stage", stage},
                {"source_filename", nullptr},
                {"output_filename", nullptr},
                {"import_result", nullptr},
                {"export_result", nullptr},
                {"error", nullptr},
                {"poll_after_ms", poll_after_ms},
                {"created_at", now},
                {"updated_at", now},
                {"expires_at", "2099-01-01T00:00:00Z"}};
}

// Status, stage, time and polling delay change together here, so a handler that changes a status
// should go through this method rather than write the member itself.
void move_to(Library& library, Transfer& transfer, std::string_view status, std::string_view stage)
{
    transfer.operation["status"] = status;
    transfer.operation["stage"] = stage;
    transfer.operation["updated_at"] = library.now();
    // "ready" counts as finished for polling, since an export at that point only waits for its
    // download. This differs from terminal(), which leaves "ready" out so that such an operation
    // can still be cancelled.
    bool const finished = status == "succeeded" || status == "cancelled" || status == "failed" || status == "ready";
    transfer.operation["poll_after_ms"] = finished ? 0 : poll_after_ms;
}

// The import's pages go into its project (a new one when it had none): a page at each top-level
// heading of the converted manuscript, else one page named by the file's stem.
void commit(Library& library, Transfer& transfer, std::vector<conversions::ImportedPage> const& converted)
{
    // Stays local: a project made here is reported in the import result, while the transfer's own
    // project_id remains empty.
    std::string project_id;
    std::string const stem_title = stem(transfer.operation["source_filename"].get<std::string>());
    if (transfer.project_id) {
        project_id = *transfer.project_id;
    } else {
        project_id = library.new_id("project");
        library.projects.insert(library.projects.begin(),
                                Json{{"id", project_id}, {"title", stem_title}, {"word_count", 0}, {"is_archived", false},
                                     {"is_pinned", false}, {"pinned_at", nullptr},
                                     {"folder_id", transfer.folder_id ? Json(*transfer.folder_id) : Json(nullptr)},
                                     {"folder_name", nullptr}, {"updated_at", library.now()},
                                     {"last_opened_page_id", nullptr}, {"description", nullptr}, {"genre", nullptr},
                                     {"cover_url", nullptr}, {"cover_palette_key", nullptr}, {"slug", project_id}});
    }
    // New pages go after the ones the project has. With existing orders 0, 1 and 4 the first
    // imported page gets 5; an empty project starts at 0.
    std::int64_t sort_order = 0;
    for (Json const* page : library.project_pages(project_id)) {
        sort_order = std::max(sort_order, (*page)["sort_order"].get<std::int64_t>() + 1);
    }
    Json pages = Json::array();
    for (auto const& page : converted) {
        // The stored content is text, so it is parsed again to count the words of exactly what is
        // kept.
        std::string const content = page_content(page.blocks);
        std::string const page_id = library.new_id("page");
        library.pages.push_back(Json{{"id", page_id}, {"project_id", project_id}, {"sort_order", sort_order++},
                                     {"title", page.title}, {"word_count", count_words(Json::parse(content)["content"])},
                                     {"updated_at", library.now()}});
        library.contents[page_id] = StoredContent{content, 1};
        // The page is already in the library when the project's pages are counted, so the count is
        // its number starting from one: the first page imported into a project of three gets 4.
        pages.push_back(Json{{"id", page_id}, {"page_number", library.project_pages(project_id).size()}, {"title", page.title}});
    }
    // Must follow the loop, as a new project was inserted with a word count of 0 and an existing
    // one still has its count from before the import.
    library.recount(project_id);
    Json const* project = library.project(project_id);
    // The slug is looked up rather than assumed, because an existing project may have one that
    // differs from its id; the id stands in when there is no project or no slug.
    transfer.operation["import_result"] = Json{{"project_id", project_id},
                                               {"project_slug", project ? (*project).value("slug", project_id) : project_id},
                                               {"pages", std::move(pages)}};
}

// The export's file: its pages in project order, each under its title, in the export's format.
std::string render(Library& library, Transfer const& transfer)
{
    // Dereferences the project id and the format without a test. Both hold for exports, whose
    // handler sets the project and refuses an unknown format before storing the transfer.
    conversions::Manuscript manuscript;
    for (Json* page : library.project_pages(*transfer.project_id)) {
        std::string const id = (*page)["id"].get<std::string>();
        // An empty id list means the whole project. Otherwise the list only filters: pages keep
        // the project's order whatever order the ids came in, and an id that matches no page has
        // no effect.
        if (!transfer.page_ids.empty() && std::ranges::find(transfer.page_ids, id) == transfer.page_ids.end()) {
            continue;
        }
        Json document = Json::object();
        if (StoredContent const* content = library.content(id)) {
            // Parsing with exceptions turned off yields a value that is not an object when the
            // text is malformed, so such a page is still exported, with its title and an empty
            // document.
            Json const payload = Json::parse(content->text, nullptr, false);
            if (payload.is_object() && payload.contains("content")) {
                document = payload["content"];
            }
        }
        conversions::append_page(manuscript, (*page)["title"].get<std::string>(), document);
    }
    return conversions::write(*conversions::format_named(transfer.format), manuscript);
}

// An export's work goes on as the service's would, one step each time it is looked at, by its
// own read or by the listing of the project's exports: queued, then rendering, then its file ready.
void step_on(Library& library, Transfer& transfer)
{
    // The status is copied before any move, so one look makes one step. A new export answers
    // "queued" to its request, "rendering" to the first look and "ready" to the second; other
    // statuses are left alone.
    auto const status = transfer.operation["status"].get<std::string>();
    if (status == "queued") {
        move_to(library, transfer, "rendering", "writing the file");
    } else if (status == "rendering") {
        // Rendered before the result is filled in, since size_bytes is taken from the finished
        // file. The text used is that of the pages at this moment, not at the time of the request.
        transfer.file = render(library, transfer);
        Json const* project = library.project(*transfer.project_id);
        // The name uses the project's current title, so a project called "Salt" exported as docx
        // gives "Salt.docx"; "export" is used when the project is gone.
        std::string const filename = fmt::format("{}.{}", project ? (*project)["title"].get<std::string>() : "export",
                                                 transfer.format);
        transfer.operation["output_filename"] = filename;
        transfer.operation["export_result"] =
            Json{{"filename", filename}, {"size_bytes", transfer.file.size()}, {"expires_at", "2099-01-01T00:00:00Z"}};
        move_to(library, transfer, "ready", "ready");
    }
}

// Decides whether a delete is refused. "ready" is not in the list, so an import not yet started
// and an export not yet downloaded can both be cancelled.
bool terminal(Json const& operation)
{
    auto const status = operation["status"].get<std::string>();
    return status == "succeeded" || status == "cancelled" || status == "failed" || status == "expired";
}

// Returns a pointer into the vector, good only until a transfer is added or removed. Imports and
// exports are searched separately, so an id of one kind is not found among the other.
Transfer* find_in(std::vector<Transfer>& transfers, std::string_view id)
{
    auto found = std::ranges::find_if(transfers, [&](Transfer const& t) { return t.operation["id"] == id; });
    return found == transfers.end() ? nullptr : &*found;
}

}  // namespace

void DocumentTransfersArea::install(Service& service)
{
    // The handlers capture this reference and run long after install has returned. They refer to
    // the library itself, not to the local name, so the library must outlive the routes, as must
    // this area where `this` is captured.
    Library& library = *library_;

    // The upload and page limits come from the same constants the upload handler and convert()
    // enforce, so a change to either shows here too.
    service.route("GET", api_path("document-transfers/capabilities"), signed_in(service, [this](Exchange const&) {
        return ok(Json{{"import_formats", Json::array({"docx", "pdf", "md", "txt"})},
                       {"export_formats", Json::array({"docx", "pdf", "md", "txt"})},
                       {"limits", Json{{"upload_bytes", upload_limit}, {"pages", conversions::max_import_pages}, {"expiry_hours", 24},
                                       {"ready_imports", 5}, {"ready_exports", 5}}},
                       {"maintenance", false}});
    }));

    // Shared by both upload routes; `project` is empty when the import is to make its own project.
    // The checks run in a fixed order and the transfer is stored only after the last, so a refused
    // upload leaves nothing behind and its key can be used again.
    auto upload = [this, &library](Exchange const& exchange, std::optional<std::string> project) {
        auto key = exchange.request.header("Idempotency-Key");
        auto digest = exchange.request.header("X-File-SHA256");
        if (!key || key->empty() || !digest) {
            return bad_request("An upload needs an idempotency key and the file's digest.");
        }
        // A retry gets the first operation in its present state, again with 201, and its body is
        // not read. The key alone decides, even if the retry names another project.
        for (auto const& earlier : library.imports) {
            if (earlier.idempotency_key == *key) {
                return ok(earlier.operation, 201);
            }
        }
        auto part = file_part(exchange.request.header("Content-Type").value_or(""), exchange.request.body);
        if (!part) {
            return bad_request("The body is not a form with one file.");
        }
        // Tested before the digest, so an oversized file is refused without being hashed. A file
        // of exactly the limit passes.
        if (part->bytes.size() > upload_limit) {
            return Reply::refusal(413, "document_too_large", "The selected document exceeds the upload limit.");
        }
        if (sha256_hex(part->bytes) != *digest) {
            return Reply::refusal(422, "document_checksum_mismatch", "The upload could not be verified. Please select the file again.");
        }
        auto format = conversions::format_of(part->filename);
        if (!format) {
            return Reply::refusal(415, "unsupported_document_format", "That document format is not supported.");
        }
        if (project && !library.project(*project)) {
            return Reply::refusal(404, "destination_project_not_found", "The destination project is no longer available.");
        }
        // Converted now, so that a file the service cannot take is refused with its reason at once.
        if (auto converted = convert(*format, part->filename, part->bytes); !converted) {
            return Reply::refusal(422, converted.error().code, converted.error().message);
        }
        Transfer transfer;
        // Starts at "ready" rather than "queued": the file has arrived, and nothing more happens
        // until the client calls start.
        transfer.operation = operation(library, "import", "ready", "uploaded");
        transfer.operation["source_filename"] = part->filename;
        // Overrides the usual delay, because reading an import that waits for its start would not
        // move it on.
        transfer.operation["poll_after_ms"] = 0;
        transfer.idempotency_key = *key;
        transfer.project_id = std::move(project);
        transfer.folder_id = exchange.query_value("folder_id");
        transfer.format = std::string(conversions::name(*format));
        transfer.file = std::move(part->bytes);
        library.imports.push_back(std::move(transfer));
        // Answers from the stored element, as the local transfer has just been moved from.
        return ok(library.imports.back().operation, 201);
    };
    // The closure is copied into each route, since the local `upload` ends with install.
    service.route("POST", api_path("document-imports"), signed_in(service, [upload](Exchange const& exchange) {
        return upload(exchange, std::nullopt);
    }));
    service.route("POST", api_path("projects/{}/document-imports"), signed_in(service, [upload](Exchange const& exchange) {
        return upload(exchange, exchange.params[0]);
    }));

    service.route("POST", api_path("document-imports/{}/start"), signed_in(service, [&library](Exchange const& exchange) {
        Transfer* transfer = find_in(library.imports, exchange.params[0]);
        if (!transfer) {
            return not_found("There is no such import.");
        }
        // Only a waiting import can start, so a second start gets 409 and cannot add the pages
        // twice.
        if (transfer->operation["status"] != "ready") {
            return Reply::refusal(409, "document_transfer_state_conflict", "This operation changed state. Refresh it and try again.");
        }
        move_to(library, *transfer, "commit_queued", "queued");
        return ok(transfer->operation);
    }));

    // Each read moves a started import one step on.
    service.route("GET", api_path("document-imports/{}"), signed_in(service, [this, &library](Exchange const& exchange) {
        Transfer* transfer = find_in(library.imports, exchange.params[0]);
        if (!transfer) {
            return not_found("There is no such import.");
        }
        // Taken as a copy so the chain below tests the status from before this read. After a
        // start, the first read answers "committing" and the second adds the pages and answers
        // "succeeded"; while imports_finish is false, reads keep answering "committing".
        auto const status = transfer->operation["status"].get<std::string>();
        if (status == "commit_queued") {
            move_to(library, *transfer, "committing", "adding pages");
        } else if (status == "committing" && imports_finish) {
            auto const filename = transfer->operation["source_filename"].get<std::string>();
            // The file is converted again because the upload kept only its bytes. The result is
            // used without a test, relying on the same name, format and bytes having converted at
            // upload.
            auto converted = convert(*conversions::format_named(transfer->format), filename, transfer->file);
            commit(library, *transfer, *converted);
            move_to(library, *transfer, "succeeded", "done");
        } else if (status == "cancel_requested") {
            move_to(library, *transfer, "cancelled", "");
        }
        return ok(transfer->operation);
    }));

    // The file as it was uploaded, so that a test sees what reached the service byte for byte.
    service.route("GET", "/standin/document-imports/{}/file", signed_in(service, [&library](Exchange const& exchange) {
        Transfer const* transfer = find_in(library.imports, exchange.params[0]);
        if (!transfer) {
            return not_found("There is no such import.");
        }
        Reply reply{200, transfer->file, {}};
        reply.headers.emplace_back("Content-Type", std::string(conversions::content_type(*conversions::format_named(transfer->format))));
        return reply;
    }));

    service.route("DELETE", api_path("document-imports/{}"), signed_in(service, [&library](Exchange const& exchange) {
        Transfer* transfer = find_in(library.imports, exchange.params[0]);
        if (!transfer) {
            return not_found("There is no such import.");
        }
        if (terminal(transfer->operation)) {
            return Reply::refusal(409, "document_transfer_state_conflict", "This operation changed state. Refresh it and try again.");
        }
        // Pages being added are finished first; anything earlier stops at once.
        bool const committing = transfer->operation["status"] == "committing";
        // "cancel_requested" is not a finished status, so it keeps the polling delay; the client's
        // next read then turns it into "cancelled".
        move_to(library, *transfer, committing ? "cancel_requested" : "cancelled", "");
        return ok(transfer->operation);
    }));

    service.route("GET", api_path("document-imports"), signed_in(service, [&library](Exchange const& exchange) {
        // The leading zero keeps the number parser from throwing on an empty or non-numeric value:
        // "" becomes "0" and "abc" becomes "0abc", both read as 0, which lists nothing. "20"
        // becomes "020", still twenty as the base is ten.
        auto const limit = std::stoul("0" + exchange.query_value("limit").value_or("50"));
        auto const project = exchange.query_value("project_id");
        bool const existing = exchange.query_value("destination") == "existing_project";
        Json listed = Json::array();
        // Uploads are appended, so walking backwards lists the newest first. The limit counts
        // listed operations, not the ones skipped by the filter.
        for (auto it = library.imports.rbegin(); it != library.imports.rend() && listed.size() < limit; ++it) {
            // The project given in the query matters only when existing projects are asked for. It
            // is compared with the destination named at upload, so imports that made their own
            // project do not match.
            if (existing && it->project_id != project) {
                continue;
            }
            listed.push_back(it->operation);
        }
        return ok(Json{{"operations", std::move(listed)}});
    }));

    service.route("POST", api_path("projects/{}/document-exports"), signed_in(service, [&library](Exchange const& exchange) {
        auto key = exchange.request.header("Idempotency-Key");
        if (!key || key->empty()) {
            return bad_request("An export needs an idempotency key.");
        }
        if (!library.project(exchange.params[0])) {
            return not_found("There is no such project.");
        }
        for (auto const& earlier : library.exports) {
            if (earlier.idempotency_key == *key) {
                return ok(earlier.operation, 201);
            }
        }
        auto body = json_body(exchange);
        auto format = body ? text_member(*body, "format") : std::nullopt;
        auto scope = body ? text_member(*body, "scope") : std::nullopt;
        // The order of the tests matters: format and scope are empty when the body could not be
        // read, so the body is not dereferenced then. A missing page_ids is read as null, which is
        // not an array, and is refused.
        if (!format || !scope || !(*body)["page_ids"].is_array() ||
            (*scope != "all" && *scope != "current_page" && *scope != "selected_pages")) {
            return bad_request("An export names a format, a scope and its pages.");
        }
        // Refused here because rendering and downloading later look the format up by name and use
        // the result without a test.
        if (!conversions::format_named(*format)) {
            return Reply::refusal(415, "unsupported_document_format", "That document format is not supported.");
        }
        Transfer transfer;
        transfer.operation = operation(library, "export", "queued", "waiting");
        transfer.idempotency_key = *key;
        transfer.project_id = exchange.params[0];
        transfer.format = *format;
        for (auto const& id : (*body)["page_ids"]) {
            if (!id.is_string()) {
                return bad_request("Page ids are strings.");
            }
            transfer.page_ids.push_back(id.get<std::string>());
        }
        // Stored only once each page id has proved to be a string, so a bad list leaves no
        // half-made export.
        library.exports.push_back(std::move(transfer));
        return ok(library.exports.back().operation, 201);
    }));

    service.route("GET", api_path("projects/{}/document-exports/{}"), signed_in(service, [&library](Exchange const& exchange) {
        Transfer* transfer = find_in(library.exports, exchange.params[1]);
        // The project in the address must be the export's own; otherwise the answer is the same as
        // for an unknown id.
        if (!transfer || transfer->project_id != exchange.params[0]) {
            return not_found("There is no such export.");
        }
        step_on(library, *transfer);
        return ok(transfer->operation);
    }));

    service.route("DELETE", api_path("projects/{}/document-exports/{}"), signed_in(service, [&library](Exchange const& exchange) {
        Transfer* transfer = find_in(library.exports, exchange.params[1]);
        if (!transfer || transfer->project_id != exchange.params[0]) {
            return not_found("There is no such export.");
        }
        if (terminal(transfer->operation)) {
            return Reply::refusal(409, "document_transfer_state_conflict", "This operation changed state. Refresh it and try again.");
        }
        // Cancels at once from "queued", "rendering" or "ready". Later looks leave it so, since
        // step_on moves only the first two, and the download then answers 409.
        move_to(library, *transfer, "cancelled", "");
        return ok(transfer->operation);
    }));

    service.route("GET", api_path("projects/{}/document-exports"), signed_in(service, [&library](Exchange const& exchange) {
        Json listed = Json::array();
        for (auto it = library.exports.rbegin(); it != library.exports.rend(); ++it) {
            if (it->project_id == exchange.params[0]) {
                // Stepped before it is copied into the list, so the answer shows the new state.
                // One listing moves every unfinished export of the project, so two listings bring
                // a queued one to "ready" without it being read by itself.
                step_on(library, *it);
                listed.push_back(it->operation);
            }
        }
        return ok(Json{{"operations", std::move(listed)}});
    }));

    service.route("GET", api_path("projects/{}/document-exports/{}/download"), signed_in(service, [&library](Exchange const& exchange) {
        Transfer* transfer = find_in(library.exports, exchange.params[1]);
        if (!transfer || transfer->project_id != exchange.params[0]) {
            return not_found("There is no such export.");
        }
        // A download does not step the export. The client has to bring it to "ready" by reading or
        // listing it first.
        if (transfer->operation["status"] != "ready") {
            return Reply::refusal(409, "export_not_ready", "The file is not ready yet.");
        }
        Reply reply{200, transfer->file, {}};
        reply.headers.emplace_back("Content-Type", std::string(conversions::content_type(*conversions::format_named(transfer->format))));
        return reply;
    }));
}

}  // namespace standin
