// The absolute paths of the checkout's files the benchmarks read.

#include "bench/paths.h"

namespace bench {

char const* test_fonts_conf() { return ORLITH_TEST_FONTS_CONF; }
char const* editing_trace() { return ORLITH_EDITING_TRACE; }
char const* yjs_bench() { return ORLITH_YJS_BENCH; }

}  // namespace bench
