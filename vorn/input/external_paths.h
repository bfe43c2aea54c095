#pragma once

#include <filesystem>

#include <boost/container/small_vector.hpp>

// ExternalPaths, the paths of files dragged into a window (the value of the drag they become), is
// the clipboard's record of files.
#include "vorn/clipboard/clipboard.h"

namespace vorn {

// What a drag leaving the window hands to the platform: file paths, each marked when it names a
// directory.
struct ExternalDragPayload {
    struct Entry {
        std::filesystem::path path;
        bool is_directory = false;
        friend bool operator==(Entry const&, Entry const&) = default;
    };
    boost::container::small_vector<Entry, 2> entries;
};

}  // namespace vorn
