#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <expected>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The strict JSON reader and the JSON string writer. The reader builds a small tree that keeps what
// strict record readers need and a general parser hides: every member of an object in order,
// repeated keys included; each number's token as written (`2` is not `2.0`); and where each value
// stands in the text, so that a reader can say where a record went wrong. What readers
// differ on is left to them: what a repeated key means, which numbers fit, and the wording of
// errors, which they make from the reader's `Error`.
namespace util::json {

struct Member;

struct Value {
    enum class Type : std::uint8_t { Null, Bool, Number, String, Array, Object };

    Type type = Type::Null;
    bool boolean = false;
    // A number's token as written, or a string's decoded text (one place for both: a page holds
    // many values, and smaller values read faster).
    std::string_view text;
    // Numbers: the value as a double (an infinity or a zero for a token beyond a double's range,
    // when the options keep such numbers).
    double number = 0;
    // An array's items and an object's members, kept by the tree's `Nodes`.
    std::span<Value const> items;
    // A named pair type rather than std::pair: the pair's constructor traits ask whether Value is
    // complete while it is still being declared, which some compilers refuse.
    std::span<Member const> members;
    // The offsets of the value's first byte and of the byte after it.
    std::size_t begin = 0;
    std::size_t end = 0;

    bool is(Type t) const { return type == t; }
    // Whether a number token has neither a fraction nor an exponent.
    bool is_integer_token() const;
    // A number written as a non-negative integer that fits 64 bits.
    std::optional<std::uint64_t> as_unsigned() const;
    // A number written as an integer that fits 64 bits with a sign.
    std::optional<std::int64_t> as_signed() const;
};

struct Member {
    std::string_view key;
    Value value;
};

// Where a tree's arrays and objects keep their items and members: blocks that live as long as the
// tree and never move. A value owns nothing, so a frame of thousands of small records is built in a
// few allocations and freed at once, not record by record; the largest blocks are kept by the
// thread that frees them for the next tree it reads (a few megabytes at most).
class Nodes {
public:
    Nodes() = default;
    Nodes(Nodes&&) noexcept = default;
    Nodes& operator=(Nodes&& other) noexcept;
    ~Nodes();

    // Copies of `from`, kept here.
    std::span<Value const> items(std::span<Value const> from);
    std::span<Member const> members(std::span<Member const> from);

private:
    struct Block {
        std::unique_ptr<std::byte[]> bytes;
        std::size_t size;
    };

    void* allocate(std::size_t bytes);
    // Hands the blocks on to the thread's next tree, or frees them.
    void keep_blocks();

    std::vector<Block> blocks_;
    std::byte* free_ = nullptr;
    std::size_t left_ = 0;
    std::size_t next_block_ = 0;
};

struct Options {
    // The most arrays and objects that may be open at once.
    int max_depth = 127;
    // Whether the bytes of each string must be well-formed UTF-8. Off for a caller that checked
    // the whole text first.
    bool check_string_utf8 = true;
    // A "\u" escape of a lone surrogate reads as U+FFFD instead of failing, as JavaScript's
    // JSON.parse keeps it and a UTF-8 text cannot.
    bool replace_lone_surrogates = false;
    // A number too large for a double is kept (its `number` is zero) instead of failing.
    bool keep_numbers_out_of_range = false;
    // Text after the value is left for the caller instead of failing.
    bool allow_trailing_text = false;
    // The deepest arrays and objects whose items and members are kept (the outermost is at depth
    // 1). Deeper ones are read and checked alike but keep only their type and place, so a caller
    // that reads the top of a megabyte text does not build the rest.
    int tree_depth = std::numeric_limits<int>::max();
};

// Where and why a text is not JSON. `offset` is where the reader stood: at the offending byte, or
// past what it had read (the end of the text, the escape, the string) as each kind says.
struct Error {
    enum class Kind : std::uint8_t {
        EndOfInput,             // a value was due; at the end
        ExpectedValue,          // no value starts at the byte
        MinusWithoutDigits,     // past the "-"
        ExpectedDigit,          // of a fraction or exponent; where it was due
        NumberOutOfRange,       // past the number
        ExpectedKey,            // at the byte (or the end)
        ExpectedColon,          // at the byte (or the end)
        ExpectedCommaOrBrace,   // at the byte (or the end)
        ExpectedCommaOrBracket, // at the byte (or the end)
        UnterminatedString,     // at the end
        UnterminatedEscape,     // a "\" is the last byte; at the end
        ControlCharacter,       // at the byte
        InvalidEscape,          // past the letter after "\"
        InvalidHexDigit,        // past the digit
        ShortHexEscape,         // fewer than four digits left; where they were due
        LoneTrailingSurrogate,  // past its digits
        MissingLowSurrogate,    // no "\u" after a leading surrogate; past its digits
        InvalidLowSurrogate,    // the "\u" after a leading surrogate is none; past its digits
        InvalidUtf8,            // in a string; past its closing quote
        TrailingText,           // at the first byte after the value
        TooDeep,                // at the opening bracket or brace
    };
    Kind kind;
    std::size_t offset;
    // For hex-digit errors: whether they were in the escape after a leading surrogate.
    bool in_low_surrogate = false;
};

// The parsed text with the storage its nodes and decoded strings live in. The values view the text,
// which must outlive the document.
class Document {
public:
    Document() = default;
    Document(Document&&) = default;
    Document& operator=(Document&&) = default;

    Value const& root() const { return root_; }

private:
    friend std::expected<Document, Error> parse(std::string_view text, Options options);
    Value root_;
    Nodes nodes_;
    std::deque<std::string> strings_;
};

// The text as one JSON value, with nothing but white space around it unless the options allow.
[[nodiscard]] std::expected<Document, Error> parse(std::string_view text, Options options = {});

// The error in the words of serde_json, which the stored and exchanged records were first read
// with: "EOF while parsing a value at line 1 column 0".
std::string message(Error const& error, std::string_view text);

// The line (from 1) and column (bytes before it on its line, from 0) of an offset.
struct LineColumn {
    std::size_t line;
    std::size_t column;
};
LineColumn line_column(std::string_view text, std::size_t offset);

// Appends `text` as a JSON string: quotes, backslashes and control characters escaped (the short
// escapes where JSON has them, "\u00xx" otherwise), everything else as it is.
void write_string(std::string& out, std::string_view text);

}  // namespace util::json
