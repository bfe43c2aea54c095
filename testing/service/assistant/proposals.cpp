// The proposals the assistant makes.

#include "testing/service/assistant/proposals.h"

#include <openssl/evp.h>

#include <fmt/format.h>

#include "util/ascii.h"

namespace standin::assistant {

namespace {

// Builds the JSON proposals for rewriting one sentence, replacing a phrase across a project, and
// creating or updating a character card. The rewrite and the card work from a page already read,
// while the replacement searches the project's stored pages itself. Nothing here changes the
// library: each result is marked as requiring confirmation.
std::string sha256_hex(std::string_view text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        // Two digits per byte keep leading zeros, so byte 10 is written "0a" and the digest's 32
        // bytes make 64 characters.
        hex += fmt::format("{:02x}", digest[i]);
    }
    return hex;
}

// Up to 80 bytes of `line` around the byte `at`, cut on character boundaries.
std::string excerpt(std::string_view line, std::size_t at)
{
    // Starts 30 bytes before the match, so a match at 100 begins its excerpt at 70, and one at 12
    // begins it at 0.
    std::size_t from = at > 30 ? at - 30 : 0;
    // Bytes of the form 10xxxxxx continue a UTF-8 character. The start moves back off them and the
    // end moves forward, so no character is cut in half.
    while (from > 0 && (static_cast<unsigned char>(line[from]) & 0xC0) == 0x80) {
        --from;
    }
    std::size_t to = std::min(line.size(), from + 80);
    while (to < line.size() && (static_cast<unsigned char>(line[to]) & 0xC0) == 0x80) {
        ++to;
    }
    return std::string(line.substr(from, to - from));
}

// The first few words of a sentence, to say where an edit goes.
std::string opening_words(std::string_view sentence)
{
    auto const words = words_of(sentence);
    std::string hint;
    // A shorter sentence is given whole, and single spaces stand for whatever white space parted
    // the words.
    for (std::size_t i = 0; i < words.size() && i < 6; ++i) {
        hint += (i ? " " : "") + std::string(words[i]);
    }
    return hint;
}

// Matches anywhere in the sentence without regard to ASCII case, so "ann" finds both "Ann" and
// "Anna".
bool names(std::string_view sentence, std::string const& name) { return util::ascii::lowered(sentence).find(util::ascii::lowered(name)) != std::string::npos; }

}  // namespace

// The sentence must come from this very page reading, since its positions mean something only
// against that page's revision.
Json edit_proposal(std::string id, PageReading const& page, Sentence const& sentence, std::string proposed)
{
    // The hash binds the proposal to the page and revision it was made against, as the service's
    // does; the client returns it unread.
    std::string const hash = "sha256:" + sha256_hex(fmt::format("{}\n{}\n{}\n{}\n{}\n{}", id, page.page_id, page.revision,
                                                                sentence.from, sentence.to, proposed));
    // The id and, further down, the proposed text are moved into the result, so the hash has to be
    // computed before this.
    return Json{{"proposal_id", std::move(id)},
                {"payload_hash", hash},
                {"base_revision", page.revision},
                {"change_kind", "rewrite"},
                {"page_id", page.page_id},
                {"page_number", page.page_number},
                {"target", Json{{"kind", "range"}, {"from_position", sentence.from}, {"to_position", sentence.to},
                                {"quote_hint", opening_words(sentence.text)}}},
                {"placement", "replace"},
                {"original_text", sentence.text},
                {"proposed_text", std::move(proposed)},
                {"requires_confirmation", true}};
}

std::optional<Json> replace_proposal(std::string id, Library& library, std::string_view project_id, std::string const& find,
                                     std::string const& replace)
{
    // An empty phrase would match at every position, and the search below, which advances by the
    // phrase's length, would not move on.
    if (find.empty()) {
        return std::nullopt;
    }
    std::uint32_t total = 0;
    std::uint32_t pages = 0;
    Json occurrences = Json::array();
    std::uint32_t number = 0;
    for (Json const* page : library.project_pages(project_id)) {
        // Counted before any page is skipped, so a page without readable content still uses up its
        // number.
        ++number;
        StoredContent const* stored = library.content((*page)["id"].get<std::string>());
        auto lines = stored ? document_lines(stored->text) : std::nullopt;
        if (!lines) {
            continue;
        }
        std::uint32_t here = 0;
        for (auto const& line : *lines) {
            // The search goes on after the whole match, so occurrences don't overlap: "aa" in
            // "aaaa" counts twice, at 0 and 2. It is case-sensitive and stays within one line.
            for (std::size_t at = line.find(find); at != std::string::npos; at = line.find(find, at + find.size())) {
                ++here;
                occurrences.push_back(Json{{"page_number", number}, {"excerpt", excerpt(line, at)}});
            }
        }
        total += here;
        // A page counts once, however many matches it holds.
        pages += here > 0 ? 1 : 0;
    }
    if (total == 0) {
        return std::nullopt;
    }
    return Json{{"proposal_id", std::move(id)}, {"find", find}, {"replace", replace}, {"total_occurrences", total},
                {"pages_affected", pages}, {"occurrences", std::move(occurrences)}, {"requires_confirmation", true}};
}

Json card_proposal(std::string id, Library& library, std::string_view project_id, PageReading const& page, std::string const& name)
{
    Json facts = Json::array();
    for (Sentence const* sentence : page.sentences()) {
        // At most three facts are taken, from the first sentences that match.
        if (names(sentence->text, name) && facts.size() < 3) {
            facts.push_back(Json{{"fact", fmt::format("{} appears on page {}.", name, page.page_number)},
                                 {"evidence_quote", sentence->text},
                                 {"page_number", page.page_number}});
        }
    }
    // The card keeps at least one fact. On a page without sentences its quote is empty.
    if (facts.empty()) {
        auto const sentences = page.sentences();
        std::string const quote = sentences.empty() ? std::string() : sentences.front()->text;
        facts.push_back(Json{{"fact", fmt::format("{} is not named on page {} yet.", name, page.page_number)},
                             {"evidence_quote", quote},
                             {"page_number", page.page_number}});
    }
    Json card{{"proposal_id", std::move(id)}, {"action", "create"}, {"card_id", nullptr}, {"card_kind", "character"},
              {"title", name}, {"facts", std::move(facts)}, {"body", nullptr}, {"requires_confirmation", true}};
    // A project without a canvas leaves the card as a new one.
    if (auto canvas = library.canvases.find(std::string(project_id)); canvas != library.canvases.end()) {
        for (auto const& existing : canvas->second.cards) {
            // Titles are compared without ASCII case, and the card then takes the existing title's
            // spelling. The loop doesn't stop at a match, so the last of several equal titles
            // wins.
            if (util::ascii::lowered(existing.value("title", "")) == util::ascii::lowered(name)) {
                card["action"] = "update";
                card["card_id"] = existing["id"];
                card["card_kind"] = existing["card_type"];
                card["title"] = existing["title"];
            }
        }
    }
    return card;
}

}  // namespace standin::assistant
