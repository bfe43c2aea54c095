// The strict JSON tree built by the reader, and the JSON string writer.

#include "util/json.h"
#include "util/json_reader.h"
#include "util/json_walk.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <sanitizer/asan_interface.h>

#include "util/try.h"

namespace util::json {

bool Value::is_integer_token() const
{
    return type == Type::Number && text.find_first_of(".eE") == std::string_view::npos;
}

namespace {

// The integer token as I; none when it has a fraction, an exponent or a value I cannot hold. A
// number's token is JSON's, so the digits end exactly where a fraction or an exponent begins.
template <typename I>
std::optional<I> integer(Value const& value)
{
    if (value.type != Value::Type::Number) {
        return std::nullopt;
    }
    I read = 0;
    auto const [end, error] = std::from_chars(value.text.data(), value.text.data() + value.text.size(), read);
    if (error != std::errc() || end != value.text.data() + value.text.size()) {
        return std::nullopt;
    }
    return read;
}

}  // namespace

std::optional<std::uint64_t> Value::as_unsigned() const { return integer<std::uint64_t>(*this); }

std::optional<std::int64_t> Value::as_signed() const { return integer<std::int64_t>(*this); }

// The blocks hold values as plain bytes and never run their destructors.
static_assert(std::is_trivially_copyable_v<Value> && std::is_trivially_destructible_v<Value>);
static_assert(std::is_trivially_copyable_v<Member> && std::is_trivially_destructible_v<Member>);
static_assert(alignof(Value) <= alignof(std::max_align_t) && alignof(Member) <= alignof(std::max_align_t));

namespace {

// Blocks grow from a few kilobytes for a small reply to 64 KiB for a large frame. Those of 64 KiB
// that a tree leaves are kept for the next tree read on the same thread: a frame's tree is
// megabytes, and memory handed back to the system costs a fault a page to touch again.
constexpr std::size_t first_block = 4096;
constexpr std::size_t kept_block = std::size_t{64} << 10;
constexpr std::size_t most_blocks_kept = 64;

// Set once this thread's kept blocks are freed, for a tree that outlives them (a static one).
thread_local constinit bool kept_blocks_gone = false;

struct KeptBlocks {
    std::vector<std::unique_ptr<std::byte[]>> blocks;
    ~KeptBlocks() { kept_blocks_gone = true; }
};
thread_local KeptBlocks kept_blocks;

}  // namespace

Nodes::~Nodes() { keep_blocks(); }

Nodes& Nodes::operator=(Nodes&& other) noexcept
{
    if (this != &other) {
        keep_blocks();
        blocks_ = std::move(other.blocks_);
        other.blocks_.clear();
        free_ = std::exchange(other.free_, nullptr);
        left_ = std::exchange(other.left_, 0);
        next_block_ = std::exchange(other.next_block_, 0);
    }
    return *this;
}

void Nodes::keep_blocks()
{
    for (Block& block : blocks_) {
        if (block.size == kept_block && !kept_blocks_gone && kept_blocks.blocks.size() < most_blocks_kept) {
            // A node read from a tree after it was freed is still caught where the sanitizer runs.
            ASAN_POISON_MEMORY_REGION(block.bytes.get(), block.size);
            kept_blocks.blocks.push_back(std::move(block.bytes));
        }
    }
    blocks_.clear();
}

void* Nodes::allocate(std::size_t bytes)
{
    constexpr std::size_t align = std::max(alignof(Value), alignof(Member));
    bytes = (bytes + align - 1) / align * align;
    if (bytes > left_) {
        next_block_ = std::clamp(next_block_ * 2, first_block, kept_block);
        if (bytes <= kept_block && !kept_blocks_gone && !kept_blocks.blocks.empty()) {
            blocks_.push_back({std::move(kept_blocks.blocks.back()), kept_block});
            kept_blocks.blocks.pop_back();
            ASAN_UNPOISON_MEMORY_REGION(blocks_.back().bytes.get(), kept_block);
        } else {
            std::size_t const size = std::max(bytes, next_block_);
            blocks_.push_back({std::make_unique_for_overwrite<std::byte[]>(size), size});
        }
        free_ = blocks_.back().bytes.get();
        left_ = blocks_.back().size;
    }
    void* const at = free_;
    free_ += bytes;
    left_ -= bytes;
    return at;
}

namespace {

// `from` copied to `into`, room for it in a tree's blocks.
template <typename T>
std::span<T const> copied(std::span<T const> from, void* into)
{
    if (from.empty()) {
        return {};
    }
    T* const first = static_cast<T*>(into);
    std::uninitialized_copy(from.begin(), from.end(), first);
    return {first, from.size()};
}

}  // namespace

std::span<Value const> Nodes::items(std::span<Value const> from) { return copied(from, allocate(from.size_bytes())); }

std::span<Member const> Nodes::members(std::span<Member const> from)
{
    return copied(from, allocate(from.size_bytes()));
}

namespace {

using Kind = Error::Kind;

// The tree, or the walk, made from the pull reader's values.
class Builder {
public:
    Builder(Reader& reader, Options const& options, Visitor* visitor)
        : reader_(reader), nodes_(reader.nodes()), tree_depth_(options.tree_depth), visitor_(visitor)
    {
    }

    [[nodiscard]] std::expected<Value, Error> document()
    {
        Value value;
        if (!read(value, 0) || !reader_.finish()) {
            return std::unexpected(reader_.error());
        }
        return value;
    }

    // `depth`: how many arrays and objects hold the value.
    bool read(Value& value, int depth)
    {
        Value::Type type{};
        if (!reader_.peek(type)) {
            return false;
        }
        if (type != Value::Type::Array && type != Value::Type::Object) {
            if (!reader_.scalar(value)) {
                return false;
            }
            if (visitor_ != nullptr) {
                visitor_->scalar(value);
            }
            return true;
        }
        value.type = type;
        value.begin = reader_.offset();
        bool const keeps = depth + 1 <= tree_depth_;
        if (!keeps && visitor_ == nullptr) {
            if (!reader_.skip()) {
                return false;
            }
            value.end = reader_.offset();
            return true;
        }
        if (!reader_.enter()) {
            return false;
        }
        if (visitor_ != nullptr) {
            visitor_->opened(type, value.begin);
        }
        // The members or items are gathered in a list kept for this depth, and copied into the
        // tree's blocks at the end, where they stand together.
        if (type == Value::Type::Object) {
            std::vector<Member>& gathered = at(members_, depth);
            std::string_view key;
            Member dropped;
            while (reader_.member(key)) {
                if (visitor_ != nullptr) {
                    visitor_->key(key);
                }
                Member& member = keeps ? gathered.emplace_back() : dropped;
                member.key = key;
                if (!read(member.value, depth + 1)) {
                    return false;
                }
            }
            value.members = nodes_.members(gathered);
            gathered.clear();
        } else {
            std::vector<Value>& gathered = at(items_, depth);
            Value dropped;
            while (reader_.item()) {
                if (!read(keeps ? gathered.emplace_back() : dropped, depth + 1)) {
                    return false;
                }
            }
            value.items = nodes_.items(gathered);
            gathered.clear();
        }
        if (reader_.failed()) {
            return false;
        }
        value.end = reader_.offset();
        if (visitor_ != nullptr) {
            visitor_->closed(value.end);
        }
        return true;
    }

    // The list kept for `depth`, empty: a deque, so that opening a deeper one moves none.
private:
    template <typename T>
    static std::vector<T>& at(std::deque<std::vector<T>>& lists, int depth)
    {
        while (lists.size() <= static_cast<std::size_t>(depth)) {
            lists.emplace_back();
        }
        return lists[static_cast<std::size_t>(depth)];
    }

    Reader& reader_;
    Nodes& nodes_;
    int const tree_depth_;
    Visitor* const visitor_;
    std::deque<std::vector<Member>> members_;
    std::deque<std::vector<Value>> items_;
};

}  // namespace

std::expected<Document, Error> parse(std::string_view text, Options options)
{
    options = Reader::checked_once(text, options);
    Reader reader(text, options);
    auto root = Builder(reader, options, nullptr).document();
    ORLITH_TRY(root);
    Document document;
    document.root_ = *root;
    document.nodes_ = std::move(reader.nodes());
    document.strings_ = std::move(reader.strings());
    return document;
}

bool read_value(Reader& reader, Value& value)
{
    Value::Type type{};
    if (!reader.peek(type)) {
        return false;
    }
    // A scalar needs no builder, whose lists cost an allocation each to make.
    if (type != Value::Type::Array && type != Value::Type::Object) {
        return reader.scalar(value);
    }
    return Builder(reader, Options{}, nullptr).read(value, 0);
}

std::expected<void, Error> walk(std::string_view text, Options options, Visitor& visitor)
{
    options.tree_depth = 0;
    Reader reader(text, options);
    auto root = Builder(reader, options, &visitor).document();
    ORLITH_TRY(root);
    return {};
}

std::string message(Error const& error, std::string_view text)
{
    bool const at_end = error.offset >= text.size();
    std::string_view what;
    switch (error.kind) {
    case Kind::EndOfInput: what = "EOF while parsing a value"; break;
    case Kind::ExpectedValue: what = "expected value"; break;
    case Kind::MinusWithoutDigits:
    case Kind::ExpectedDigit: what = "invalid number"; break;
    case Kind::NumberOutOfRange: what = "number out of range"; break;
    case Kind::ExpectedKey: what = at_end ? "EOF while parsing an object" : "key must be a string"; break;
    case Kind::ExpectedColon: what = at_end ? "EOF while parsing an object" : "expected `:`"; break;
    case Kind::ExpectedCommaOrBrace: what = at_end ? "EOF while parsing an object" : "expected `,` or `}`"; break;
    case Kind::ExpectedCommaOrBracket: what = at_end ? "EOF while parsing a list" : "expected `,` or `]`"; break;
    case Kind::UnterminatedString: what = "EOF while parsing a string"; break;
    case Kind::UnterminatedEscape:
    case Kind::InvalidEscape: what = "invalid escape"; break;
    case Kind::ControlCharacter: what = "control character (\\u0000-\\u001F) found while parsing a string"; break;
    case Kind::InvalidHexDigit:
    case Kind::ShortHexEscape:
        what = error.in_low_surrogate ? "lone leading surrogate in hex escape" : "invalid escape";
        break;
    case Kind::LoneTrailingSurrogate:
    case Kind::InvalidLowSurrogate: what = "lone leading surrogate in hex escape"; break;
    case Kind::MissingLowSurrogate: what = "unexpected end of hex escape"; break;
    case Kind::InvalidUtf8: what = "invalid unicode code point"; break;
    case Kind::TrailingText: what = "trailing characters"; break;
    case Kind::TooDeep: what = "recursion limit exceeded"; break;
    }
    auto const at = line_column(text, error.offset);
    return fmt::format("{} at line {} column {}", what, at.line, at.column);
}

LineColumn line_column(std::string_view text, std::size_t offset)
{
    LineColumn at{1, 0};
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++at.line;
            at.column = 0;
        } else {
            ++at.column;
        }
    }
    return at;
}

void write_string(std::string& out, std::string_view text)
{
    out.push_back('"');
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto const c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\') {
            continue;
        }
        out.append(text.substr(run, i - run));
        run = i + 1;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default: {
            static constexpr char digits[] = "0123456789abcdef";
            out += "\\u00";
            out += digits[c >> 4];
            out += digits[c & 0xF];
        }
        }
    }
    out.append(text.substr(run));
    out.push_back('"');
}

}  // namespace util::json
