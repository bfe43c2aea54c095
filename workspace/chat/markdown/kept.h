#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "workspace/chat/markdown/blocks.h"

// Finished answers' blocks kept by their text, so that a frame draws an answer without reading it
// again. What one frame did not draw is forgotten at the next.
namespace workspace::chat::markdown {

class KeptBlocks {
public:
    // The blocks of a text that no longer grows.
    std::shared_ptr<std::vector<Block> const> blocks(std::string const& text);
    // Starts a frame: drops the texts the last one did not draw.
    void next_frame();

private:
    struct Kept {
        std::shared_ptr<std::vector<Block> const> blocks;
        bool drawn = true;
    };
    std::unordered_map<std::string, Kept> kept_;
};

}  // namespace workspace::chat::markdown
