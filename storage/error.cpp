// The store's error: how each kind is made and what it says.

#include "storage/error.h"

namespace storage {

StorageError StorageError::folder(std::error_code error) { return {Kind::Folder, error}; }
StorageError StorageError::newer_schema(std::int64_t version) { return {Kind::NewerSchema, version}; }
StorageError StorageError::corrupt(char const* what) { return {Kind::Corrupt, what}; }
StorageError StorageError::revision_too_large(std::uint64_t revision) { return {Kind::RevisionTooLarge, revision}; }
StorageError StorageError::unreadable(std::string reader_error) { return {Kind::Unreadable, std::move(reader_error)}; }
StorageError StorageError::unwritable(std::string writer_error) { return {Kind::Unwritable, std::move(writer_error)}; }
StorageError StorageError::sqlite(sqlite::DatabaseError error) { return {Kind::Sqlite, std::move(error)}; }

std::string StorageError::message() const
{
    switch (kind_) {
    case Kind::Folder: return "the folder for the local store could not be created";
    case Kind::NewerSchema:
        return fmt::format("the local store was written by a newer version of Orlith (schema {})", schema());
    case Kind::Corrupt:
        return fmt::format("the local store holds a value this version cannot read: {}", corrupt_value());
    case Kind::RevisionTooLarge: return fmt::format("revision {} is too large for the local store", revision());
    case Kind::Unreadable: return "a kept list was written in a shape this version cannot read";
    case Kind::Unwritable: return "a list could not be kept in the local store";
    case Kind::Sqlite: return "the local store could not be read or written";
    }
    return {};
}

std::string StorageError::source() const
{
    switch (kind_) {
    case Kind::Folder: return folder_error().message();
    case Kind::Unreadable:
    case Kind::Unwritable: return std::get<std::string>(value_);
    case Kind::Sqlite: return database_error().message;
    default: return {};
    }
}

std::string StorageError::debug() const
{
    switch (kind_) {
    case Kind::Folder: return fmt::format("Folder({})", folder_error().message());
    case Kind::NewerSchema: return fmt::format("NewerSchema({})", schema());
    case Kind::Corrupt: return fmt::format("Corrupt(\"{}\")", corrupt_value());
    case Kind::RevisionTooLarge: return fmt::format("RevisionTooLarge({})", revision());
    case Kind::Unreadable: return fmt::format("Unreadable({})", source());
    case Kind::Unwritable: return fmt::format("Unwritable({})", source());
    case Kind::Sqlite: return fmt::format("Sqlite({}: {})", database_error().code, source());
    }
    return {};
}

util::Error StorageError::to_error() const
{
    std::string const cause = source();
    if (cause.empty()) {
        return util::Error(message());
    }
    return util::Error::wrap(util::Error(cause), message());
}

}  // namespace storage
