#pragma once

#include <cstdio>
#include <string>
#include <sys/types.h>
#include <vector>

#include <nlohmann/json.hpp>

namespace collab::yjs::testing {

// A Node script as a peer process, one JSON command and answer per line: by default the yjs peer
// (testing/collab/peer.mjs).
class NodePeer {
public:
    NodePeer();
    // `script` run by node with `options` before it.
    NodePeer(std::string const& script, std::vector<std::string> const& options);
    ~NodePeer();
    NodePeer(NodePeer const&) = delete;
    NodePeer& operator=(NodePeer const&) = delete;

    // Sends one command; throws when the peer reports an error or is gone.
    nlohmann::ordered_json call(nlohmann::ordered_json const& command);
    // The next line the peer writes, read as JSON; throws as `call` does.
    nlohmann::ordered_json answer();

private:
    pid_t pid_ = -1;
    std::FILE* to_ = nullptr;
    std::FILE* from_ = nullptr;
};

}  // namespace collab::yjs::testing
