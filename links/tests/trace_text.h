#pragma once

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>
#include <zlib.h>

#include "testing/paths/checkout_path.h"

// The final text of the real editing trace in testing/data: 57 KB of prose with Markdown links,
// written by a person (CC BY 4.0, see the trace's README).
namespace links::testing {

inline std::string trace_text()
{
    std::string const path = (test_paths::checkout_path(ORLITH_TEST_DATA) / "editing-traces/seph-blog1.json.gz").string();
    gzFile file = gzopen(path.c_str(), "rb");
    if (file == nullptr) {
        throw std::runtime_error("the editing trace could not be opened: " + path);
    }
    std::string json;
    char buffer[1 << 16];
    int read = 0;
    while ((read = gzread(file, buffer, sizeof buffer)) > 0) {
        json.append(buffer, static_cast<std::size_t>(read));
    }
    gzclose(file);
    return nlohmann::json::parse(json).at("endContent").get<std::string>();
}

}  // namespace links::testing
