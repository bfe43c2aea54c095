#include "orlith/run.h"
#include "orlith/serve.h"

// The start-up road without a display: settings, launch arguments, the single-instance lock and
// the handoff, with the owner logging each activation it serves until SIGINT or SIGTERM. The
// two-process tests drive it, since the application itself needs an X server.
int main(int argc, char** argv)
{
    orlith::block_stop_signals();
    return orlith::main(argc, argv, orlith::serve_activations);
}
