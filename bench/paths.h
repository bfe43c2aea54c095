#pragma once

// Files of the checkout the benchmarks read. Their absolute paths are compiled into paths.cpp
// alone, so that every other unit of a benchmark is the same in each clone and found in the
// compiler cache.
namespace bench {

// The fonts the tests draw with (vorn_linux/text/tests/fonts/fonts.conf).
char const* test_fonts_conf();
// The typing trace every editing benchmark replays (testing/data/editing-traces/seph-blog1.json.gz).
char const* editing_trace();
// The collaboration peer's own benchmark of the same trace (testing/collab/bench-yjs.mjs).
char const* yjs_bench();

}  // namespace bench
