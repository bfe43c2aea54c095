// A tool's outcome.

#include "computer/driver/outcome.h"

#include "computer/driver/answers.h"

namespace computer::driver {

Outcome Outcome::of(Failure const& failure)
{
    Outcome outcome;
    outcome.text = failure.sentence;
    // The code travels only in the structured content, since the text holds nothing but the
    // sentence.
    outcome.structured = content(Refused{failure.code});
    outcome.is_error = true;
    return outcome;
}

}  // namespace computer::driver
