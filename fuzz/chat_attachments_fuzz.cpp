// Any bytes as a chat attachment's file, read and previewed.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "vorn/assets/image_bytes.h"
#include "workspace/chat/attachments/file_types.h"
#include "workspace/chat/attachments/read_file.h"

namespace {

std::filesystem::path const& folder()
{
    static std::filesystem::path const made = [] {
        auto path = std::filesystem::temp_directory_path() / ("fuzz-chat-attachments-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return made;
}

}  // namespace

// A file the writer attaches holds any bytes under any listed extension. Reading it never fails
// other than by a message, an accepted file keeps every byte, and a picture's preview is a PNG
// within 160 × 160.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    using namespace workspace::chat::attachments;
    for (FileType const& row : file_types()) {
        for (std::string_view extension : row.extensions) {
            std::filesystem::path const path = folder() / ("attached." + std::string(extension));
            std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<char const*>(data), std::streamsize(size));
            auto const read = workspace::chat::attachments::read(path);
            if (!read) {
                if (read.error().empty()) {
                    std::abort();
                }
                continue;
            }
            if (read->mime != row.mime || read->size() != size || (read->preview != nullptr) != row.image) {
                std::abort();
            }
            if (read->preview) {
                auto const preview = vorn::decode_raster_bytes(read->preview->bytes(), "a preview");
                if (!preview || (*preview)->frame(0).width > preview_side || (*preview)->frame(0).height > preview_side) {
                    std::abort();
                }
            }
        }
    }
    return 0;
}
