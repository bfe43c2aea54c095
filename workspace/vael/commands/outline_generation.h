#pragma once

namespace workspace::vael::actions {
class Executors;
}  // namespace workspace::vael::actions

// The companion's "generate_outline": the page's outline, shown beside it, gets new scenes the way
// the writer would add them, and the receipt names the scenes it saved.
namespace workspace::vael::outline_generation {

// Installs the executor of "generate_outline" in the companion's rows.
void install(actions::Executors& rows);

}  // namespace workspace::vael::outline_generation
