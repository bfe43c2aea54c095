/*
 * Opens a store on a fresh file for each test and lets a test run raw SQL on that same file
 * through a separate connection.
 */
#pragma once

#include <gtest/gtest.h>

#include "storage/store.h"
#include "storage/tests/temp_folder.h"

namespace storage::testing {

// A freshly opened store in its own temporary folder.
class StoreTest : public ::testing::Test {
protected:
    StoreTest()
    {
        auto opened = Store::open(file());
        if (!opened) {
            ADD_FAILURE() << opened.error().debug();
        }
        store_.emplace(std::move(*opened));
    }

    std::filesystem::path file() const { return temp_ / "orlith.sqlite"; }
    Store const& store() const { return *store_; }
    void sql(char const* statement) const { execute(file(), statement); }

private:
    // Declared before `store_`, so the store is destroyed first and its folder removed after it.
    TempFolder temp_;
    std::optional<Store> store_;
};

}  // namespace storage::testing
