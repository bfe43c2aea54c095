#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "testing/service/service.h"

namespace standin {

// A failure the stand-in program is told to give, as "METHOD PATH KIND": KIND is a 5xx status
// (answered with the service's error envelope), "drop" (the connection closes without a reply) or
// "garbage" (a 200 whose body is not JSON) or "hold" (the route answers once POST /standin/release
// has come). It answers the next request to that path once; a "{}" segment of PATH matches any one.
struct ScriptedFailure {
    std::string method;
    std::string path;
    Script script;
};

std::optional<ScriptedFailure> parse_scripted_failure(std::string_view text);

}  // namespace standin
