#include "orlith/run.h"
#include "orlith/serve.h"

int main(int argc, char** argv)
{
    // Before any thread exists, so that the stop signals reach only the activation loop.
    orlith::block_stop_signals();
    return orlith::main(argc, argv, orlith::serve_activations);
}
