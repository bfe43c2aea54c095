#pragma once

#include <string>
#include <string_view>

#include "computer/driver/arguments.h"
#include "util/json.h"

namespace computer::driver {

// A call's arguments from their JSON text, kept with the tree they view. Neither copied nor moved:
// the tree views the text this holds.
class Given {
public:
    Given(std::string_view json) : text_(json), tree_(util::json::parse(text_).value()) {}
    Given(char const* json) : Given(std::string_view(json)) {}
    Given(std::string const& json) : Given(std::string_view(json)) {}
    Given(Given const&) = delete;
    Given& operator=(Given const&) = delete;

    operator Arguments() const { return Arguments(tree_.root()); }
    std::string const& text() const { return text_; }

private:
    std::string text_;
    util::json::Document tree_;
};

}  // namespace computer::driver
