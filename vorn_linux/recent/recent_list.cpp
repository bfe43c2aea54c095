// Editing the XBEL recently-used list so that only the added file's entry changes.

#include "vorn_linux/recent/recent_list.h"

#include <algorithm>
#include <cctype>
#include <tuple>
#include <vector>

#include <fmt/format.h>

#include "util/try.h"
#include "vorn/clipboard/uri_list.h"
#include "vorn_linux/recent/recent_time.h"
#include "vorn_linux/recent/xml_elements.h"

namespace vorn_linux {
namespace {

using namespace std::chrono;
using xml::Document;
using xml::Element;

constexpr std::string_view bookmark_ns = "http://www.freedesktop.org/standards/desktop-bookmarks";
constexpr std::string_view mime_ns = "http://www.freedesktop.org/standards/shared-mime-info";
// The owner of the metadata block that holds the MIME type and the applications.
constexpr std::string_view metadata_owner = "http://freedesktop.org";

constexpr std::string_view new_list = R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0"
      xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks"
      xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info"
>
</xbel>
)";

std::string escaped(std::string_view value)
{
    std::string out;
    for (char c : value) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        case '\t': out += "&#9;"; break;
        case '\n': out += "&#10;"; break;
        case '\r': out += "&#13;"; break;
        default: out += c;
        }
    }
    return out;
}

// Readers take the application's exec as a shell word holding a command line, so both the
// executable within it and the whole are quoted as a shell would read them.
std::string shell_quoted(std::string_view text)
{
    std::string out = "'";
    for (char c : text) {
        out += c == '\'' ? std::string_view("'\\''") : std::string_view(&c, 1);
    }
    return out + "'";
}

std::string exec_of(std::filesystem::path const& executable)
{
    auto const& path = executable.native();
    bool const plain = std::all_of(path.begin(), path.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::string_view("/._-+,:@").find(c) != std::string_view::npos;
    });
    return shell_quoted(fmt::format("{} %u", plain ? path : shell_quoted(path)));
}

unsigned long long count_of(Element const& application)
{
    auto const* attribute = application.attribute("count");
    if (!attribute || attribute->value.empty() || attribute->value.size() > 18 ||
        !std::all_of(attribute->value.begin(), attribute->value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return 1;
    }
    return std::stoull(attribute->value);
}

struct Edit {
    std::size_t begin;
    std::size_t end;
    std::string text;
};

// A line of new XML, `depth` levels deeper than the block it starts.
struct Line {
    int depth;
    std::string text;
};
using Lines = std::vector<Line>;

Lines nested(Lines lines)
{
    for (auto& line : lines) {
        ++line.depth;
    }
    return lines;
}

Lines enclosed(std::string open, Lines inside, std::string close)
{
    Lines lines{{0, std::move(open)}};
    for (auto& line : nested(std::move(inside))) {
        lines.push_back(std::move(line));
    }
    lines.push_back({0, std::move(close)});
    return lines;
}

// A prefix bound to a namespace where new elements go: the file's own, or ours with a
// declaration on the new block when the file has none there.
struct Prefix {
    std::string name;
    bool declare = false;
};

class ListEditor {
public:
    ListEditor(Document const& document, RecentUse const& use)
        : document_(document), text_(document.text()), use_(use), stamp_(recent_time_stamp(use.when))
    {
    }

    util::Result<std::string> add(std::size_t limit)
    {
        auto const root = document_.root();
        auto bookmarks = document_.children(root, "", "bookmark");
        std::optional<std::size_t> ours;
        for (auto bookmark : bookmarks) {
            if (names_our_file(document_.element(bookmark))) {
                ours = bookmark;
                break;
            }
        }
        if (ours) {
            update(*ours);
        } else {
            insert(root, bookmark_block(root), {});
        }
        std::size_t const total = bookmarks.size() + (ours ? 0 : 1);
        if (total > limit) {
            drop_oldest(bookmarks, ours, total - limit);
        }
        return applied();
    }

private:
    bool names_our_file(Element const& bookmark) const
    {
        auto const* href = bookmark.attribute("href");
        if (!href) {
            return false;
        }
        auto path = vorn::path_from_file_uri(href->value);
        return path && path->lexically_normal() == use_.path;
    }

    static bool is_xml_name(std::string_view name)
    {
        auto const starts = [](unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; };
        auto const continues = [&](unsigned char c) { return starts(c) || std::isdigit(c) || c == '-' || c == '.'; };
        return !name.empty() && starts(static_cast<unsigned char>(name.front())) &&
               std::ranges::all_of(name.substr(1), [&](char c) { return continues(static_cast<unsigned char>(c)); });
    }

    Prefix prefix_for(std::size_t scope, std::string_view ns, std::string_view ours) const
    {
        for (auto at = scope; at != xml::none; at = document_.element(at).parent) {
            for (auto const& attribute : document_.element(at).attributes) {
                if (attribute.name.starts_with("xmlns:") && attribute.value == ns) {
                    auto prefix = attribute.name.substr(6);
                    // A file's prefix that is no XML name ("-") would make the elements written
                    // with it unreadable; ours is declared afresh instead.
                    if (is_xml_name(prefix) && document_.namespace_uri(scope, prefix) == ns) {
                        return {std::string(prefix), false};
                    }
                }
            }
        }
        return {std::string(ours), true};
    }

    static std::string declarations(std::initializer_list<std::pair<Prefix const*, std::string_view>> prefixes)
    {
        std::string out;
        for (auto const& [prefix, ns] : prefixes) {
            if (prefix->declare) {
                out += fmt::format(" xmlns:{}=\"{}\"", prefix->name, ns);
            }
        }
        return out;
    }

    std::string application_element(std::string_view prefix, std::string_view extra, unsigned long long count) const
    {
        return fmt::format("<{}:application name=\"{}\" exec=\"{}\" modified=\"{}\" count=\"{}\"{}/>", prefix,
                           escaped(use_.app_name), escaped(exec_of(use_.app_executable)), stamp_, count, extra);
    }

    Lines applications_block(Prefix const& bookmark, std::string_view extra) const
    {
        return enclosed(fmt::format("<{}:applications{}>", bookmark.name, extra),
                        {{0, application_element(bookmark.name, "", 1)}},
                        fmt::format("</{}:applications>", bookmark.name));
    }

    Lines metadata_block(std::size_t scope) const
    {
        auto const bookmark = prefix_for(scope, bookmark_ns, "bookmark");
        auto const mime = prefix_for(scope, mime_ns, "mime");
        Lines inside{{0, fmt::format("<{}:mime-type type=\"{}\"/>", mime.name, escaped(use_.mime_type))}};
        for (auto& line : applications_block(bookmark, "")) {
            inside.push_back(std::move(line));
        }
        return enclosed(fmt::format("<metadata owner=\"{}\"{}>", metadata_owner,
                                    declarations({{&bookmark, bookmark_ns}, {&mime, mime_ns}})),
                        std::move(inside), "</metadata>");
    }

    Lines info_block(std::size_t scope) const { return enclosed("<info>", metadata_block(scope), "</info>"); }

    Lines bookmark_block(std::size_t scope) const
    {
        return enclosed(fmt::format("<bookmark href=\"{}\" added=\"{}\" modified=\"{}\" visited=\"{}\">",
                                    escaped(vorn::file_uri(use_.path)), stamp_, stamp_, stamp_),
                        info_block(scope), "</bookmark>");
    }

    // The blanks before the element on its line; none when something else stands there.
    std::string indent_of(Element const& element) const
    {
        auto start = element.begin;
        while (start > 0 && (text_[start - 1] == ' ' || text_[start - 1] == '\t')) {
            --start;
        }
        if (start > 0 && text_[start - 1] != '\n') {
            return {};
        }
        return std::string(text_.substr(start, element.begin - start));
    }

    static std::string rendered(Lines const& lines, std::string const& indent)
    {
        std::string out;
        for (auto const& line : lines) {
            out += indent;
            for (int i = 0; i < line.depth; ++i) {
                out += "  ";
            }
            out += line.text;
            out += '\n';
        }
        return out;
    }

    // The element's start tag up to (not including) its ">" or "/>", with the attributes given
    // set: replaced in place where they are written, added after the others where not.
    std::string start_tag(Element const& element, std::vector<std::pair<std::string_view, std::string>> const& set) const
    {
        auto const close = element.start_tag_end - (element.empty_tag ? 2 : 1);
        std::string tag(text_.substr(element.begin, close - element.begin));
        std::vector<std::tuple<std::size_t, std::size_t, std::string>> replaced;
        std::string added;
        for (auto const& [name, value] : set) {
            if (auto const* attribute = element.attribute(name)) {
                replaced.emplace_back(attribute->value_begin - element.begin, attribute->value_end - element.begin,
                                      escaped(value));
            } else {
                added += fmt::format(" {}=\"{}\"", name, escaped(value));
            }
        }
        std::sort(replaced.begin(), replaced.end(), [](auto const& a, auto const& b) { return std::get<0>(a) > std::get<0>(b); });
        for (auto const& [begin, end, value] : replaced) {
            tag.replace(begin, end - begin, value);
        }
        if (!added.empty()) {
            while (!tag.empty() && (tag.back() == ' ' || tag.back() == '\t' || tag.back() == '\n' || tag.back() == '\r')) {
                tag.pop_back();
            }
            tag += added;
        }
        return tag;
    }

    // Puts the lines at the end of the container's content, on lines of their own where the
    // container's end tag stands on one. An empty-element tag becomes a start and an end tag,
    // with `set` applied to its attributes.
    void insert(std::size_t index, Lines const& lines, std::vector<std::pair<std::string_view, std::string>> const& set)
    {
        auto const& container = document_.element(index);
        auto const indent = indent_of(container);
        auto const block = rendered(lines, indent + "  ");
        if (container.empty_tag) {
            edits_.push_back({container.begin, container.end,
                              fmt::format("{}>\n{}{}</{}>", start_tag(container, set), block, indent, container.name)});
            return;
        }
        auto at = container.content_end;
        while (at > container.start_tag_end && (text_[at - 1] == ' ' || text_[at - 1] == '\t')) {
            --at;
        }
        if (at > container.start_tag_end && text_[at - 1] == '\n') {
            edits_.push_back({at, at, block});
        } else {
            edits_.push_back({container.content_end, container.content_end, "\n" + block + indent});
        }
    }

    // The first child of that name whose attribute, when one is given, has the value.
    std::optional<std::size_t> first_child(std::size_t parent, std::string_view ns, std::string_view local_name,
                                           std::pair<std::string_view, std::string_view> attribute) const
    {
        for (auto child : document_.children(parent, ns, local_name)) {
            auto const* found = document_.element(child).attribute(attribute.first);
            if (attribute.first.empty() || (found && found->value == attribute.second)) {
                return child;
            }
        }
        return std::nullopt;
    }

    // The file's entry: its times, and this application's count, brought up to date; the levels
    // of metadata it lacks are added.
    void update(std::size_t index)
    {
        auto const& bookmark = document_.element(index);
        std::vector<std::pair<std::string_view, std::string>> const times{{"modified", stamp_}, {"visited", stamp_}};
        std::optional<std::size_t> metadata, applications, application;
        auto const info = first_child(index, "", "info", {});
        if (info) {
            metadata = first_child(*info, "", "metadata", {"owner", metadata_owner});
        }
        if (metadata) {
            applications = first_child(*metadata, bookmark_ns, "applications", {});
        }
        if (applications) {
            application = first_child(*applications, bookmark_ns, "application", {"name", use_.app_name});
        }

        if (bookmark.empty_tag) {
            insert(index, info_block(index), times);
            return;
        }
        edits_.push_back({bookmark.begin, bookmark.start_tag_end, start_tag(bookmark, times) + ">"});
        if (application) {
            auto const& element = document_.element(*application);
            auto const count = count_of(element);
            edits_.push_back({element.begin, element.end,
                              application_element(element.prefix(), "", count < 999'999'999'999'999'999ULL ? count + 1 : count)});
        } else if (applications) {
            auto const prefix = prefix_for(*applications, bookmark_ns, "bookmark");
            insert(*applications, {{0, application_element(prefix.name, declarations({{&prefix, bookmark_ns}}), 1)}}, {});
        } else if (metadata) {
            auto const prefix = prefix_for(*metadata, bookmark_ns, "bookmark");
            insert(*metadata, applications_block(prefix, declarations({{&prefix, bookmark_ns}})), {});
        } else if (info) {
            insert(*info, metadata_block(*info), {});
        } else {
            insert(index, info_block(index), {});
        }
    }

    // The whole lines an entry takes, where it stands on lines of its own.
    std::pair<std::size_t, std::size_t> lines_of(Element const& element) const
    {
        auto begin = element.begin;
        while (begin > 0 && (text_[begin - 1] == ' ' || text_[begin - 1] == '\t')) {
            --begin;
        }
        auto end = element.end;
        while (end < text_.size() && (text_[end] == ' ' || text_[end] == '\t' || text_[end] == '\r')) {
            ++end;
        }
        if ((begin == 0 || text_[begin - 1] == '\n') && end < text_.size() && text_[end] == '\n') {
            return {begin, end + 1};
        }
        return {element.begin, element.end};
    }

    void drop_oldest(std::vector<std::size_t> const& bookmarks, std::optional<std::size_t> ours, std::size_t count)
    {
        std::vector<std::pair<RecentTime, std::size_t>> others;
        for (auto bookmark : bookmarks) {
            if (bookmark != ours) {
                others.emplace_back(last_use(document_.element(bookmark)), bookmark);
            }
        }
        std::stable_sort(others.begin(), others.end(), [](auto const& a, auto const& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < count && i < others.size(); ++i) {
            auto const [begin, end] = lines_of(document_.element(others[i].second));
            edits_.push_back({begin, end, ""});
        }
    }

    util::Result<std::string> applied()
    {
        std::stable_sort(edits_.begin(), edits_.end(),
                         [](Edit const& a, Edit const& b) { return std::tie(a.begin, a.end) < std::tie(b.begin, b.end); });
        std::string out;
        std::size_t at = 0;
        for (auto const& edit : edits_) {
            if (edit.begin < at) {
                return util::fail("the changes to the recent list overlap");
            }
            out.append(text_.substr(at, edit.begin - at));
            out += edit.text;
            at = edit.end;
        }
        out.append(text_.substr(at));
        return out;
    }

    Document const& document_;
    std::string_view text_;
    RecentUse const& use_;
    std::string stamp_;
    std::vector<Edit> edits_;
};

bool is_blank(std::string_view text)
{
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

util::Result<std::string> add_to_recent_list(std::optional<std::string_view> list, RecentUse const& use,
                                             std::size_t limit)
{
    // An empty file holds nobody's entries: it is started afresh rather than refused.
    auto const text = list && !is_blank(*list) ? *list : new_list;
    auto document = xml::Document::read(text);
    if (!document) {
        return std::unexpected(std::move(document.error()).context("the recent list cannot be read"));
    }
    auto const& root = document->element(document->root());
    if (root.name != "xbel") {
        return util::fail(fmt::format("the recent list cannot be read: its root is <{}>, not <xbel>", root.name));
    }
    RecentUse normalised = use;
    normalised.path = use.path.lexically_normal();
    return ListEditor(*document, normalised).add(limit);
}

}  // namespace vorn_linux
