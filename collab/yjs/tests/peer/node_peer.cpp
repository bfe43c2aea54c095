// A Node script run as a peer process.

#include "collab/yjs/tests/peer/node_peer.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace collab::yjs::testing {

namespace {

std::string yjs_peer_script()
{
    char const* script = std::getenv("COLLAB_PEER_SCRIPT");
    if (!script) {
        throw std::runtime_error("COLLAB_PEER_SCRIPT is not set");
    }
    return script;
}

}  // namespace

NodePeer::NodePeer() : NodePeer(yjs_peer_script(), {}) {}

NodePeer::NodePeer(std::string const& script, std::vector<std::string> const& options)
{
    std::vector<std::string> arguments{"node"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back(script);
    std::vector<char*> argv;
    for (auto& argument : arguments) {
        // These pointers lead into the strings of arguments, so that vector must be complete
        // before this loop and stay unchanged until execvp.
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    int in[2];
    int out[2];
    if (pipe(in) != 0 || pipe(out) != 0) {
        throw std::runtime_error("no pipes for the peer");
    }
    pid_ = fork();
    if (pid_ == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        close(in[1]);
        close(out[0]);
        execvp("node", argv.data());
        // Reached only when node cannot be started. Unlike exit, it does not flush stdio buffers
        // copied from the parent.
        _exit(127);
    }
    // The parent must drop the child's ends: while it held out[1] itself, reading would never see
    // the end of output after the peer exits.
    close(in[0]);
    close(out[1]);
    to_ = fdopen(in[1], "w");
    from_ = fdopen(out[0], "r");
}

NodePeer::~NodePeer()
{
    // Closing the peer's input comes before waiting, as a script that reads until its input ends
    // would otherwise never exit and waitpid would block.
    if (to_) {
        std::fclose(to_);
    }
    if (from_) {
        std::fclose(from_);
    }
    if (pid_ > 0) {
        int status = 0;
        waitpid(pid_, &status, 0);
    }
}

nlohmann::ordered_json NodePeer::call(nlohmann::ordered_json const& command)
{
    std::string const line = command.dump() + "\n";
    // The flush is needed because a pipe is buffered: without it both sides could wait for each
    // other.
    if (std::fputs(line.c_str(), to_) < 0 || std::fflush(to_) != 0) {
        throw std::runtime_error("the peer is gone");
    }
    return answer();
}

nlohmann::ordered_json NodePeer::answer()
{
    std::string answer;
    char buffer[65536];
    // One read takes at most 65,535 characters, so a longer line is gathered in pieces until its
    // newline.
    while (std::fgets(buffer, sizeof buffer, from_)) {
        answer += buffer;
        if (!answer.empty() && answer.back() == '\n') {
            break;
        }
    }
    if (answer.empty()) {
        throw std::runtime_error("the peer did not answer (is node installed and testing/ set up?)");
    }
    auto json = nlohmann::ordered_json::parse(answer);
    if (json.contains("error")) {
        throw std::runtime_error("peer: " + json["error"].get<std::string>());
    }
    return json;
}

}  // namespace collab::yjs::testing
