// The stand-in's companion memory notes.

#include "testing/service/memories_area.h"

#include <algorithm>

#include "testing/service/companion_area.h"
#include "testing/service/json_replies.h"

namespace standin {

namespace memory = api::vael::memory;

namespace {

// The revision the client sent as last read, when the body carries one.
std::optional<std::uint64_t> revision_of(Json const& body)
{
    auto found = body.find("revision");
    if (found == body.end() || !found->is_number_unsigned()) {
        return std::nullopt;
    }
    return found->get<std::uint64_t>();
}

Reply stale() { return Reply::refusal(409, "memory_changed", "This note changed since it was read."); }

}  // namespace

util::DateTime MemoriesArea::next_time()
{
    util::DateTime time = CompanionArea::when();
    time.seconds += std::chrono::seconds(++changes_);
    return time;
}

memory::Memory& MemoriesArea::add(std::string id, std::string content, std::optional<std::string> project)
{
    return notes.emplace_back(memory::Memory{std::move(id), std::move(content), std::move(project), 1, next_time()});
}

void MemoriesArea::install(Service& service)
{
    service.route("GET", api_path("vael/memories"), signed_in(service, [this](Exchange const&) {
        std::string listed = R"({"memories":[)";
        bool first = true;
        auto const add = [&](std::string const& note) {
            listed += first ? "" : ",";
            listed += note;
            first = false;
        };
        for (auto const& note : notes) {
            add(api::json::write_json(note).value());
        }
        for (auto const& note : unreadable) {
            add(note);
        }
        return Reply::json(200, listed + "]}");
    }));

    service.route("PUT", api_path("vael/memories/{}"), signed_in(service, [this](Exchange const& exchange) {
        auto const body = json_body(exchange);
        auto const content = body ? text_member(*body, "content") : std::nullopt;
        auto const revision = body ? revision_of(*body) : std::nullopt;
        auto const project = body ? text_member(*body, "project_id") : std::nullopt;
        if (!content || !revision || !project) {
            return bad_request("content and project_id must be strings, revision a whole number.");
        }
        auto found = std::ranges::find(notes, exchange.params[0], &memory::Memory::id);
        if (found == notes.end()) {
            return not_found("There is no such note.");
        }
        if (found->revision != *revision) {
            return stale();
        }
        found->content = *content;
        found->project_id = project->empty() ? std::nullopt : std::optional(*project);
        found->revision += 1;
        found->updated_at = next_time();
        return Reply::json(200, api::json::write_json(*found).value());
    }));

    service.route("DELETE", api_path("vael/memories/{}"), signed_in(service, [this](Exchange const& exchange) {
        auto const body = json_body(exchange);
        auto const revision = body ? revision_of(*body) : std::nullopt;
        if (!revision) {
            return bad_request("revision must be a whole number.");
        }
        auto found = std::ranges::find(notes, exchange.params[0], &memory::Memory::id);
        if (found == notes.end()) {
            return not_found("There is no such note.");
        }
        if (found->revision != *revision) {
            return stale();
        }
        notes.erase(found);
        ++changes_;
        return Reply::empty(204);
    }));
}

}  // namespace standin
