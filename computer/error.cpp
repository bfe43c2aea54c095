// The text of why a file could not be found or read.

#include "computer/error.h"

#include <fmt/format.h>

namespace computer {

std::string system_text(std::error_code error)
{
    if (error == std::errc::timed_out) {
        return "timed out";
    }
    if (error == std::errc::illegal_byte_sequence) {
        return "stream did not contain valid UTF-8";
    }
    return error.message();
}

std::string ComputerError::text() const
{
    switch (case_) {
    case Unsupported: return "this computer can't do that yet";
    case SearchFailed: return fmt::format("the file search couldn't search: {}", cause_);
    case UnreadableKind: return "Vael doesn't read this kind of file";
    case TooLarge: return "the file is too large to read";
    case ReadFailed: return fmt::format("the file couldn't be read: {}", system_text(error_));
    case TextFailed: return fmt::format("the file's text couldn't be read: {}", cause_);
    case RelativePath: return "the path must start with / or ~/";
    }
    return {};
}

}  // namespace computer
