#pragma once

#include <optional>
#include <string>
#include <vector>

#include "workspace/vael/follow/follow.h"
#include "workspace/vael/guidance/walkthrough.h"
#include "workspace/vael/vael.h"

// What of the companion's state is not yet a part of its own (reading along and the walkthrough),
// for the files that define its members; every other file includes vael.h alone and goes through
// the companion's operations.
namespace workspace::vael {

struct Vael::State {
    // The walkthrough started or paused; none. A demonstration keeps its progress in it.
    std::optional<guidance::Walkthrough> walkthrough;
    // The keys of notices the writer asked not to hear again, oldest first.
    std::vector<std::string> quiet;
    // Reading along, on this computer's choice.
    bool follows = false;
    bool watches_voice = false;
    follow::Follow following;
};

}  // namespace workspace::vael
