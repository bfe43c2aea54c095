#pragma once

#include "vorn/app/app.h"

// The companion's "generate_outline": the page's outline, shown beside it, gets new scenes the way
// the writer would add them, and the receipt names the scenes it saved.
namespace workspace::vael::outline_generation {

// Installs the executor of "generate_outline" in the application's companion rows.
void install(vorn::App& app);

}  // namespace workspace::vael::outline_generation
