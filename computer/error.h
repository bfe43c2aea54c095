#pragma once

#include <cstdint>
#include <string>
#include <system_error>

namespace computer {

// Why the writer's file could not be found or read. `text()` is a clause without a final point,
// for the refusal "Vael couldn't do that: {}.".
class ComputerError {
public:
    enum Case : std::uint8_t {
        Unsupported,
        SearchFailed,
        UnreadableKind,
        TooLarge,
        ReadFailed,
        TextFailed,
        // A path that is neither absolute nor under "~": it would be read against whatever folder
        // the program happens to run in.
        RelativePath,
    };

    static ComputerError unsupported() { return ComputerError(Unsupported); }
    static ComputerError search_failed(std::string cause) { return ComputerError(SearchFailed, std::move(cause)); }
    static ComputerError unreadable_kind() { return ComputerError(UnreadableKind); }
    static ComputerError too_large() { return ComputerError(TooLarge); }
    static ComputerError read_failed(std::error_code error) { return ComputerError(ReadFailed, {}, error); }
    static ComputerError text_failed(std::string cause) { return ComputerError(TextFailed, std::move(cause)); }
    static ComputerError relative_path() { return ComputerError(RelativePath); }

    Case which() const { return case_; }
    // The system error of `ReadFailed`.
    std::error_code system_error() const { return error_; }
    std::string text() const;

    bool operator==(ComputerError const&) const = default;

private:
    explicit ComputerError(Case which, std::string cause = {}, std::error_code error = {})
        : case_(which), cause_(std::move(cause)), error_(error)
    {
    }

    Case case_;
    std::string cause_;
    std::error_code error_;
};

// A system error's text as the writer reads it; a time limit reads "timed out".
std::string system_text(std::error_code error);

}  // namespace computer
