#pragma once

#include <cstddef>
#include <string>

#include "util/error.h"

namespace orlith {

// The contents of a file that must stay small (settings, the running instance's endpoint), read no
// further than one byte past the limit so that a huge or endless file costs nothing.
struct SmallFile {
    std::string bytes;
    bool too_large = false;  // the file holds more than the limit; `bytes` is then incomplete
};

// Reads the open file `fd` to its end or one byte past the limit, and closes it. Callers open the
// file themselves: a missing file or a failed open means different things to each of them.
util::Result<SmallFile> read_small_file(int fd, std::size_t limit);

}  // namespace orlith
