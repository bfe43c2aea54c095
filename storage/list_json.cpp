#include "storage/list_json.h"

#include <array>
#include <bitset>
#include <optional>

#include <fmt/format.h>
#include <simdjson.h>

#include "util/json.h"
#include "util/try.h"
#include "util/utf8.h"

namespace storage::list_json {

namespace {

// ---- writing ----

class Writer {
public:
    std::string text;
    std::string error;

    void raw(std::string_view part) { text += part; }

    void key(std::string_view name, bool first = false)
    {
        if (!first) {
            text += ',';
        }
        text += '"';
        text += name;
        text += "\":";
    }

    void string(std::string_view value, std::string_view member)
    {
        if (!util::utf8::is_valid(value)) {
            fail(fmt::format("`{}` is not UTF-8 text", member));
            return;
        }
        util::json::write_string(text, value);
    }

    void optional_string(std::optional<std::string> const& value, std::string_view member)
    {
        if (value) {
            string(*value, member);
        } else {
            text += "null";
        }
    }

    void date_time(DateTime const& value, std::string_view member)
    {
        auto formatted = format_rfc3339(value);
        if (!formatted) {
            fail(fmt::format("`{}`: {}", member, formatted.error()));
            return;
        }
        text += '"';
        text += *formatted;
        text += '"';
    }

    void optional_date_time(std::optional<DateTime> const& value, std::string_view member)
    {
        if (value) {
            date_time(*value, member);
        } else {
            text += "null";
        }
    }

    void number(auto value) { fmt::format_to(std::back_inserter(text), "{}", value); }
    void boolean(bool value) { text += value ? "true" : "false"; }

private:
    void fail(std::string message)
    {
        if (error.empty()) {
            error = std::move(message);
        }
    }
};

void write(Writer& out, Project const& project)
{
    out.raw("{");
    out.key("id", true), out.string(project.id, "id");
    out.key("title"), out.string(project.title, "title");
    out.key("word_count"), out.number(project.word_count);
    out.key("is_archived"), out.boolean(project.is_archived);
    out.key("is_pinned"), out.boolean(project.is_pinned);
    out.key("pinned_at"), out.optional_date_time(project.pinned_at, "pinned_at");
    out.key("folder_id"), out.optional_string(project.folder_id, "folder_id");
    out.key("folder_name"), out.optional_string(project.folder_name, "folder_name");
    out.key("updated_at"), out.date_time(project.updated_at, "updated_at");
    out.key("last_opened_page_id"), out.optional_string(project.last_opened_page_id, "last_opened_page_id");
    out.key("description"), out.optional_string(project.description, "description");
    out.key("genre"), out.optional_string(project.genre, "genre");
    out.key("cover_url"), out.optional_string(project.cover_url, "cover_url");
    out.key("cover_palette_key"), out.optional_string(project.cover_palette_key, "cover_palette_key");
    out.raw("}");
}

void write(Writer& out, Page const& page)
{
    out.raw("{");
    out.key("id", true), out.string(page.id, "id");
    out.key("project_id"), out.string(page.project_id, "project_id");
    out.key("sort_order"), out.number(page.sort_order);
    out.key("title"), out.string(page.title, "title");
    out.key("word_count"), out.number(page.word_count);
    out.key("updated_at"), out.date_time(page.updated_at, "updated_at");
    out.raw("}");
}

template <typename Record>
std::expected<std::string, std::string> write_list(std::span<Record const> records)
{
    Writer out;
    out.text.reserve(records.size() * 160 + 2);
    out.raw("[");
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (i > 0) {
            out.raw(",");
        }
        write(out, records[i]);
        if (!out.error.empty()) {
            return std::unexpected(fmt::format("record {}: {}", i, out.error));
        }
    }
    out.raw("]");
    return std::move(out.text);
}

// ---- reading ----

using simdjson::dom::element;
using simdjson::dom::element_type;

// Each reader fills one member from a non-null value, or says what the value should have been.
template <typename Record>
using MemberReader = char const* (*)(element, Record&);

template <typename Record>
struct Member {
    std::string_view name;
    bool optional;
    MemberReader<Record> read;
};

template <typename Record, std::string Record::*field>
char const* text(element value, Record& record)
{
    if (value.type() != element_type::STRING) {
        return "a string";
    }
    record.*field = std::string(value.get_string().value_unsafe());
    return nullptr;
}

template <typename Record, std::optional<std::string> Record::*field>
char const* optional_text(element value, Record& record)
{
    if (value.type() != element_type::STRING) {
        return "a string or null";
    }
    record.*field = std::string(value.get_string().value_unsafe());
    return nullptr;
}

template <typename Record, std::uint64_t Record::*field>
char const* unsigned_number(element value, Record& record)
{
    if (value.type() == element_type::UINT64) {
        record.*field = value.get_uint64().value_unsafe();
        return nullptr;
    }
    if (value.type() == element_type::INT64 && value.get_int64().value_unsafe() >= 0) {
        record.*field = static_cast<std::uint64_t>(value.get_int64().value_unsafe());
        return nullptr;
    }
    return "an unsigned integer";
}

template <typename Record, std::int64_t Record::*field>
char const* signed_number(element value, Record& record)
{
    if (value.type() != element_type::INT64) {
        return "a signed 64-bit integer";
    }
    record.*field = value.get_int64().value_unsafe();
    return nullptr;
}

template <typename Record, bool Record::*field>
char const* boolean(element value, Record& record)
{
    if (value.type() != element_type::BOOL) {
        return "a boolean";
    }
    record.*field = value.get_bool().value_unsafe();
    return nullptr;
}

std::optional<DateTime> date_time(element value)
{
    if (value.type() != element_type::STRING) {
        return std::nullopt;
    }
    auto parsed = parse_rfc3339(value.get_string().value_unsafe());
    return parsed ? std::optional(*parsed) : std::nullopt;
}

template <typename Record, DateTime Record::*field>
char const* required_date_time(element value, Record& record)
{
    auto parsed = date_time(value);
    if (!parsed) {
        return "an RFC 3339 date-time";
    }
    record.*field = *parsed;
    return nullptr;
}

template <typename Record, std::optional<DateTime> Record::*field>
char const* optional_date_time(element value, Record& record)
{
    auto parsed = date_time(value);
    if (!parsed) {
        return "an RFC 3339 date-time or null";
    }
    record.*field = *parsed;
    return nullptr;
}

constexpr std::array<Member<Project>, 14> project_members{{
    {"id", false, text<Project, &Project::id>},
    {"title", false, text<Project, &Project::title>},
    {"word_count", false, unsigned_number<Project, &Project::word_count>},
    {"is_archived", false, boolean<Project, &Project::is_archived>},
    {"is_pinned", false, boolean<Project, &Project::is_pinned>},
    {"pinned_at", true, optional_date_time<Project, &Project::pinned_at>},
    {"folder_id", true, optional_text<Project, &Project::folder_id>},
    {"folder_name", true, optional_text<Project, &Project::folder_name>},
    {"updated_at", false, required_date_time<Project, &Project::updated_at>},
    {"last_opened_page_id", true, optional_text<Project, &Project::last_opened_page_id>},
    {"description", true, optional_text<Project, &Project::description>},
    {"genre", true, optional_text<Project, &Project::genre>},
    {"cover_url", true, optional_text<Project, &Project::cover_url>},
    {"cover_palette_key", true, optional_text<Project, &Project::cover_palette_key>},
}};

constexpr std::array<Member<Page>, 6> page_members{{
    {"id", false, text<Page, &Page::id>},
    {"project_id", false, text<Page, &Page::project_id>},
    {"sort_order", false, signed_number<Page, &Page::sort_order>},
    {"title", false, text<Page, &Page::title>},
    {"word_count", false, unsigned_number<Page, &Page::word_count>},
    {"updated_at", false, required_date_time<Page, &Page::updated_at>},
}};

template <typename Record, std::size_t N>
std::expected<Record, std::string> read_record(element value, std::array<Member<Record>, N> const& members,
                                               std::size_t index)
{
    if (value.type() != element_type::OBJECT) {
        return std::unexpected(fmt::format("record {} is not an object", index));
    }
    Record record;
    std::bitset<N> seen;
    simdjson::dom::object const object = value.get_object().value_unsafe();
    for (auto field : object) {
        std::size_t m = 0;
        while (m < N && members[m].name != field.key) {
            ++m;
        }
        if (m == N) {
            continue;  // a member this version does not name
        }
        if (seen.test(m)) {
            return std::unexpected(fmt::format("record {}: the member `{}` appears twice", index, field.key));
        }
        seen.set(m);
        if (field.value.is_null() && members[m].optional) {
            continue;
        }
        if (char const* expected = members[m].read(field.value, record)) {
            return std::unexpected(fmt::format("record {}: the member `{}` is not {}", index, field.key, expected));
        }
    }
    for (std::size_t m = 0; m < N; ++m) {
        if (!seen.test(m) && !members[m].optional) {
            return std::unexpected(fmt::format("record {}: the member `{}` is missing", index, members[m].name));
        }
    }
    return record;
}

template <typename Record, std::size_t N>
std::expected<std::vector<Record>, std::string> read_list(std::string_view text,
                                                          std::array<Member<Record>, N> const& members)
{
    // One parser per thread keeps its buffers between reads instead of faulting in fresh ones.
    thread_local simdjson::dom::parser parser;
    element root;
    if (auto error = parser.parse(text.data(), text.size()).get(root); error != simdjson::SUCCESS) {
        return std::unexpected(std::string(simdjson::error_message(error)));
    }
    if (root.type() != element_type::ARRAY) {
        return std::unexpected(std::string("the kept text is not a JSON array"));
    }
    std::vector<Record> records;
    simdjson::dom::array const array = root.get_array().value_unsafe();
    records.reserve(array.size());
    std::size_t index = 0;
    for (element value : array) {
        auto record = read_record(value, members, index++);
        ORLITH_TRY(record);
        records.push_back(std::move(*record));
    }
    return records;
}

}  // namespace

std::expected<std::string, std::string> write_projects(std::span<Project const> projects)
{
    return write_list(projects);
}

std::expected<std::string, std::string> write_pages(std::span<Page const> pages) { return write_list(pages); }

std::expected<std::vector<Project>, std::string> read_projects(std::string_view text)
{
    return read_list(text, project_members);
}

std::expected<std::vector<Page>, std::string> read_pages(std::string_view text)
{
    return read_list(text, page_members);
}

}  // namespace storage::list_json
