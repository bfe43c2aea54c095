#pragma once

#include <expected>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "spelling/spelling.h"

namespace spelling {

// The two files of a dictionary, as Hunspell reads them.
struct DictionaryFiles {
    std::filesystem::path aff;
    std::filesystem::path dic;
};

// The options' dictionary in the first of their folders that has both its files; the error is a
// sentence for the log. Only looks: reading the files is the checker's load.
[[nodiscard]] std::expected<DictionaryFiles, std::string> find_dictionary(Options const& options);

// The checker the service thread owns: Hunspell for words, ICU for where words are. Not safe to
// share between threads; the service serialises every use.
class Checker {
public:
    // Loads the dictionary and the personal word list; the error is a sentence for the log.
    [[nodiscard]] static std::expected<Checker, std::string> load(DictionaryFiles const& files, Options const& options);
    // The same with the dictionary the options find.
    [[nodiscard]] static std::expected<Checker, std::string> load(Options const& options);

    Checker(Checker&&) noexcept;
    Checker& operator=(Checker&&) noexcept;
    ~Checker();

    std::vector<Range> misspellings(std::string_view text);
    std::vector<std::string> suggestions(std::string_view word);
    void learn(std::string_view word);

private:
    struct Impl;
    explicit Checker(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace spelling
