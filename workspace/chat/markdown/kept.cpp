// Finished answers' blocks kept by their text.

#include "workspace/chat/markdown/kept.h"

#include <iterator>

namespace workspace::chat::markdown {

// Reads a text into blocks once and shares the result for as long as each frame asks for it.
// next_frame must run before a frame's blocks calls, as it drops entries not marked since its last
// run.
std::shared_ptr<std::vector<Block> const> KeptBlocks::blocks(std::string const& text)
{
    auto [found, added] = kept_.try_emplace(text);
    if (added) {
        found->second.blocks = std::make_shared<std::vector<Block> const>(blocks::read(text, false));
    }
    found->second.drawn = true;
    return found->second.blocks;
}

void KeptBlocks::next_frame()
{
    std::erase_if(kept_, [](auto const& entry) { return !entry.second.drawn; });
    for (auto& [text, kept] : kept_) {
        kept.drawn = false;
    }
}

}  // namespace workspace::chat::markdown
