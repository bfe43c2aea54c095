// The WHATWG URL parser's state machine and the serialised URL it builds.

#include "util/url.h"

#include <algorithm>
#include <array>
#include <utility>

#include "util/percent.h"
#include "util/try.h"
#include "util/url_host.h"
#include "util/utf8.h"

namespace util::url {

namespace {

// A URL as the parser builds it, component by component.
struct Record {
    std::string scheme;  // lower-case
    std::string username;
    std::string password;
    std::optional<Host> host;
    std::optional<std::uint16_t> port;
    // An opaque path is one element; otherwise the segments between slashes.
    std::vector<std::string> path;
    bool opaque_path = false;
    std::optional<std::string> query;
    std::optional<std::string> fragment;
};

struct SpecialScheme {
    std::string_view name;
    std::optional<std::uint16_t> port;
};

constexpr std::array<SpecialScheme, 6> special_schemes{{
    {"ftp", 21}, {"file", std::nullopt}, {"http", 80}, {"https", 443}, {"ws", 80}, {"wss", 443},
}};

bool is_special(std::string_view scheme)
{
    return std::ranges::any_of(special_schemes, [&](auto const& s) { return s.name == scheme; });
}

std::optional<std::uint16_t> default_port(std::string_view scheme)
{
    for (auto const& s : special_schemes) {
        if (s.name == scheme) {
            return s.port;
        }
    }
    return std::nullopt;
}

bool alpha(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool digit(int c) { return c >= '0' && c <= '9'; }
char lower(int c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c | 0x20 : c); }

bool in_fragment_set(unsigned char c) { return c == ' ' || c == '"' || c == '<' || c == '>' || c == '`'; }
bool in_query_set(unsigned char c) { return c == ' ' || c == '"' || c == '#' || c == '<' || c == '>'; }
bool in_special_query_set(unsigned char c) { return in_query_set(c) || c == '\''; }
bool in_path_set(unsigned char c) { return in_query_set(c) || c == '?' || c == '`' || c == '{' || c == '}'; }
bool in_userinfo_set(unsigned char c)
{
    return in_path_set(c) || c == '/' || c == ':' || c == ';' || c == '=' || c == '@' || (c >= '[' && c <= '^') ||
           c == '|';
}

bool windows_drive_letter(std::string_view text, bool normalized)
{
    return text.size() == 2 && alpha(text[0]) && (text[1] == ':' || (!normalized && text[1] == '|'));
}

// "C:" at the start of `rest`, followed by nothing or by one of "/\?#".
bool starts_with_drive_letter(std::string_view rest)
{
    if (rest.size() < 2 || !windows_drive_letter(rest.substr(0, 2), false)) {
        return false;
    }
    return rest.size() == 2 || rest[2] == '/' || rest[2] == '\\' || rest[2] == '?' || rest[2] == '#';
}

bool single_dot(std::string_view s)
{
    return s == "." || (s.size() == 3 && s[0] == '%' && s[1] == '2' && (s[2] | 0x20) == 'e');
}

bool double_dot(std::string_view s)
{
    auto const dot = [](std::string_view p) { return p == "." || single_dot(p); };
    if (s == "..") {
        return true;
    }
    if (s.size() == 4) {
        return (dot(s.substr(0, 1)) && dot(s.substr(1))) || (dot(s.substr(0, 3)) && dot(s.substr(3)));
    }
    return s.size() == 6 && single_dot(s.substr(0, 3)) && single_dot(s.substr(3));
}

void shorten_path(Record& url)
{
    if (url.scheme == "file" && url.path.size() == 1 && windows_drive_letter(url.path[0], true)) {
        return;
    }
    if (!url.path.empty()) {
        url.path.pop_back();
    }
}

std::string_view trim_controls(std::string_view text)
{
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20) {
        text.remove_prefix(1);
    }
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) {
        text.remove_suffix(1);
    }
    return text;
}

enum class State {
    scheme_start, scheme, no_scheme, special_relative_or_authority, path_or_authority, relative,
    relative_slash, special_authority_slashes, special_authority_ignore_slashes, authority, host,
    port, file, file_slash, file_host, path_start, path, opaque_path, query, fragment,
};

constexpr int eof = -1;

class Parser {
public:
    Parser(std::string input, Record const* base) : input_(std::move(input)), base_(base) {}

    Result<Record> run()
    {
        for (;; ++pointer_) {
            c_ = pointer_ < static_cast<long>(input_.size()) ? static_cast<unsigned char>(input_[pointer_]) : eof;
            if (auto failure = step(); !failure.empty()) {
                return fail(std::string(failure));
            }
            if (pointer_ >= static_cast<long>(input_.size())) {
                break;
            }
        }
        return std::move(url_);
    }

private:
    std::string_view rest() const
    {
        auto const from = static_cast<std::size_t>(pointer_ + 1);
        return from <= input_.size() ? std::string_view(input_).substr(from) : std::string_view();
    }
    std::string_view remaining_from_here() const
    {
        auto const from = static_cast<std::size_t>(std::max(pointer_, 0L));
        return from <= input_.size() ? std::string_view(input_).substr(from) : std::string_view();
    }
    bool special() const { return is_special(url_.scheme); }
    bool ends_component() const { return c_ == eof || c_ == '/' || c_ == '?' || c_ == '#' || (special() && c_ == '\\'); }
    bool slash() const { return c_ == '/' || (special() && c_ == '\\'); }

    // One step of the state machine, each state a method; a non-empty result is the failure.
    std::string_view step()
    {
        switch (state_) {
        case State::scheme_start:
            scheme_start();
            return {};
        case State::scheme:
            scheme();
            return {};
        case State::no_scheme:
            return no_scheme();
        case State::special_relative_or_authority:
            special_relative_or_authority();
            return {};
        case State::path_or_authority:
            path_or_authority();
            return {};
        case State::relative:
            relative();
            return {};
        case State::relative_slash:
            relative_slash();
            return {};
        case State::special_authority_slashes:
            special_authority_slashes();
            return {};
        case State::special_authority_ignore_slashes:
            special_authority_ignore_slashes();
            return {};
        case State::authority:
            return authority();
        case State::host:
            return host();
        case State::port:
            return port();
        case State::file:
            return file();
        case State::file_slash:
            file_slash();
            return {};
        case State::file_host:
            return file_host();
        case State::path_start:
            path_start();
            return {};
        case State::path:
            path();
            return {};
        case State::opaque_path:
            opaque_path();
            return {};
        case State::query:
            query();
            return {};
        case State::fragment:
            fragment();
            return {};
        }
        return {};
    }

    void scheme_start()
    {
        if (alpha(c_)) {
            buffer_ += lower(c_);
            state_ = State::scheme;
        } else {
            state_ = State::no_scheme;
            --pointer_;
        }
    }

    void scheme()
    {
        if (alpha(c_) || digit(c_) || c_ == '+' || c_ == '-' || c_ == '.') {
            buffer_ += lower(c_);
        } else if (c_ == ':') {
            url_.scheme = std::exchange(buffer_, {});
            if (url_.scheme == "file") {
                state_ = State::file;
            } else if (special() && base_ && base_->scheme == url_.scheme) {
                state_ = State::special_relative_or_authority;
            } else if (special()) {
                state_ = State::special_authority_slashes;
            } else if (rest().starts_with('/')) {
                state_ = State::path_or_authority;
                ++pointer_;
            } else {
                url_.opaque_path = true;
                url_.path = {""};
                state_ = State::opaque_path;
            }
        } else {
            buffer_.clear();
            state_ = State::no_scheme;
            pointer_ = -1;
        }
    }

    std::string_view no_scheme()
    {
        if (!base_ || (base_->opaque_path && c_ != '#')) {
            return "relative URL without a base";
        }
        if (base_->opaque_path) {
            url_.scheme = base_->scheme;
            url_.path = base_->path;
            url_.opaque_path = true;
            url_.query = base_->query;
            url_.fragment = "";
            state_ = State::fragment;
        } else {
            state_ = base_->scheme == "file" ? State::file : State::relative;
            --pointer_;
        }
        return {};
    }

    void special_relative_or_authority()
    {
        if (c_ == '/' && rest().starts_with('/')) {
            state_ = State::special_authority_ignore_slashes;
            ++pointer_;
        } else {
            state_ = State::relative;
            --pointer_;
        }
    }

    void path_or_authority()
    {
        if (c_ == '/') {
            state_ = State::authority;
        } else {
            state_ = State::path;
            --pointer_;
        }
    }

    void relative()
    {
        url_.scheme = base_->scheme;
        if (slash()) {
            state_ = State::relative_slash;
        } else {
            copy_authority_from_base();
            url_.path = base_->path;
            url_.query = base_->query;
            if (!query_or_fragment_starts() && c_ != eof) {
                url_.query.reset();
                shorten_path(url_);
                state_ = State::path;
                --pointer_;
            }
        }
    }

    void relative_slash()
    {
        if (special() && (c_ == '/' || c_ == '\\')) {
            state_ = State::special_authority_ignore_slashes;
        } else if (c_ == '/') {
            state_ = State::authority;
        } else {
            copy_authority_from_base();
            state_ = State::path;
            --pointer_;
        }
    }

    void special_authority_slashes()
    {
        state_ = State::special_authority_ignore_slashes;
        if (c_ == '/' && rest().starts_with('/')) {
            ++pointer_;
        } else {
            --pointer_;
        }
    }

    void special_authority_ignore_slashes()
    {
        if (c_ != '/' && c_ != '\\') {
            state_ = State::authority;
            --pointer_;
        }
    }

    void file_slash()
    {
        if (c_ == '/' || c_ == '\\') {
            state_ = State::file_host;
        } else {
            if (base_ && base_->scheme == "file") {
                url_.host = base_->host;
                if (!starts_with_drive_letter(remaining_from_here()) && !base_->path.empty() &&
                    windows_drive_letter(base_->path[0], true)) {
                    url_.path.push_back(base_->path[0]);
                }
            }
            state_ = State::path;
            --pointer_;
        }
    }

    void path_start()
    {
        if (special()) {
            state_ = State::path;
            if (c_ != '/' && c_ != '\\') {
                --pointer_;
            }
        } else if (!query_or_fragment_starts() && c_ != eof) {
            state_ = State::path;
            if (c_ != '/') {
                --pointer_;
            }
        }
    }

    void opaque_path()
    {
        if (!query_or_fragment_starts() && c_ != eof) {
            percent_encode(url_.path[0], std::string_view(&input_[pointer_], 1), [](unsigned char) { return false; });
        }
    }

    void query()
    {
        if (c_ == '#') {
            url_.fragment = "";
            state_ = State::fragment;
        } else if (c_ != eof) {
            // Nothing but "#" ends a query, and each byte is encoded alone: the run up to it is
            // encoded at once. Lambdas rather than function pointers inline the test.
            auto const run = take_run_to(input_.find('#', static_cast<std::size_t>(pointer_)));
            if (special()) {
                percent_encode(*url_.query, run, [](unsigned char c) { return in_special_query_set(c); });
            } else {
                percent_encode(*url_.query, run, [](unsigned char c) { return in_query_set(c); });
            }
        }
    }

    void fragment()
    {
        if (c_ != eof) {
            percent_encode(*url_.fragment, take_run_to(input_.size()), [](unsigned char c) { return in_fragment_set(c); });
        }
    }

    // "?" starts the query and "#" the fragment; true when the character was one of them.
    bool query_or_fragment_starts()
    {
        if (c_ == '?') {
            url_.query = "";
            state_ = State::query;
            return true;
        }
        if (c_ == '#') {
            url_.fragment = "";
            state_ = State::fragment;
            return true;
        }
        return false;
    }

    void copy_authority_from_base()
    {
        url_.username = base_->username;
        url_.password = base_->password;
        url_.host = base_->host;
        url_.port = base_->port;
    }

    std::string_view authority()
    {
        if (c_ == '@') {
            if (at_sign_seen_) {
                buffer_.insert(0, "%40");
            }
            at_sign_seen_ = true;
            for (char const ch : buffer_) {
                if (ch == ':' && !password_token_seen_) {
                    password_token_seen_ = true;
                    continue;
                }
                percent_encode(password_token_seen_ ? url_.password : url_.username, std::string_view(&ch, 1),
                               in_userinfo_set);
            }
            buffer_.clear();
        } else if (ends_component()) {
            if (at_sign_seen_ && buffer_.empty()) {
                return "empty host";
            }
            pointer_ -= static_cast<long>(buffer_.size()) + 1;
            buffer_.clear();
            state_ = State::host;
        } else {
            buffer_ += static_cast<char>(c_);
        }
        return {};
    }

    std::string_view host()
    {
        if (c_ == ':' && !inside_brackets_) {
            if (buffer_.empty()) {
                return "empty host";
            }
            if (auto failure = take_host(); !failure.empty()) {
                return failure;
            }
            state_ = State::port;
        } else if (ends_component()) {
            --pointer_;
            if (special() && buffer_.empty()) {
                return "empty host";
            }
            if (auto failure = take_host(); !failure.empty()) {
                return failure;
            }
            state_ = State::path_start;
        } else {
            if (c_ == '[') {
                inside_brackets_ = true;
            } else if (c_ == ']') {
                inside_brackets_ = false;
            }
            buffer_ += static_cast<char>(c_);
        }
        return {};
    }

    std::string_view take_host()
    {
        auto parsed = parse_host(buffer_, !special());
        if (!parsed) {
            host_failure_ = parsed.error().chain_text();
            return host_failure_;
        }
        url_.host = std::move(*parsed);
        buffer_.clear();
        return {};
    }

    std::string_view port()
    {
        if (digit(c_)) {
            buffer_ += static_cast<char>(c_);
            return {};
        }
        if (!ends_component()) {
            return "invalid port number";
        }
        if (!buffer_.empty()) {
            unsigned long value = 0;
            for (char const d : buffer_) {
                value = value * 10 + static_cast<unsigned long>(d - '0');
                if (value > 65535) {
                    return "invalid port number";
                }
            }
            auto const port = static_cast<std::uint16_t>(value);
            url_.port = port == default_port(url_.scheme) ? std::nullopt : std::optional(port);
            buffer_.clear();
        }
        state_ = State::path_start;
        --pointer_;
        return {};
    }

    std::string_view file()
    {
        url_.scheme = "file";
        url_.host = Host{};
        if (c_ == '/' || c_ == '\\') {
            state_ = State::file_slash;
        } else if (base_ && base_->scheme == "file") {
            url_.host = base_->host;
            url_.path = base_->path;
            url_.query = base_->query;
            if (!query_or_fragment_starts() && c_ != eof) {
                url_.query.reset();
                if (!starts_with_drive_letter(remaining_from_here())) {
                    shorten_path(url_);
                } else {
                    url_.path.clear();
                }
                state_ = State::path;
                --pointer_;
            }
        } else {
            state_ = State::path;
            --pointer_;
        }
        return {};
    }

    std::string_view file_host()
    {
        if (c_ == eof || c_ == '/' || c_ == '\\' || c_ == '?' || c_ == '#') {
            --pointer_;
            if (windows_drive_letter(buffer_, false)) {
                // The buffer is kept: the path state takes it as the drive letter.
                state_ = State::path;
            } else if (buffer_.empty()) {
                url_.host = Host{};
                state_ = State::path_start;
            } else {
                if (auto failure = take_host(); !failure.empty()) {
                    return failure;
                }
                if (url_.host->text == "localhost") {
                    url_.host = Host{};
                }
                state_ = State::path_start;
            }
        } else {
            buffer_ += static_cast<char>(c_);
        }
        return {};
    }

    void path()
    {
        if (c_ == eof || slash() || c_ == '?' || c_ == '#') {
            if (double_dot(buffer_)) {
                shorten_path(url_);
                if (!slash()) {
                    url_.path.emplace_back();
                }
            } else if (single_dot(buffer_)) {
                if (!slash()) {
                    url_.path.emplace_back();
                }
            } else {
                if (url_.scheme == "file" && url_.path.empty() && windows_drive_letter(buffer_, false)) {
                    buffer_[1] = ':';
                }
                url_.path.push_back(buffer_);
            }
            buffer_.clear();
            query_or_fragment_starts();
        } else {
            bool const special_scheme = special();
            percent_encode(buffer_, take_run_until([special_scheme](char c) {
                               return c == '/' || c == '?' || c == '#' || (special_scheme && c == '\\');
                           }),
                           [](unsigned char c) { return in_path_set(c); });
        }
    }

    // The characters from here up to the first that `ends` (or the end of the input), which the
    // state takes one by one alike; the pointer is left on the last of them. Long paths and queries
    // (a link of 2,000 characters) cost one append instead of a step per character.
    template <typename Ends>
    std::string_view take_run_until(Ends ends)
    {
        std::size_t to = static_cast<std::size_t>(pointer_) + 1;
        while (to < input_.size() && !ends(input_[to])) {
            ++to;
        }
        return take_run_to(to);
    }
    // The characters from here to `to` (npos: the end), as `take_run_until` takes them.
    std::string_view take_run_to(std::size_t to)
    {
        auto const from = static_cast<std::size_t>(pointer_);
        to = std::min(to, input_.size());
        pointer_ = static_cast<long>(to) - 1;
        return std::string_view(input_).substr(from, to - from);
    }

    std::string input_;
    Record const* base_;
    Record url_;
    State state_ = State::scheme_start;
    std::string buffer_;
    std::string host_failure_;
    long pointer_ = 0;
    int c_ = eof;
    bool at_sign_seen_ = false;
    bool inside_brackets_ = false;
    bool password_token_seen_ = false;
};

// The components of a parsed URL again, for resolving another URL against it.
Record record_of(Url const& url)
{
    Record record;
    record.scheme = url.scheme();
    record.username = url.username();
    record.password = url.password();
    if (url.has_host()) {
        record.host = Host{std::string(url.host()), url.host_kind()};
    }
    record.port = url.port();
    record.opaque_path = url.opaque_path();
    std::string_view const path = url.path();
    if (record.opaque_path) {
        record.path.emplace_back(path);
    } else if (!path.empty()) {
        // Every segment follows a "/", and no segment holds one.
        std::size_t start = 1;
        for (;;) {
            auto const slash = path.find('/', start);
            record.path.emplace_back(path.substr(start, slash == std::string_view::npos ? slash : slash - start));
            if (slash == std::string_view::npos) {
                break;
            }
            start = slash + 1;
        }
    }
    if (auto const query = url.query()) {
        record.query = std::string(*query);
    }
    if (auto const fragment = url.fragment()) {
        record.fragment = std::string(*fragment);
    }
    return record;
}

void percent_encode_byte(std::string& out, unsigned char byte) { percent::append_escaped(out, byte); }

}  // namespace

// Writes a record as its normalised text and marks where each component stands in it.
class Serialiser {
public:
    static Url text_of(Record const& record)
    {
        Url url;
        std::string& out = url.text_;
        out = record.scheme + ":";
        url.scheme_end_ = record.scheme.size();
        if (record.host) {
            out += "//";
            url.username_begin_ = out.size();
            out += record.username;
            url.username_end_ = out.size();
            if (!record.password.empty()) {
                out += ':';
            }
            url.password_begin_ = out.size();
            out += record.password;
            url.password_end_ = out.size();
            if (!record.username.empty() || !record.password.empty()) {
                out += '@';
            }
            url.host_begin_ = out.size();
            out += record.host->text;
            url.host_end_ = out.size();
            if (record.port) {
                out += ":" + std::to_string(*record.port);
            }
        } else {
            if (!record.opaque_path && record.path.size() > 1 && record.path[0].empty()) {
                // A path starting "//" would read back as a host.
                out += "/.";
            }
            url.username_begin_ = url.username_end_ = url.password_begin_ = url.password_end_ = out.size();
            url.host_begin_ = url.host_end_ = out.size();
        }
        url.path_begin_ = out.size();
        if (record.opaque_path) {
            out += record.path.empty() ? std::string() : record.path[0];
        } else {
            for (auto const& segment : record.path) {
                out += '/';
                out += segment;
            }
        }
        url.path_end_ = out.size();
        if (record.query) {
            out += "?" + *record.query;
        }
        url.query_end_ = out.size();
        if (record.fragment) {
            out += "#" + *record.fragment;
        }
        url.port_ = record.port;
        url.host_kind_ = record.host ? record.host->kind : HostKind::none;
        url.opaque_path_ = record.opaque_path;
        return url;
    }
};

Result<Url> Url::parse(std::string_view input, Url const* base)
{
    std::string_view const trimmed = trim_controls(input);
    std::string cleaned;
    cleaned.reserve(trimmed.size());
    std::size_t run = 0;
    // Most inputs hold none of them: three fast scans, then one copy.
    bool const clean = trimmed.find('\t') == std::string_view::npos && trimmed.find('\n') == std::string_view::npos &&
                       trimmed.find('\r') == std::string_view::npos;
    for (std::size_t i = clean ? trimmed.size() : 0; i < trimmed.size(); ++i) {
        if (trimmed[i] == '\t' || trimmed[i] == '\n' || trimmed[i] == '\r') {
            cleaned.append(trimmed.substr(run, i - run));
            run = i + 1;
        }
    }
    cleaned.append(trimmed.substr(run));
    std::optional<Record> base_record;
    if (base) {
        base_record = record_of(*base);
    }
    auto record = Parser(std::move(cleaned), base_record ? &*base_record : nullptr).run();
    ORLITH_TRY(record);
    return Serialiser::text_of(*record);
}

bool Url::special() const { return is_special(scheme()); }

std::optional<std::uint16_t> Url::port_or_default() const
{
    if (port_) {
        return port_;
    }
    return default_port(scheme());
}

std::optional<std::string_view> Url::query() const
{
    if (query_end_ == path_end_) {
        return std::nullopt;
    }
    return slice(path_end_ + 1, query_end_);
}

std::optional<std::string_view> Url::fragment() const
{
    if (query_end_ == text_.size()) {
        return std::nullopt;
    }
    return slice(query_end_ + 1, text_.size());
}

Url Url::with_path(std::string_view path) const
{
    Url url = *this;
    url.text_ = text_.substr(0, path_begin_) + std::string(path) + text_.substr(path_end_);
    url.path_end_ = path_begin_ + path.size();
    url.query_end_ = query_end_ - path_end_ + url.path_end_;
    return url;
}

Url Url::with_query(std::optional<std::string_view> query) const
{
    Url url = *this;
    std::string const replacement = query ? "?" + std::string(*query) : std::string();
    url.text_ = text_.substr(0, path_end_) + replacement + text_.substr(query_end_);
    url.query_end_ = path_end_ + replacement.size();
    return url;
}

std::optional<Url> Url::with_scheme(std::string_view scheme) const
{
    if (!special() || !is_special(scheme) || scheme == "file") {
        return std::nullopt;
    }
    auto url = parse(std::string(scheme) + text_.substr(scheme_end_));
    if (!url) {
        return std::nullopt;
    }
    return std::move(*url);
}

void append_path_segment(std::string& out, std::string_view text)
{
    for (char const c : text) {
        auto const byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte > 0x7E || in_path_set(byte) || c == '/' || c == '%' || c == '\\') {
            percent_encode_byte(out, byte);
        } else {
            out += c;
        }
    }
}

void append_form_encoded(std::string& out, std::string_view text)
{
    for (char const c : text) {
        if (alpha(c) || digit(c) || c == '*' || c == '-' || c == '.' || c == '_') {
            out += c;
        } else if (c == ' ') {
            out += '+';
        } else {
            percent_encode_byte(out, static_cast<unsigned char>(c));
        }
    }
}

std::string percent_decode(std::string_view text) { return percent::decoded(text); }

namespace {

// "+" is a space, then percent-decoding, then UTF-8 with malformed bytes replaced.
std::string form_decoded(std::string_view part)
{
    std::string plus(part);
    std::ranges::replace(plus, '+', ' ');
    return utf8::lossy(percent_decode(plus));
}

// Each non-empty piece between "&"s as its name and the text after its first "=" (none without).
template <typename Each>
void for_each_form_piece(std::string_view query, Each each)
{
    std::size_t start = 0;
    while (start <= query.size()) {
        auto end = query.find('&', start);
        if (end == std::string_view::npos) {
            end = query.size();
        }
        std::string_view const sequence = query.substr(start, end - start);
        if (!sequence.empty()) {
            auto const equals = sequence.find('=');
            if (equals == std::string_view::npos) {
                each(sequence, std::optional<std::string_view>());
            } else {
                each(sequence.substr(0, equals), std::optional(sequence.substr(equals + 1)));
            }
        }
        start = end + 1;
    }
}

}  // namespace

std::vector<std::pair<std::string, std::string>> form_pairs(std::string_view query)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    for_each_form_piece(query, [&](std::string_view name, std::optional<std::string_view> value) {
        pairs.emplace_back(form_decoded(name), value ? form_decoded(*value) : std::string());
    });
    return pairs;
}

std::vector<std::string> form_names(std::string_view query)
{
    std::vector<std::string> names;
    for_each_form_piece(query, [&](std::string_view name, std::optional<std::string_view>) { names.push_back(form_decoded(name)); });
    return names;
}

}  // namespace util::url
