#pragma once

#include "orlith/run.h"
#include "vorn/app/app.h"

// The application's start inside the platform's event loop: the application globals and the
// components' actions, then the services built off the main thread, then the main window and the
// activations served for the rest of the run.
namespace orlith {

void initialize(Started started, vorn::App& app);

}  // namespace orlith
