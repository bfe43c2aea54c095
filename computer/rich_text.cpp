// RTF as the word processors write it: groups, control words and text in the document's ANSI code
// page. Only the text is wanted, so formatting is read past and every destination that holds no
// body text (font and colour tables, pictures, document information, field instructions) skipped.
#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <utility>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <unicode/ucnv.h>

#include "computer/readers.h"
#include "util/ascii.h"
#include "util/utf8.h"

namespace computer {

namespace {

// Destinations whose content is not part of the text.
constexpr std::string_view skipped_destinations[]{
    "fonttbl",     "colortbl",  "stylesheet", "info",      "pict",       "fldinst",     "header",
    "headerl",     "headerr",   "headerf",    "footer",    "footerl",    "footerr",     "footerf",
    "filetbl",     "listtable", "listoverridetable",       "revtbl",     "rsidtbl",     "generator",
    "xmlnstbl",    "themedata", "colorschememapping",      "datastore",  "latentstyles",
    "nonshppict",  "bkmkstart", "bkmkend",    "shppict",   "objdata",    "private",     "userprops",
    "pgdsctbl",
};

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};

// The code page's name as ICU knows it.
std::string code_page_name(int page)
{
    // A page without its own case is named by its number: 1251 becomes "windows-1251". If ICU does
    // not know the name, flush_bytes falls back to windows-1252.
    switch (page) {
    case 10000: return "macintosh";
    case 437: return "ibm-437";
    case 850: return "ibm-850";
    case 932: return "windows-31j";
    case 936: return "windows-936";
    case 949: return "windows-949";
    case 950: return "windows-950";
    default: return "windows-" + std::to_string(page);
    }
}

// Settings that last until the group's closing brace. Each '{' copies the enclosing group's, so
// everything nested in a skipped group is skipped too.
struct RtfGroup {
    bool skipped = false;
    // Characters to pass over after each \uN.
    int skip_after_unicode = 1;
};

// Walks the bytes once, keeping a stack of groups. Plain characters go to text_byte() and
// backslashes to control(). Code page bytes collect in pending_ until something else has to be
// written, and Unicode escapes pass through unicode(), which pairs surrogates. It only views the
// input, so the bytes must outlive it, and read() moves the text out, so an instance serves one
// call.
class RtfReader {
public:
    explicit RtfReader(std::string_view bytes) : bytes_(bytes) {}

    std::optional<std::string> read()
    {
        // This test also guarantees that the first step opens a group, so the stack is not empty
        // when a '}' pops it.
        if (!bytes_.starts_with("{\\rtf")) {
            return std::nullopt;
        }
        while (at_ < bytes_.size()) {
            char const c = bytes_[at_];
            if (c == '{') {
                ++at_;
                flush_bytes();
                skipping_ = 0;
                groups_.push_back(groups_.empty() ? RtfGroup{} : groups_.back());
                destination_start_ = true;
                continue;
            }
            if (c == '}') {
                ++at_;
                flush_bytes();
                skipping_ = 0;
                groups_.pop_back();
                // The outermost group has closed, so whatever follows the document is ignored.
                // Input that ends before this point still returns the text read so far.
                if (groups_.empty()) {
                    break;
                }
                destination_start_ = false;
                continue;
            }
            if (c == '\\') {
                control();
                continue;
            }
            ++at_;
            // Raw line breaks in RTF are only layout. They neither count as fallback characters
            // nor clear destination_start_, so a destination word may follow one.
            if (c == '\r' || c == '\n' || groups_.empty()) {
                continue;
            }
            destination_start_ = false;
            if (skipping_ > 0) {
                --skipping_;
                continue;
            }
            text_byte(c);
        }
        flush_bytes();
        settle_surrogate();
        return std::move(text_);
    }

private:
    // Outside any group counts as skipped, so nothing is written there.
    bool skipped() const { return groups_.empty() || groups_.back().skipped; }

    // A high surrogate that no low one followed stands for nothing it could have meant.
    void settle_surrogate()
    {
        if (high_surrogate_ != 0) {
            high_surrogate_ = 0;
            if (!skipped()) {
                util::utf8::append(text_, U'\uFFFD');
            }
        }
    }

    void text_byte(char c)
    {
        if (skipped()) {
            return;
        }
        settle_surrogate();
        // An ASCII character is written directly, after the pending bytes that came before it.
        // Higher bytes wait, because one may be only half of a character.
        if (static_cast<unsigned char>(c) < 0x80) {
            flush_bytes();
            text_ += c;
        } else {
            pending_ += c;
        }
    }

    void emit(std::string_view text)
    {
        settle_surrogate();
        if (!skipped()) {
            flush_bytes();
            text_ += text;
        }
    }

    void emit(char32_t c)
    {
        settle_surrogate();
        if (!skipped()) {
            flush_bytes();
            util::utf8::append(text_, c);
        }
    }

    // Bytes of the code page go through ICU together, so that a two-byte character of an East Asian
    // page arriving as two \'hh reads as one.
    void flush_bytes()
    {
        if (pending_.empty()) {
            return;
        }
        // The converter is opened on first need and kept until a control word changes the code
        // page.
        if (!converter_) {
            UErrorCode status = U_ZERO_ERROR;
            converter_.reset(ucnv_open(code_page_name(code_page_).c_str(), &status));
            if (U_FAILURE(status)) {
                status = U_ZERO_ERROR;
                converter_.reset(ucnv_open("windows-1252", &status));
            }
        }
        // Room for two UTF-16 units per byte and a few to spare.
        std::vector<char16_t> units(pending_.size() * 2 + 4);
        UErrorCode status = U_ZERO_ERROR;
        auto const length = ucnv_toUChars(converter_.get(), units.data(), static_cast<int32_t>(units.size()),
                                          pending_.data(), static_cast<int32_t>(pending_.size()), &status);
        pending_.clear();
        // A failed conversion puts one U+FFFD in place of the whole run.
        if (U_FAILURE(status)) {
            util::utf8::append(text_, U'\uFFFD');
            return;
        }
        for (int32_t i = 0; i < length; ++i) {
            char32_t c = units[static_cast<std::size_t>(i)];
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length) {
                char32_t const low = units[static_cast<std::size_t>(i) + 1];
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    // The units D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The
                    // extra increment steps over the low half.
                    c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                    ++i;
                }
            }
            util::utf8::append(text_, c >= 0xD800 && c <= 0xDFFF ? U'\uFFFD' : c);
        }
    }

    void unicode(long value)
    {
        // RTF writes units above 32767 as negative numbers: -10179 + 65536 = 55357, which is
        // 0xD83D.
        char32_t unit = static_cast<char32_t>(value < 0 ? value + 65536 : value) & 0xFFFF;
        if (unit >= 0xDC00 && unit <= 0xDFFF && high_surrogate_ != 0) {
            char32_t const pair = 0x10000 + ((high_surrogate_ - 0xD800) << 10) + (unit - 0xDC00);
            high_surrogate_ = 0;
            emit(pair);
        } else {
            settle_surrogate();
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                high_surrogate_ = unit;
            } else {
                emit(unit >= 0xDC00 && unit <= 0xDFFF ? U'\uFFFD' : unit);
            }
        }
        // Set even inside a skipped group, so the fallback characters are counted the same way
        // everywhere.
        skipping_ = groups_.empty() ? 1 : groups_.back().skip_after_unicode;
    }

    // One control word or symbol, from its backslash.
    void control()
    {
        ++at_;
        if (at_ >= bytes_.size()) {
            return;
        }
        char const c = bytes_[at_];
        // Only the first control after '{' sees true; reading the flag also clears it.
        bool const first_in_group = std::exchange(destination_start_, false);
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++at_;
            symbol(c, first_in_group);
            return;
        }
        auto const start = at_;
        // Letters beyond the 32nd are left in the input and read as text.
        while (at_ < bytes_.size() && at_ - start < 32 && std::isalpha(static_cast<unsigned char>(bytes_[at_]))) {
            ++at_;
        }
        std::string_view const word = bytes_.substr(start, at_ - start);
        std::optional<long> parameter;
        bool negative = false;
        if (at_ < bytes_.size() && bytes_[at_] == '-') {
            negative = true;
            ++at_;
        }
        auto const digits = at_;
        long value = 0;
        // At most ten digits are taken, which keeps the value within a 64-bit long.
        while (at_ < bytes_.size() && at_ - digits < 10 && std::isdigit(static_cast<unsigned char>(bytes_[at_]))) {
            value = value * 10 + (bytes_[at_] - '0');
            ++at_;
        }
        if (at_ > digits) {
            parameter = negative ? -value : value;
        }
        // One space after a control word belongs to it: "\par x" gives a line end and "x", with no
        // space between.
        if (at_ < bytes_.size() && bytes_[at_] == ' ') {
            ++at_;
        }
        if (word != "u" && word != "bin" && skipping_ > 0) {
            // A control word stands for one of the characters after \uN that readers of Unicode skip.
            --skipping_;
            return;
        }
        control_word(word, parameter, first_in_group);
    }

    void symbol(char c, bool first_in_group)
    {
        if (c == '*') {
            // An ignorable destination: a reader that does not know it leaves the group out.
            if (!groups_.empty()) {
                groups_.back().skipped = true;
            }
            return;
        }
        if (c == '\'') {
            std::optional<int> byte;
            if (at_ + 2 <= bytes_.size()) {
                int const high = util::ascii::hex_digit(bytes_[at_]);
                int const low = util::ascii::hex_digit(bytes_[at_ + 1]);
                if (high >= 0 && low >= 0) {
                    byte = high * 16 + low;
                    at_ += 2;
                }
            }
            if (skipping_ > 0) {
                --skipping_;
                return;
            }
            if (byte && !skipped()) {
                settle_surrogate();
                // Unlike text_byte(), this also holds back values below 0x80, since they can be
                // the second half of a character: in windows-31j, \'83\'5c is one katakana letter.
                pending_ += static_cast<char>(*byte);
            }
            return;
        }
        (void)first_in_group;
        if (skipping_ > 0) {
            --skipping_;
            return;
        }
        switch (c) {
        case '\\':
        case '{':
        case '}': emit(std::string_view(&c, 1)); break;
        case '~': emit(U'\u00A0'); break;
        case '_': emit(U'\u2011'); break;
        case '\n':
        // A backslash before a line break is a paragraph end, unlike a bare line break.
        case '\r': emit("\n"); break;
        case '\t': emit("\t"); break;
        default: break;  // \- (an optional hyphen), \| and \: (index marks)
        }
    }

    void control_word(std::string_view word, std::optional<long> parameter, bool first_in_group)
    {
        if (word == "bin") {
            // Binary data of the given length follows, whatever its bytes are.
            auto const length = static_cast<std::size_t>(std::max(0L, parameter.value_or(0)));
            // Limited to what is left, so a length larger than the input moves to its end and not
            // past it.
            at_ += std::min(length, bytes_.size() - at_);
            return;
        }
        if (word == "u") {
            if (skipping_ > 0) {
                --skipping_;
                return;
            }
            unicode(parameter.value_or(0));
            return;
        }
        if (word == "uc") {
            if (!groups_.empty()) {
                groups_.back().skip_after_unicode = static_cast<int>(std::clamp(parameter.value_or(1), 0L, 16L));
            }
            return;
        }
        if (word == "ansicpg" && parameter && *parameter > 0) {
            // Bytes already collected belong to the old page, so they are converted before the
            // page changes. Resetting the converter makes the next flush open the new one.
            flush_bytes();
            code_page_ = static_cast<int>(*parameter);
            converter_.reset();
            return;
        }
        if (word == "mac") {
            flush_bytes();
            code_page_ = 10000;
            converter_.reset();
            return;
        }
        if (word == "pc" || word == "pca") {
            flush_bytes();
            code_page_ = word == "pc" ? 437 : 850;
            converter_.reset();
            return;
        }
        if (std::ranges::find(skipped_destinations, word) != std::end(skipped_destinations)) {
            // These words name a destination only at the start of a group; elsewhere they are
            // ignored. \pict and \fldinst skip the rest of their group wherever they stand.
            if (!groups_.empty() && (first_in_group || word == "pict" || word == "fldinst")) {
                groups_.back().skipped = true;
            }
            return;
        }
        // Table cells end in a tab and rows in a line end, so "a\cell b\cell\row" reads as "a",
        // tab, "b", tab, line end. A word matched nowhere in this chain is dropped, and the text
        // around it stays.
        if (word == "par" || word == "line" || word == "sect" || word == "page" || word == "row") {
            emit("\n");
        } else if (word == "tab" || word == "cell") {
            emit("\t");
        } else if (word == "emdash") {
            emit(U'\u2014');
        } else if (word == "endash") {
            emit(U'\u2013');
        } else if (word == "lquote") {
            emit(U'\u2018');
        } else if (word == "rquote") {
            emit(U'\u2019');
        } else if (word == "ldblquote") {
            emit(U'\u201C');
        } else if (word == "rdblquote") {
            emit(U'\u201D');
        } else if (word == "bullet") {
            emit(U'\u2022');
        } else if (word == "emspace" || word == "enspace" || word == "qmspace") {
            emit(" ");
        } else if (word == "zwj") {
            emit(U'\u200D');
        } else if (word == "zwnj") {
            emit(U'\u200C');
        }
    }

    std::string_view bytes_;
    std::size_t at_ = 0;
    std::vector<RtfGroup> groups_;
    // True from a '{' until the first character or control that follows it.
    bool destination_start_ = false;
    int skipping_ = 0;
    // The first half of a surrogate pair waiting for its second, or 0.
    char32_t high_surrogate_ = 0;
    // Used until the document names another page.
    int code_page_ = 1252;
    std::unique_ptr<UConverter, ConverterCloser> converter_;
    std::string pending_;
    std::string text_;
};

}  // namespace

std::optional<std::string> rich_text(std::string_view bytes)
{
    return RtfReader(bytes).read();
}

}  // namespace computer
