// Parsing a scripted failure.

#include "testing/service/scripted_failure.h"
#include "util/whole_number.h"


namespace standin {

std::optional<ScriptedFailure> parse_scripted_failure(std::string_view text)
{
    auto const first = text.find(' ');
    // With no first space, `second` takes npos as well, because npos + 1 would wrap to 0 and start
    // the search again from the beginning.
    auto const second = first == std::string_view::npos ? first : text.find(' ', first + 1);
    if (second == std::string_view::npos || text.find(' ', second + 1) != std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view const method = text.substr(0, first);
    std::string_view const path = text.substr(first + 1, second - first - 1);
    std::string_view const kind = text.substr(second + 1);
    // A leading space leaves the method empty and two spaces in a row leave the path empty; both
    // are turned down here.
    if (method.empty() || !path.starts_with('/')) {
        return std::nullopt;
    }
    ScriptedFailure failure{std::string(method), std::string(path), {}};
    if (kind == "drop") {
        failure.script = Script::drop();
    } else if (kind == "hold") {
        failure.script = Script::hold();
    } else if (kind == "garbage") {
        failure.script = Script::respond(Reply::json(200, "{\"data\": <not json"));
    } else {
        auto const status = util::whole_number<unsigned>(kind);
        // The range is checked before the cast to 16 bits, where 66036 would be cut down to 500
        // and pass for a real status.
        if (!status || *status < 500 || *status > 599) {
            return std::nullopt;
        }
        failure.script = Script::respond(
            Reply::refusal(std::uint16_t(*status), "unavailable", "The service is unavailable right now."));
    }
    return failure;
}

}  // namespace standin
