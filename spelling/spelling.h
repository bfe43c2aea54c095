#pragma once

#include <cstddef>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The spell checker service: one thread owns the checker (Hunspell with word boundaries from
// ICU); any number of cheap handles send it requests and wait for the answers.
namespace spelling {

// A misspelled word: a half-open byte range of the UTF-8 text that was checked.
struct Range {
    std::size_t start = 0;
    std::size_t end = 0;
    bool operator==(Range const&) const = default;
};

// The error of a request. The service has only one way to fail once it runs: it is gone.
enum class SpellingError { Stopped };
std::string_view message(SpellingError error);

// Why the service could not start.
struct Unavailable {
    enum class Kind { CheckerFailed, Thread };
    Kind kind;
    std::string detail;  // the checker's message, for CheckerFailed

    std::string message() const;
};

struct Options {
    // The dictionary, as Hunspell names it: "<folder>/<language>.aff" and ".dic".
    std::string language = "en_US";
    std::vector<std::filesystem::path> dictionary_folders = {"/usr/share/hunspell", "/usr/share/myspell/dicts"};
    // The writer's own words, one per line: read at start, and every learnt word is added to it.
    // Without a file, learnt words last for this run only.
    std::optional<std::filesystem::path> personal_words;
};

class Spelling {
public:
    // Starts the "spelling" thread once the dictionary's files are found. The thread reads them
    // when the first request comes; requests sent meanwhile wait for it, and if they cannot be
    // read (a dictionary not in UTF-8) the error is logged and every request is told the service
    // stopped.
    [[nodiscard]] static std::expected<Spelling, Unavailable> start(Options options = {});

    // Each call copies the text to the service thread and blocks until it answers, so callers run
    // them as background jobs. They may be called from any thread.
    [[nodiscard]] std::expected<std::vector<Range>, SpellingError> misspellings(std::string_view text) const;
    [[nodiscard]] std::expected<std::vector<std::string>, SpellingError> suggestions(std::string_view word) const;
    [[nodiscard]] std::expected<void, SpellingError> learn(std::string_view word) const;

    struct Channel;

private:
    explicit Spelling(std::shared_ptr<Channel> channel) : channel_(std::move(channel)) {}

    // Copies share one sender; when the last copy goes the channel closes and the thread ends.
    std::shared_ptr<Channel> channel_;
};

}  // namespace spelling
