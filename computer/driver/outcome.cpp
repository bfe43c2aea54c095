// A tool's outcome.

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

std::string written(util::json::Writer&& writer)
{
    return std::move(writer).finish().value_or("{}");
}

Outcome Outcome::of(Failure const& failure)
{
    Outcome outcome;
    outcome.text = failure.sentence;
    auto structured = content_writer();
    structured.begin_object().key("code").string(code_name(failure.code)).end_object();
    outcome.structured = written(std::move(structured));
    outcome.is_error = true;
    return outcome;
}

}  // namespace computer::driver
