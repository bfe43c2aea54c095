#pragma once

#include "workspace/vael/state.h"
#include "workspace/vael/vael.h"

namespace workspace::vael {

// What the companion keeps, for the tests and benchmarks that set up or check a state no
// operation reaches or shows (a turn half-streamed, a walkthrough at a given step, the dock's look).
struct VaelTestView {
    static Vael::State& of(Vael& vael) { return *vael.state_; }
    static Vael::State const& of(Vael const& vael) { return *vael.state_; }
};

}  // namespace workspace::vael
