// The Hunspell checker: loading a dictionary, finding misspellings, suggesting and learning words.

#include "spelling/checker.h"

#include <algorithm>
#include <fstream>

#include <fmt/format.h>
#include <fmt/std.h>
#include <hunspell/hunspell.hxx>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/ubrk.h>
#include <unicode/unistr.h>

#include "spelling/log_target.h"
#include "spelling/offsets.h"
#include "util/log.h"

namespace spelling {

namespace {

// Finds the words of a text that a Hunspell dictionary does not know and reports them as byte
// ranges. Loading takes the first folder with both dictionary files, prepares an ICU word iterator
// and adds the personal words kept earlier. Checking goes through UTF-16, because ICU finds the
// word boundaries there, while Hunspell gets each word as UTF-8. A learned word joins the
// dictionary in memory at once and is appended to the personal list, which the next load reads
// back.
bool has_control_character(std::string_view word)
{
    return std::any_of(word.begin(), word.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

}  // namespace

struct Checker::Impl {
    std::unique_ptr<Hunspell> hunspell;
    std::unique_ptr<icu::BreakIterator> words;
    // When unset, learned words last only as long as this checker.
    std::optional<std::filesystem::path> personal_words;
};

Checker::Checker(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Checker::Checker(Checker&&) noexcept = default;
Checker& Checker::operator=(Checker&&) noexcept = default;
// Defaulted here, after `Impl` is defined, because deleting it needs the complete type.
Checker::~Checker() = default;

std::expected<DictionaryFiles, std::string> find_dictionary(Options const& options)
{
    std::string searched;
    for (auto const& folder : options.dictionary_folders) {
        DictionaryFiles files{folder / (options.language + ".aff"), folder / (options.language + ".dic")};
        std::error_code ignored;
        // Both files must be in the same folder: for "en_GB", en_GB.aff and en_GB.dic. With the
        // error code a folder that cannot be read counts as one without a dictionary instead of
        // throwing.
        if (std::filesystem::is_regular_file(files.aff, ignored) && std::filesystem::is_regular_file(files.dic, ignored)) {
            return files;
        }
        searched += searched.empty() ? "" : ", ";
        searched += folder.string();
    }
    return std::unexpected(fmt::format("no {} dictionary was found in {}", options.language, searched));
}

std::expected<Checker, std::string> Checker::load(DictionaryFiles const& files, Options const& options)
{
    auto impl = std::make_unique<Impl>();
    impl->hunspell = std::make_unique<Hunspell>(files.aff.c_str(), files.dic.c_str());
    // Words go to Hunspell as UTF-8; a dictionary in a legacy encoding would misread them.
    if (std::string const& encoding = impl->hunspell->get_dict_encoding(); encoding != "UTF-8") {
        return std::unexpected(fmt::format("the {} dictionary is in {}, not UTF-8", options.language, encoding));
    }

    UErrorCode status = U_ZERO_ERROR;
    impl->words.reset(icu::BreakIterator::createWordInstance(icu::Locale(options.language.c_str()), status));
    // ICU warnings, such as falling back to a default locale, are not failures and pass.
    if (U_FAILURE(status) || !impl->words) {
        return std::unexpected(fmt::format("word boundaries are not available: {}", u_errorName(status)));
    }

    impl->personal_words = options.personal_words;
    if (impl->personal_words) {
        std::ifstream file(*impl->personal_words);
        // A missing file leaves the stream failed, so the loop reads nothing and loading still
        // succeeds.
        for (std::string word; std::getline(file, word);) {
            if (!word.empty()) {
                impl->hunspell->add(word);
            }
        }
    }
    return Checker(std::move(impl));
}

std::expected<Checker, std::string> Checker::load(Options const& options)
{
    auto files = find_dictionary(options);
    if (!files) {
        return std::unexpected(std::move(files.error()));
    }
    return load(*files, options);
}

// Points the shared iterator at the new text, so calls on one checker must not overlap.
std::vector<Range> Checker::misspellings(std::string_view text)
{
    std::u16string const utf16 = to_utf16(text);
    // Borrows the buffer of `utf16` without copying, so that string must live as long as this one;
    // false says that no terminator is promised.
    icu::UnicodeString const unicode(false, utf16.data(), static_cast<int32_t>(utf16.size()));
    impl_->words->setText(unicode);

    std::vector<Range> wrong;
    std::int32_t start = impl_->words->first();
    // Each step covers the stretch between two boundaries, spaces included: "Teh cat" has
    // boundaries 0, 3, 4 and 7, and a misspelt "Teh" gives the range 0 to 3.
    for (std::int32_t end = impl_->words->next(); end != icu::BreakIterator::DONE;
         start = end, end = impl_->words->next()) {
        // Only words of letters are checked: numbers, kana and ideographs have no English spelling.
        std::int32_t const status = impl_->words->getRuleStatus();
        if (status < UBRK_WORD_LETTER || status >= UBRK_WORD_LETTER_LIMIT) {
            continue;
        }
        std::string word;
        unicode.tempSubStringBetween(start, end).toUTF8String(word);
        if (!impl_->hunspell->spell(word)) {
            wrong.push_back({static_cast<std::size_t>(start), static_cast<std::size_t>(end)});
        }
    }
    // The iterator keeps a pointer into `unicode`; leave it on a text that outlives this call.
    impl_->words->setText(icu::UnicodeString());
    // Ranges so far count UTF-16 units. In "é teh" the last word starts at unit 2 but at byte 3,
    // as "é" takes two bytes.
    return to_byte_ranges(text, wrong);
}

std::vector<std::string> Checker::suggestions(std::string_view word)
{
    return impl_->hunspell->suggest(std::string(word));
}

void Checker::learn(std::string_view word)
{
    if (word.empty()) {
        return;
    }
    // Comes before anything touching the file, so the word is known even when it cannot be kept.
    impl_->hunspell->add(std::string(word));
    // One word a line: a word with a line break in it would come back as two words.
    if (!impl_->personal_words || has_control_character(word)) {
        return;
    }
    std::error_code ignored;
    // The error can be ignored: without the folder the file does not open, and the check below
    // reports it.
    std::filesystem::create_directories(impl_->personal_words->parent_path(), ignored);
    std::ofstream file(*impl_->personal_words, std::ios::app);
    file << word << '\n';
    // Pushes the buffered word out now, so one check covers opening, writing and flushing.
    file.flush();
    if (!file) {
        util::log::warn(log_target, "the word could not be kept in {}; it is known until Orlith quits",
                        *impl_->personal_words);
    }
}

}  // namespace spelling
