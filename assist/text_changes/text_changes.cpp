// What a rewrite changed: the two texts' words aligned.

#include "assist/text_changes/text_changes.h"

#include <algorithm>

#include "util/ascii.h"
#include "util/utf8.h"

namespace assist::text_changes {

namespace {

namespace utf8 = util::utf8;

// Cuts two texts into tokens that cover them byte for byte, pairs matching tokens and turns the
// pairs into same, deleted and inserted runs, which can then be folded into marked paragraphs. The
// pairs come from a longest-common-subsequence table when it fits the cell limit, else from the
// common start and end alone. Either way the index pairs rise in both texts, and the emitting loop
// relies on that to copy the gaps between them. Tokens only borrow their text, while changes and
// paragraphs own theirs.
bool is_ascii_alnum(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9'); }

// Unicode white space without the next-line character, and with the zero-width no-break space that
// pasted text often carries as a stray byte-order mark.
bool is_space(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
           c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

// Words align whatever their letter case, so that a capital at a new sentence start still pairs
// the word; the emitting step marks the case change itself.
bool same(Token const& a, Token const& b)
{
    // Lowering ASCII letters keeps the byte count, so words of unequal length can't match. Other
    // kinds compare byte for byte: one space doesn't pair with two.
    if (a.kind != b.kind || a.text.size() != b.text.size()) {
        return false;
    }
    if (a.kind != TokenKind::Word) {
        return a.text == b.text;
    }
    return std::ranges::equal(a.text, b.text, [](char x, char y) { return util::ascii::lower(x) == util::ascii::lower(y); });
}

using Pairs = std::vector<std::pair<std::size_t, std::size_t>>;

// The longest common subsequence, walked back from the end; a tie steps back in the old text.
class Alignment {
public:
    // Row 0 and column 0 stand for an empty start of a text and keep their zeros, hence the extra
    // one in each size. The token lists are held by reference and must outlive this object.
    Alignment(std::vector<Token> const& old_tokens, std::vector<Token> const& new_tokens)
        : old_(old_tokens), new_(new_tokens), width_(new_tokens.size() + 1), cells_((old_tokens.size() + 1) * width_, 0)
    {
    }

    Pairs pairs()
    {
        fill();
        return walk_back();
    }

private:
    std::uint32_t& cell(std::size_t i, std::size_t j) { return cells_[i * width_ + j]; }

    void fill()
    {
        for (std::size_t i = 0; i < old_.size(); ++i) {
            for (std::size_t j = 0; j < new_.size(); ++j) {
                // cell(i, j) is the length of the best alignment of the first i old and first j
                // new tokens. A match extends the diagonal; otherwise the better result without
                // one of the two tokens carries over.
                cell(i + 1, j + 1) = same(old_[i], new_[j]) ? cell(i, j) + 1 : std::max(cell(i, j + 1), cell(i + 1, j));
            }
        }
    }

    Pairs walk_back()
    {
        Pairs found;
        std::size_t i = old_.size();
        std::size_t j = new_.size();
        while (i > 0 && j > 0) {
            // This must be the test fill used: a match then always belongs to some longest
            // alignment and can be taken at once. Row i describes token i - 1, so the indices are
            // lowered before they are stored.
            if (same(old_[i - 1], new_[j - 1])) {
                found.emplace_back(--i, --j);
            } else if (cell(i, j - 1) > cell(i - 1, j)) {
                --j;
            } else {
                --i;
            }
        }
        std::ranges::reverse(found);
        return found;
    }

    std::vector<Token> const& old_;
    std::vector<Token> const& new_;
    std::size_t width_;
    std::vector<std::uint32_t> cells_;
};

bool table_fits(std::size_t n, std::size_t m)
{
    std::size_t const rows = n + 1;
    std::size_t const columns = m + 1;
    // Dividing avoids a product that could overflow. With 865 tokens on each side, 866 rows allow
    // 750000 / 866 = 866 columns, which fits; with 866 tokens, 867 rows allow only 865 and the
    // fallback runs.
    return columns <= most_cells / rows;
}

// Too large for the table: keep the common start and end and treat the middle as rewritten, in
// time linear in the texts.
Pairs prefix_and_suffix(std::vector<Token> const& old_tokens, std::vector<Token> const& new_tokens)
{
    std::size_t const n = old_tokens.size();
    std::size_t const m = new_tokens.size();
    std::size_t prefix = 0;
    while (prefix < n && prefix < m && same(old_tokens[prefix], new_tokens[prefix])) {
        ++prefix;
    }
    std::size_t suffix = 0;
    // The bounds keep the suffix off tokens the prefix already took. For "a a" against "a" the
    // prefix takes the only new token, so 1 - 0 > 1 fails and the suffix stays 0.
    while (n - suffix > prefix && m - suffix > prefix && same(old_tokens[n - 1 - suffix], new_tokens[m - 1 - suffix])) {
        ++suffix;
    }
    Pairs found;
    for (std::size_t k = 0; k < prefix; ++k) {
        found.emplace_back(k, k);
    }
    // Counting down puts the suffix token farthest from the end first, so the pairs go on rising.
    for (std::size_t k = suffix; k > 0; --k) {
        found.emplace_back(n - k, m - k);
    }
    return found;
}

}  // namespace

std::vector<Token> tokens(std::string_view text)
{
    std::vector<Token> found;
    std::size_t i = 0;
    // Reads i by reference, so i must already stand past the token when this is called.
    auto push = [&](std::size_t start, TokenKind kind) { found.push_back({text.substr(start, i - start), start, i, kind}); };
    while (i < text.size()) {
        std::size_t const start = i;
        auto const first = utf8::decode_lossy(text, i);
        if (is_ascii_alnum(first.c)) {
            ++i;
            while (i < text.size()) {
                // An apostrophe joins a word only before an ASCII letter or digit: "don't" is one
                // token, while the mark ending "dogs'" stands alone. A non-ASCII letter ends the
                // word, so "café" gives "caf" and "é".
                bool const inner_apostrophe = text[i] == '\'' && i + 1 < text.size() && is_ascii_alnum(static_cast<unsigned char>(text[i + 1]));
                if (!is_ascii_alnum(static_cast<unsigned char>(text[i])) && !inner_apostrophe) {
                    break;
                }
                ++i;
            }
            push(start, TokenKind::Word);
        } else if (is_space(first.c)) {
            i += first.len;
            while (i < text.size()) {
                auto const next = utf8::decode_lossy(text, i);
                if (!is_space(next.c)) {
                    break;
                }
                i += next.len;
            }
            push(start, TokenKind::Space);
        } else {
            i += first.len;
            push(start, TokenKind::Other);
        }
    }
    return found;
}

void append(std::vector<Change>& changes, ChangeKind kind, std::string_view text)
{
    if (text.empty()) {
        return;
    }
    if (!changes.empty() && changes.back().kind == kind) {
        changes.back().text += text;
    } else {
        changes.push_back({std::string(text), kind});
    }
}

std::vector<Change> changes(std::string_view selected, std::string_view version)
{
    std::string_view const old_text = utf8::trim_white_space(selected);
    auto const old_tokens = tokens(old_text);
    auto const new_tokens = tokens(version);
    Pairs const pairs = table_fits(old_tokens.size(), new_tokens.size()) ? Alignment(old_tokens, new_tokens).pairs()
                                                                          : prefix_and_suffix(old_tokens, new_tokens);
    std::vector<Change> found;
    std::size_t old_at = 0;
    std::size_t new_at = 0;
    for (auto const& [i, j] : pairs) {
        Token const& was = old_tokens[i];
        Token const& is = new_tokens[j];
        append(found, ChangeKind::Deleted, old_text.substr(old_at, was.start - old_at));
        append(found, ChangeKind::Inserted, version.substr(new_at, is.start - new_at));
        // Paired words may differ in letter case. "The cat" to "the cat" gives deleted "The",
        // inserted "the", then same " cat", as append joins the last two tokens.
        if (was.text == is.text) {
            append(found, ChangeKind::Same, is.text);
        } else {
            append(found, ChangeKind::Deleted, was.text);
            append(found, ChangeKind::Inserted, is.text);
        }
        old_at = was.end;
        new_at = is.end;
    }
    // The tails after the last pair; without any pairs, these are both whole texts.
    append(found, ChangeKind::Deleted, old_text.substr(old_at));
    append(found, ChangeKind::Inserted, version.substr(new_at));
    return found;
}

std::vector<MarkedParagraph> paragraphs(std::vector<Change> const& changes)
{
    std::vector<MarkedParagraph> found;
    MarkedParagraph current;
    // Line feeds seen since the last text, carried across changes: one is a line break inside the
    // paragraph, two or more end it.
    std::size_t pending = 0;
    for (auto const& change : changes) {
        if (change.kind == ChangeKind::Deleted) {
            continue;
        }
        std::string_view rest = change.text;
        for (bool first = true;; first = false) {
            pending += first ? 0 : 1;
            std::size_t const line_feed = rest.find('\n');
            std::string_view const piece = rest.substr(0, line_feed);
            if (!piece.empty()) {
                // Line feeds are written only once text follows, so trailing ones vanish. In
                // "a\n\nb" the empty middle piece leaves pending at 2 when "b" arrives, which
                // closes "a" and starts a new paragraph.
                if (pending == 1) {
                    current.text += '\n';
                } else if (pending >= 2 && !current.text.empty()) {
                    found.push_back(std::move(current));
                    current = {};
                }
                // Taken after the line break is added, so a mark never covers it; an insertion
                // over several lines gets one mark for each non-empty line.
                std::size_t const from = current.text.size();
                current.text += piece;
                if (change.kind == ChangeKind::Inserted) {
                    current.marks.emplace_back(from, current.text.size());
                }
                pending = 0;
            }
            if (line_feed == std::string_view::npos) {
                break;
            }
            rest.remove_prefix(line_feed + 1);
        }
    }
    if (!current.text.empty()) {
        found.push_back(std::move(current));
    }
    return found;
}

}  // namespace assist::text_changes
