/*
 * Pairs a nothing-done result, built from the sentence and optional code, with the caller's
 * outcome, owned by the caller.
 */
#include "workspace/vael/actions/refused.h"

namespace workspace::vael::actions {

std::unique_ptr<Refused> refused(std::string_view sentence, std::optional<std::string_view> code, run::Outcome outcome)
{
    return std::make_unique<Refused>(Refused{run::ActionResult::nothing(sentence, code), outcome});
}

}  // namespace workspace::vael::actions
