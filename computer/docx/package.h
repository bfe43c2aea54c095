#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>

#include "computer/docx/docx.h"

namespace computer::docx {

// One part of an office package (a Word or OpenDocument file, both zip archives): the whole
// archive is checked first (encrypted entries, macros, what it would inflate to), and the part is
// read without believing the size the archive states for it.
[[nodiscard]] std::expected<std::string, ReadError> package_part(std::span<std::uint8_t const> bytes, char const* name,
                                                                 Limits limits);

}  // namespace computer::docx
