#pragma once

#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "spelling/spelling.h"

namespace spelling {

// The checker the service thread owns: Hunspell for words, ICU for where words are. Not safe to
// share between threads; the service serialises every use.
class Checker {
public:
    // Loads the dictionary and the personal word list; the error is a sentence for the log.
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
