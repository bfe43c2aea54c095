#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "storage/sqlite.h"

namespace storage::testing {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orlith-storage-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "no temporary folder";
        }
        path_ = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(TempFolder const&) = delete;
    TempFolder& operator=(TempFolder const&) = delete;

    std::filesystem::path const& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Runs SQL on the file directly, as another program (or a user with a database tool) would.
inline void execute(std::filesystem::path const& file, char const* sql)
{
    auto connection = sqlite::Connection::open(file);
    ASSERT_TRUE(connection) << connection.error().message;
    auto ran = connection->execute(sql);
    ASSERT_TRUE(ran) << ran.error().message;
}

// The first column of the first row of a query, as text ("" when there is no row or NULL).
inline std::string query_text(std::filesystem::path const& file, char const* sql)
{
    auto connection = sqlite::Connection::open(file);
    if (!connection) {
        return "error: " + connection.error().message;
    }
    auto statement = connection->prepare(sql);
    if (!statement) {
        return "error: " + statement.error().message;
    }
    auto row = statement->step();
    if (!row || !*row) {
        return "";
    }
    if (auto text = statement->text(0)) {
        return *text;
    }
    if (auto number = statement->integer(0)) {
        return std::to_string(*number);
    }
    return "";
}

}  // namespace storage::testing
