#include "orlith/url/url.h"

#include <algorithm>
#include <array>
#include <utility>

#include "orlith/url/host.h"
#include "util/utf8.h"

namespace orlith::url {

namespace {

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

void shorten_path(Url& url)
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
    Parser(std::string input, Url const* base) : input_(std::move(input)), base_(base) {}

    util::Result<Url> run()
    {
        for (;; ++pointer_) {
            c_ = pointer_ < static_cast<long>(input_.size()) ? static_cast<unsigned char>(input_[pointer_]) : eof;
            if (auto failure = step(); !failure.empty()) {
                return util::fail(std::string(failure));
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

    // One step of the state machine; a non-empty result is the failure.
    std::string_view step()
    {
        switch (state_) {
        case State::scheme_start:
            if (alpha(c_)) {
                buffer_ += lower(c_);
                state_ = State::scheme;
            } else {
                state_ = State::no_scheme;
                --pointer_;
            }
            return {};
        case State::scheme:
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
            return {};
        case State::no_scheme:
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
        case State::special_relative_or_authority:
            if (c_ == '/' && rest().starts_with('/')) {
                state_ = State::special_authority_ignore_slashes;
                ++pointer_;
            } else {
                state_ = State::relative;
                --pointer_;
            }
            return {};
        case State::path_or_authority:
            if (c_ == '/') {
                state_ = State::authority;
            } else {
                state_ = State::path;
                --pointer_;
            }
            return {};
        case State::relative:
            url_.scheme = base_->scheme;
            if (slash()) {
                state_ = State::relative_slash;
            } else {
                copy_authority_from_base();
                url_.path = base_->path;
                url_.query = base_->query;
                if (c_ == '?') {
                    url_.query = "";
                    state_ = State::query;
                } else if (c_ == '#') {
                    url_.fragment = "";
                    state_ = State::fragment;
                } else if (c_ != eof) {
                    url_.query.reset();
                    shorten_path(url_);
                    state_ = State::path;
                    --pointer_;
                }
            }
            return {};
        case State::relative_slash:
            if (special() && (c_ == '/' || c_ == '\\')) {
                state_ = State::special_authority_ignore_slashes;
            } else if (c_ == '/') {
                state_ = State::authority;
            } else {
                copy_authority_from_base();
                state_ = State::path;
                --pointer_;
            }
            return {};
        case State::special_authority_slashes:
            state_ = State::special_authority_ignore_slashes;
            if (c_ == '/' && rest().starts_with('/')) {
                ++pointer_;
            } else {
                --pointer_;
            }
            return {};
        case State::special_authority_ignore_slashes:
            if (c_ != '/' && c_ != '\\') {
                state_ = State::authority;
                --pointer_;
            }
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
            return {};
        case State::file_host:
            return file_host();
        case State::path_start:
            if (special()) {
                state_ = State::path;
                if (c_ != '/' && c_ != '\\') {
                    --pointer_;
                }
            } else if (c_ == '?') {
                url_.query = "";
                state_ = State::query;
            } else if (c_ == '#') {
                url_.fragment = "";
                state_ = State::fragment;
            } else if (c_ != eof) {
                state_ = State::path;
                if (c_ != '/') {
                    --pointer_;
                }
            }
            return {};
        case State::path:
            path();
            return {};
        case State::opaque_path:
            if (c_ == '?') {
                url_.query = "";
                state_ = State::query;
            } else if (c_ == '#') {
                url_.fragment = "";
                state_ = State::fragment;
            } else if (c_ != eof) {
                percent_encode(url_.path[0], std::string_view(&input_[pointer_], 1), [](unsigned char) { return false; });
            }
            return {};
        case State::query:
            if (c_ == '#' || c_ == eof) {
                percent_encode(*url_.query, buffer_, special() ? in_special_query_set : in_query_set);
                buffer_.clear();
                if (c_ == '#') {
                    url_.fragment = "";
                    state_ = State::fragment;
                }
            } else {
                buffer_ += static_cast<char>(c_);
            }
            return {};
        case State::fragment:
            if (c_ != eof) {
                percent_encode(*url_.fragment, std::string_view(&input_[pointer_], 1), in_fragment_set);
            }
            return {};
        }
        return {};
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
        url_.host = "";
        if (c_ == '/' || c_ == '\\') {
            state_ = State::file_slash;
        } else if (base_ && base_->scheme == "file") {
            url_.host = base_->host;
            url_.path = base_->path;
            url_.query = base_->query;
            if (c_ == '?') {
                url_.query = "";
                state_ = State::query;
            } else if (c_ == '#') {
                url_.fragment = "";
                state_ = State::fragment;
            } else if (c_ != eof) {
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
                url_.host = "";
                state_ = State::path_start;
            } else {
                if (auto failure = take_host(); !failure.empty()) {
                    return failure;
                }
                if (url_.host == "localhost") {
                    url_.host = "";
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
            if (c_ == '?') {
                url_.query = "";
                state_ = State::query;
            } else if (c_ == '#') {
                url_.fragment = "";
                state_ = State::fragment;
            }
        } else {
            percent_encode(buffer_, std::string_view(&input_[pointer_], 1), in_path_set);
        }
    }

    std::string input_;
    Url const* base_;
    Url url_;
    State state_ = State::scheme_start;
    std::string buffer_;
    std::string host_failure_;
    long pointer_ = 0;
    int c_ = eof;
    bool at_sign_seen_ = false;
    bool inside_brackets_ = false;
    bool password_token_seen_ = false;
};

}  // namespace

bool Url::special() const { return is_special(scheme); }

std::string Url::path_text() const
{
    if (opaque_path) {
        return path.empty() ? std::string() : path[0];
    }
    std::string out;
    for (auto const& segment : path) {
        out += '/';
        out += segment;
    }
    return out;
}

std::string Url::text() const
{
    std::string out = scheme + ":";
    if (host) {
        out += "//";
        if (!username.empty() || !password.empty()) {
            out += username;
            if (!password.empty()) {
                out += ":" + password;
            }
            out += '@';
        }
        out += *host;
        if (port) {
            out += ":" + std::to_string(*port);
        }
    } else if (!opaque_path && path.size() > 1 && path[0].empty()) {
        out += "/.";
    }
    out += path_text();
    if (query) {
        out += "?" + *query;
    }
    if (fragment) {
        out += "#" + *fragment;
    }
    return out;
}

util::Result<Url> parse(std::string_view input, Url const* base)
{
    std::string cleaned;
    for (char const c : trim_controls(input)) {
        if (c != '\t' && c != '\n' && c != '\r') {
            cleaned += c;
        }
    }
    return Parser(std::move(cleaned), base).run();
}

std::string percent_decode(std::string_view text)
{
    auto const hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
            out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> form_pairs(std::string_view query)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    auto const decode = [](std::string_view part) {
        std::string plus(part);
        std::ranges::replace(plus, '+', ' ');
        return util::utf8::lossy(percent_decode(plus));
    };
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
                pairs.emplace_back(decode(sequence), std::string());
            } else {
                pairs.emplace_back(decode(sequence.substr(0, equals)), decode(sequence.substr(equals + 1)));
            }
        }
        start = end + 1;
    }
    return pairs;
}

}  // namespace orlith::url
