// Whether Vael may read the writer's files and notes.

#include "workspace/vael/computer/reads_files.h"

namespace workspace::vael::computer {

bool reads_files(local::LocalStore const& local) { return computer_use::consented(local, reads_files_switch); }

}  // namespace workspace::vael::computer
