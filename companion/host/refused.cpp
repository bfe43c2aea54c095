// Reporting a companion action that was not carried out.

#include "companion/host/refused.h"

namespace workspace::vael::actions {

std::unique_ptr<Refused> refused(std::string_view sentence, std::optional<std::string_view> code, run::Outcome outcome)
{
    return std::make_unique<Refused>(Refused{run::ActionResult::nothing(sentence, code), outcome});
}

run::Receipt receipt_of(api::vael::ActionId id, Carried const& carried)
{
    if (carried) {
        return run::Receipt{std::move(id), run::Outcome::succeeded, *carried};
    }
    return run::Receipt{std::move(id), carried.error()->outcome, carried.error()->result};
}

}  // namespace workspace::vael::actions
