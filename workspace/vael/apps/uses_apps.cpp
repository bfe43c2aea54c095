// Whether Vael may use other applications.

#include "workspace/vael/apps/uses_apps.h"

namespace workspace::vael::apps {

bool uses_apps(local::LocalStore const& local) { return computer_use::consented(local, uses_apps_switch); }

}  // namespace workspace::vael::apps
