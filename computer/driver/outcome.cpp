#include "computer/driver/outcome.h"

namespace computer::driver {

std::string_view code_name(Code code)
{
    switch (code) {
    case Code::invalid_arguments: return "invalid_arguments";
    case Code::app_not_found: return "app_not_found";
    case Code::window_not_found: return "window_not_found";
    case Code::stale_snapshot: return "stale_snapshot";
    case Code::element_not_found: return "element_not_found";
    case Code::not_accessible: return "not_accessible";
    case Code::orlith_itself: return "orlith_itself";
    case Code::unsupported: return "unsupported";
    case Code::timed_out: return "timed_out";
    }
    return "unsupported";
}

Outcome Outcome::of(Failure const& failure)
{
    Outcome outcome;
    outcome.text = failure.sentence;
    outcome.structured = Json{{"code", code_name(failure.code)}};
    outcome.is_error = true;
    return outcome;
}

}  // namespace computer::driver
