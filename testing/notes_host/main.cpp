// Answers for a notes application in the tests: given a fixture folder and a question, prints the
// fixture's answer for the question's operation and ends as the fixture says. For an operation OP:
//   OP.out     what goes to standard output (none: nothing)
//   OP.err     what goes to standard error
//   OP.status  the exit status, in decimal (none: 0)
//   OP.sleep   present: the host waits here until it is stopped
// and the question's arguments are written to OP.args, one a line, for the test to read back.
#include <chrono>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>

namespace {

std::string whole(std::string const& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: notes-host FIXTURE OPERATION [ARGUMENT...]\n";
        return 2;
    }
    std::string const base = std::string(argv[1]) + "/" + argv[2];
    {
        std::ofstream arguments(base + ".args", std::ios::binary);
        for (int i = 2; i < argc; ++i) {
            arguments << argv[i] << '\n';
        }
    }
    if (std::ifstream(base + ".sleep")) {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    }
    std::cout << whole(base + ".out") << std::flush;
    std::cerr << whole(base + ".err") << std::flush;
    auto const status = whole(base + ".status");
    return status.empty() ? 0 : std::stoi(status);
}
