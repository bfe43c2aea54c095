#pragma once

#include <cstdio>
#include <sys/types.h>

#include <nlohmann/json.hpp>

namespace collab::yjs::testing {

// The yjs peer process (testing/collab/peer.mjs), one JSON command and answer per line.
class NodePeer {
public:
    NodePeer();
    ~NodePeer();
    NodePeer(NodePeer const&) = delete;
    NodePeer& operator=(NodePeer const&) = delete;

    // Sends one command; throws when the peer reports an error or is gone.
    nlohmann::ordered_json call(nlohmann::ordered_json const& command);

private:
    pid_t pid_ = -1;
    std::FILE* to_ = nullptr;
    std::FILE* from_ = nullptr;
};

}  // namespace collab::yjs::testing
