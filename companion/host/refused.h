#pragma once

#include <expected>
#include <memory>
#include <optional>
#include <string_view>

#include "api/vael/run.h"

// How a companion action that was not carried out, or not in full, is reported: the result the
// receipt carries (for a refusal: nothing done, the sentence, the code) and the receipt's outcome.
namespace workspace::vael::actions {

namespace run = api::vael::run;

struct Refused {
    run::ActionResult result;
    run::Outcome outcome = run::Outcome::failed;
};

// What carrying out one command ends in.
using Carried = std::expected<run::ActionResult, std::unique_ptr<Refused>>;

// The receipt of what carrying out the action ended in: its result, succeeded, or the refusal's
// result with the refusal's outcome.
run::Receipt receipt_of(api::vael::ActionId id, Carried const& carried);

// The sentence of a command this version does not carry out, or not yet.
inline constexpr std::string_view unsupported = "This version of Orlith can't do that yet. Nothing was changed.";
inline constexpr std::string_view unsupported_code = "unsupported_action";

// A refusal decided before anything was looked at: no context.
std::unique_ptr<Refused> refused(std::string_view sentence, std::optional<std::string_view> code,
                                 run::Outcome outcome = run::Outcome::failed);

// The refusal of a command whose feature is not in this version.
inline std::unique_ptr<Refused> not_yet() { return refused(unsupported, unsupported_code); }

}  // namespace workspace::vael::actions
