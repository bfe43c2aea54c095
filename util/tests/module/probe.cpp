// The tests' module: a table with one entry point.

#include "util/tests/module/probe.h"

namespace {

int twice(int n) { return 2 * n; }

Probe const probe{{Probe::version, sizeof(Probe)}, &twice};

}  // namespace

ORLITH_MODULE(probe)
