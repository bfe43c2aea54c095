#pragma once

#include "util/json.h"

// What the strict JSON fuzz targets read with besides the defaults: every rule a reader may relax,
// and a depth past the default's.
inline util::json::Options relaxed_json_options()
{
    util::json::Options relaxed;
    relaxed.max_depth = 257;
    relaxed.replace_lone_surrogates = true;
    relaxed.keep_numbers_out_of_range = true;
    relaxed.allow_trailing_text = true;
    return relaxed;
}
