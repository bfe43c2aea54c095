// The companion's dispatcher: each command kind to the executor that carries it out on this
// window, or to a refusal for what this version does not do.

#include "api/vael/run.h"
#include "workspace/vael/actions/refused.h"
#include "workspace/workspace.h"

namespace workspace {

namespace {

using vael::actions::Carried;
using Kind = api::vael::command::Kind;

vorn::Task<Carried> ready(Carried carried) { return vorn::Task<Carried>::ready(std::move(carried)); }

}  // namespace

vorn::Task<Carried> Workspace::carry_out_vael(api::vael::command::Command const& command, vorn::Window& window,
                                              vorn::Context<Workspace>& cx)
{
    switch (command.kind) {
    case Kind::observe: {
        api::vael::run::ActionResult result;
        result.stage = api::vael::run::Stage::observed;
        result.summary = "Observed the current app and active document.";
        result.context = vael_context(window, cx);
        return ready(std::move(result));
    }
    default:
        // Kinds 26 to 50, and the rows whose features this window does not carry out yet.
        return ready(std::unexpected(vael::actions::not_yet()));
    }
}

}  // namespace workspace
