// Reading one part of an office package after checking the whole archive.

#include "computer/docx/package.h"

#include <array>
#include <memory>
#include <optional>

#include <zip.h>

namespace computer::docx {

namespace {

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

std::optional<Archive> open_archive(std::span<std::uint8_t const> bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source == nullptr) {
        zip_error_fini(&error);
        return std::nullopt;
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    zip_error_fini(&error);
    if (archive == nullptr) {
        zip_source_free(source);
        return std::nullopt;
    }
    return Archive(archive);
}

// The checks of the whole archive before any entry is inflated.
std::optional<ReadError> refused(zip_t* archive, Limits limits)
{
    auto const entries = zip_get_num_entries(archive, 0);
    std::uint64_t inflated = 0;
    for (zip_int64_t i = 0; i < entries; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0) {
            return ReadError::Invalid;
        }
        if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE) {
            return ReadError::Encrypted;
        }
        if ((stat.valid & ZIP_STAT_NAME) != 0 && std::string_view(stat.name).ends_with("vbaProject.bin")) {
            return ReadError::Macros;
        }
        if ((stat.valid & ZIP_STAT_SIZE) != 0) {
            inflated += stat.size;
            if (inflated > limits.inflated_bytes) {
                return ReadError::TooLarge;
            }
        }
    }
    return std::nullopt;
}

// The entry's bytes, never more than `limit`: the sizes an archive states are not believed.
std::optional<std::string> entry(zip_t* archive, char const* name, std::uint64_t limit)
{
    zip_file_t* file = zip_fopen(archive, name, 0);
    if (file == nullptr) {
        return std::nullopt;
    }
    std::string text;
    std::array<char, 64 * 1024> chunk{};
    for (;;) {
        auto const got = zip_fread(file, chunk.data(), chunk.size());
        if (got < 0 || text.size() + static_cast<std::uint64_t>(got) > limit) {
            zip_fclose(file);
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        text.append(chunk.data(), static_cast<std::size_t>(got));
    }
    zip_fclose(file);
    return text;
}

}  // namespace

std::expected<std::string, ReadError> package_part(std::span<std::uint8_t const> bytes, char const* name, Limits limits)
{
    auto archive = open_archive(bytes);
    if (!archive) {
        return std::unexpected(ReadError::Invalid);
    }
    if (auto refusal = refused(archive->get(), limits)) {
        return std::unexpected(*refusal);
    }
    auto part = entry(archive->get(), name, limits.inflated_bytes);
    if (!part) {
        return std::unexpected(ReadError::Invalid);
    }
    return std::move(*part);
}

}  // namespace computer::docx
