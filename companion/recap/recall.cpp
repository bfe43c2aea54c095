// The rules of what the companion recalls of a visit: one offer a visit, one note a minute.
#include "companion/recap/recall.h"

namespace workspace::vael::recap {

void Recall::begin_visit(std::string project, std::optional<std::uint64_t> kept_time)
{
    state_.visit = Visit{kept_time, std::move(project)};
    state_.offered = false;
    state_.noted_at.reset();
}

std::optional<std::uint64_t> Recall::offer()
{
    if (!state_.visit || state_.offered) {
        return std::nullopt;
    }
    state_.offered = true;
    return state_.visit->kept_time;
}

std::optional<std::string> Recall::note(runtime::Instant now)
{
    if (!state_.visit) {
        return std::nullopt;
    }
    // A clock read before the last note counts as no time passed.
    if (state_.noted_at && (now < *state_.noted_at || now - *state_.noted_at < note_every)) {
        return std::nullopt;
    }
    state_.noted_at = now;
    return state_.visit->project;
}

void Recall::arrived(std::optional<Recap> recap)
{
    state_.request.reset();
    if (recap) {
        state_.recap = std::move(recap);
    }
}

void Recall::dismiss()
{
    state_.recap.reset();
    state_.request.reset();
}

}  // namespace workspace::vael::recap
