// Reading and checking one file for a chat message, with its preview.

#include "workspace/chat/attachments/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include "util/base64.h"
#include "util/log.h"
#include "util/utf8.h"
#include "vorn/assets/image_bytes.h"
#include "vorn/scene/decoders/png_encoder.h"
#include "workspace/account/names.h"
#include "workspace/chat/attachments/file_types.h"
#include "workspace/chat/attachments/thumbnail.h"

namespace workspace::chat::attachments {

namespace reading {

constexpr std::string_view target = "workspace::chat::attachments";

// Closes the descriptor it holds.
struct Descriptor {
    // A negative value means there is nothing to close, which covers a failed open.
    int fd = -1;
    explicit Descriptor(int fd) : fd(fd) {}
    // Two copies would close the same descriptor number twice, and the second close could hit a
    // file opened in between.
    Descriptor(Descriptor const&) = delete;
    Descriptor& operator=(Descriptor const&) = delete;
    ~Descriptor()
    {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

// Gives the raw bytes of the last component, which need not be valid UTF-8. A path such as "/" has
// an empty last component, and "." or ".." names no file of its own.
std::optional<std::string> final_name(std::filesystem::path const& path)
{
    std::string name = path.filename().native();
    if (name.empty() || name == "." || name == "..") {
        return std::nullopt;
    }
    return name;
}

std::string size_message(FileType const& row)
{
    return row.image ? fmt::format("Image exceeds {}MB limit", row.limit_mb) : fmt::format("File exceeds {}MB limit", row.limit_mb);
}

// The file's bytes; none when it holds more than `limit`, told from its size before anything is
// read and from reading one byte past the limit, for a file that grew since. Only a regular file is read (links followed): a FIFO or
// a device would block the reader or never end, and passes a size check as empty.
std::expected<std::optional<std::vector<std::uint8_t>>, std::string> read_regular(std::filesystem::path const& path, std::uint64_t limit)
{
    std::error_code error;
    auto const status = std::filesystem::status(path, error);
    if (error) {
        return std::unexpected(error.message());
    }
    if (!std::filesystem::is_regular_file(status)) {
        return std::unexpected(std::string("not a regular file"));
    }
    // Non-blocking, so that a file swapped for a FIFO since the check cannot hold the open.
    Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) {
        return std::unexpected(std::string(std::strerror(errno)));
    }
    // Asks the open descriptor, not the path again, so the kind and size belong to the very file
    // that is read below, even if the path was replaced after the first check.
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) {
        return std::unexpected(std::string(std::strerror(errno)));
    }
    if (!S_ISREG(info.st_mode)) {
        return std::unexpected(std::string("not a regular file"));
    }
    std::uint64_t const size = static_cast<std::uint64_t>(info.st_size);
    if (size > limit) {
        return std::nullopt;
    }
    // The one byte beyond the limit tells a file that is exactly full from one that is too large:
    // with a limit of 5,242,880 the buffer may reach 5,242,881.
    std::uint64_t const cap = limit + 1;
    // One byte more than the reported size leaves room for the read that finds the end. For a
    // 2-byte file the buffer holds 3: the first read gives 2, the next gives 0, and nothing is
    // reallocated.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::min<std::uint64_t>(size + 1, cap)));
    std::size_t filled = 0;
    for (;;) {
        // A full buffer must grow before the next read, since a read of zero bytes returns 0 and
        // would pass for the end of the file. From 3 bytes it grows to 3 × 2 + 4096 = 4102, or to
        // the cap if that is smaller.
        if (filled == bytes.size()) {
            if (bytes.size() >= cap) {
                break;
            }
            bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size() * 2 + 4096, cap)));
        }
        ssize_t const got = ::read(file.fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            // A signal interrupted the read before any data came, so it is tried again.
            if (errno == EINTR) {
                continue;
            }
            return std::unexpected(std::string(std::strerror(errno)));
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    if (filled > limit) {
        return std::nullopt;
    }
    bytes.resize(filled);
    return bytes;
}

// Decodes the bytes without regard to the file's name. A picture that cannot be decoded refuses
// the whole file; the details go to the log and the caller gets one fixed message.
std::expected<std::shared_ptr<vorn::platform::Image const>, std::string> make_preview(std::vector<std::uint8_t> const& bytes)
{
    auto decoded = vorn::decode_raster_bytes(bytes, "an attachment");
    if (!decoded) {
        util::log::warn(target, "an attached image could not be decoded: {}", decoded.error().debug());
        return std::unexpected(std::string("Failed to process image"));
    }
    vorn::ImageFrame const& picture = (*decoded)->frame(0);
    auto const [width, height] = preview_size(picture.width, picture.height);
    auto png = vorn::encode_png(thumbnail(picture, width, height));
    if (!png) {
        util::log::warn(target, "an image preview could not be encoded: {}", png.error());
        return std::unexpected(std::string("Failed to process image"));
    }
    return vorn::platform::Image::from_bytes(vorn::platform::ImageFormat::Png, std::move(*png));
}

// The type is settled before the disk is touched, because the row supplies the limit; an
// unsupported name is therefore refused even if no such file exists.
std::expected<ReadFile, std::string> read_checked(std::filesystem::path const& path, std::string const& name)
{
    auto const extension = extension_of(path);
    if (!extension) {
        return std::unexpected(std::string("Unsupported file type: unknown"));
    }
    auto const row = file_type(*extension);
    if (!row) {
        return std::unexpected(fmt::format("Unsupported file type: .{}", *extension));
    }
    auto bytes = read_regular(path, row->limit_bytes());
    if (!bytes) {
        util::log::warn(target, "{} could not be read: {}", name, bytes.error());
        return std::unexpected(std::string("Failed to read file"));
    }
    // The outer result says whether the file could be read, the inner optional whether it fitted
    // the limit.
    if (!*bytes) {
        return std::unexpected(size_message(*row));
    }
    std::shared_ptr<vorn::platform::Image const> preview;
    if (row->image) {
        auto made = make_preview(**bytes);
        if (!made) {
            return std::unexpected(std::move(made.error()));
        }
        preview = std::move(*made);
    }
    // The bytes are moved, not copied, so this has to come after the preview is made from them.
    // The MIME view points at the static table and outlives the local row.
    return ReadFile{util::SharedString(name), row->mime,
                    std::make_shared<std::vector<std::uint8_t> const>(std::move(**bytes)), std::move(preview)};
}

}  // namespace reading

std::string attachment_name(std::filesystem::path const& path)
{
    auto const name = reading::final_name(path);
    // Invalid UTF-8 is replaced for display only; the file is opened by its original path.
    return name ? util::utf8::lossy(*name) : std::string("attachment");
}

std::optional<std::string> extension_of(std::filesystem::path const& path)
{
    auto const name = reading::final_name(path);
    if (!name) {
        return std::nullopt;
    }
    std::size_t const dot = name->rfind('.');
    // "archive.tar.gz" gives "gz" and ".profile" gives none, but "draft." gives an empty
    // extension, which is then refused as ".".
    if (dot == std::string::npos || dot == 0) {
        return std::nullopt;
    }
    return account::lower_case(util::utf8::lossy(std::string_view(*name).substr(dot + 1)));
}

std::pair<std::uint32_t, std::uint32_t> preview_size(std::uint32_t width, std::uint32_t height)
{
    if (width == 0 || height == 0) {
        return {1, 1};
    }
    // The smaller ratio makes both sides fit. For 100 × 400 it is min(1.6, 0.4) = 0.4, giving 40 ×
    // 160. It may exceed 1, so small pictures are enlarged.
    double const ratio = std::min(double(preview_side) / width, double(preview_side) / height);
    auto const side = [&](std::uint32_t length) {
        // A very thin picture would round to nothing: 5000 × 1 has the ratio 0.032, and its height
        // of 0.032 is raised to 1.
        return static_cast<std::uint32_t>(std::clamp(std::round(length * ratio), 1.0, double(preview_side)));
    };
    return {side(width), side(height)};
}

std::expected<ReadFile, std::string> read(std::filesystem::path const& path)
{
    std::string const name = attachment_name(path);
    auto read = reading::read_checked(path, name);
    if (!read) {
        return std::unexpected(fmt::format("{}: {}", name, read.error()));
    }
    return read;
}

// A file without bytes is encoded as empty content.
realtime::chat::ChatFile ReadFile::encode() const
{
    std::span<std::uint8_t const> content;
    if (bytes) {
        content = *bytes;
    }
    return {std::string(name.view()), std::string(mime), util::base64::encode(content)};
}

}  // namespace workspace::chat::attachments
