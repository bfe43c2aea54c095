// The assistant's editorial checks.

#include "testing/service/assistant/checks_rule.h"

#include <algorithm>
#include <mutex>
#include <optional>

#include <fmt/format.h>

#include "spelling/checker.h"
#include "testing/service/assistant/chat_rules.h"
#include "testing/service/assistant/page_reading.h"
#include "testing/service/assistant/rewrite_rule.h"
#include "util/utf8.h"

namespace standin::assistant {


namespace {

// A word of the text: its bytes and its UTF-16 span.
struct Token {
    std::size_t byte_from = 0;
    std::size_t byte_to = 0;
    std::uint64_t from = 0;
    std::uint64_t to = 0;
    std::string_view text;
};

std::uint64_t units_before(std::string_view content, std::size_t byte)
{
    return util::utf8::utf16_length(content.substr(0, byte));
}

// The words between white space, with their letters and digits only at both ends.
std::vector<Token> tokens_of(std::string_view content)
{
    auto const is_space = [](char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; };
    auto const is_word = [](unsigned char c) { return std::isalnum(c) || c >= 0x80 || c == '\''; };
    std::vector<Token> out;
    std::size_t i = 0;
    while (i < content.size()) {
        while (i < content.size() && is_space(content[i])) {
            ++i;
        }
        std::size_t end = i;
        while (end < content.size() && !is_space(content[end])) {
            ++end;
        }
        std::size_t from = i;
        std::size_t to = end;
        while (from < to && !is_word(static_cast<unsigned char>(content[from]))) {
            ++from;
        }
        while (to > from && !is_word(static_cast<unsigned char>(content[to - 1]))) {
            --to;
        }
        if (from < to) {
            out.push_back({from, to, units_before(content, from), units_before(content, to), content.substr(from, to - from)});
        }
        i = end;
    }
    return out;
}

Json inline_issue(std::string check, std::string severity, Token const& first, Token const& last, std::string_view content,
                  std::string message, std::string why, std::string replacement)
{
    return Json{{"id", fmt::format("{}-{}", check, first.from)},
                {"check_type", check},
                {"severity", std::move(severity)},
                {"message", std::move(message)},
                {"why_it_matters", std::move(why)},
                {"start_offset", first.from},
                {"end_offset", last.to},
                {"original_text", std::string(content.substr(first.byte_from, last.byte_to - first.byte_from))},
                {"action_type", "inline_replace"},
                {"replacement_text", std::move(replacement)},
                {"metadata", Json::object()}};
}

// Hunspell, loaded once for the program; none when its dictionary is not installed.
spelling::Checker* checker()
{
    static std::once_flag once;
    static std::optional<spelling::Checker> loaded;
    std::call_once(once, [] {
        if (auto made = spelling::Checker::load(spelling::Options{}); made) {
            loaded.emplace(std::move(*made));
        }
    });
    return loaded ? &*loaded : nullptr;
}

void misspellings(std::string_view content, std::vector<Json>& out)
{
    static std::mutex serial;
    std::lock_guard lock(serial);
    auto* hunspell = checker();
    if (hunspell == nullptr) {
        return;
    }
    for (auto const& range : hunspell->misspellings(content)) {
        auto const word = content.substr(range.start, range.end - range.start);
        auto const guesses = hunspell->suggestions(word);
        if (guesses.empty()) {
            continue;
        }
        Token const token{range.start, range.end, units_before(content, range.start), units_before(content, range.end), word};
        auto issue = inline_issue("critical_mistakes", "error", token, token, content,
                                  fmt::format("\"{}\" looks misspelled.", word), "A misspelling stops the reader.", guesses.front());
        issue["metadata"] = Json{{"problem_type", "spelling"}};
        out.push_back(std::move(issue));
    }
}

void doubled_words(std::string_view content, std::vector<Token> const& tokens, std::vector<Json>& out)
{
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        auto const word = bare(tokens[i].text);
        // Only words that stand next to each other, with nothing but white space between.
        auto const between = content.substr(tokens[i - 1].byte_to, tokens[i].byte_from - tokens[i - 1].byte_to);
        bool const adjacent = std::ranges::all_of(between, [](char c) { return c == ' ' || c == '\t'; });
        if (!word.empty() && adjacent && word == bare(tokens[i - 1].text)) {
            auto issue = inline_issue("critical_mistakes", "warning", tokens[i - 1], tokens[i], content,
                                      fmt::format("\"{}\" comes twice in a row.", tokens[i].text), "The reader trips on the repeat.",
                                      std::string(tokens[i - 1].text));
            issue["metadata"] = Json{{"problem_type", "repetition"}};
            out.push_back(std::move(issue));
        }
    }
}

void long_sentences(std::string_view content, std::vector<Json>& out)
{
    for (auto const& sentence : sentences_in(content)) {
        auto const count = words_of(sentence.text).size();
        if (count <= long_sentence_words) {
            continue;
        }
        auto const rewrite = tighter_sentence(sentence.text);
        Json issue{{"id", fmt::format("accuracy_clarity-{}", sentence.from)},
                   {"check_type", "accuracy_clarity"},
                   {"severity", "suggestion"},
                   {"message", fmt::format("This sentence runs to {} words.", count)},
                   {"why_it_matters", "A long sentence asks the reader to hold too much at once."},
                   {"manual_guidance", "Split it where the thought turns."},
                   {"start_offset", sentence.from},
                   {"end_offset", sentence.to},
                   {"original_text", sentence.text},
                   {"action_type", "sentence_replace"},
                   {"source_sentence", sentence.text},
                   {"sentence_start_offset", sentence.from},
                   {"sentence_end_offset", sentence.to},
                   {"metadata", Json{{"problem_type", "long_sentence"}}}};
        if (rewrite) {
            issue["rewrite_text"] = *rewrite;
        }
        out.push_back(std::move(issue));
    }
}

void filler(std::string_view content, std::vector<Token> const& tokens, std::vector<Json>& out)
{
    for (auto const& token : tokens) {
        if (std::ranges::find(filler_words, bare(token.text)) != filler_words.end()) {
            auto issue = inline_issue("word_choice", "suggestion", token, token, content,
                                      fmt::format("\"{}\" adds little here.", token.text), "Filler words soften the sentence.", "");
            issue["metadata"] = Json{{"problem_type", "filler"}};
            out.push_back(std::move(issue));
        }
    }
}

}  // namespace

std::vector<Json> check_issues(std::string_view content, std::vector<std::string> const& checks)
{
    auto const asked = [&](std::string_view check) { return std::ranges::find(checks, check) != checks.end(); };
    auto const tokens = tokens_of(content);
    std::vector<Json> out;
    if (asked("critical_mistakes")) {
        misspellings(content, out);
        doubled_words(content, tokens, out);
    }
    if (asked("accuracy_clarity")) {
        long_sentences(content, out);
    }
    if (asked("word_choice")) {
        filler(content, tokens, out);
    }
    return out;
}

std::string fixed_sentence(std::string_view sentence) { return tightened(sentence, 1); }

}  // namespace standin::assistant
