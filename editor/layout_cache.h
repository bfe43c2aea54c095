#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "document/node.h"
#include "editor/layout.h"
#include "editor/placement.h"

// Block layouts kept from one frame to the next. A block is shaped again only when its node, its
// setting or its composed runs changed, so a keystroke reshapes the one block it touched.
namespace editor::placement {

class LayoutCache {
public:
    // The kept layout of this node shaped from exactly this text, runs and setting, if any.
    std::shared_ptr<layout::BlockLayout const> find(document::Node const& node, Setting const& setting,
                                                    util::SharedString const& text,
                                                    std::span<vorn::TextRun const> runs) const;
    void keep(document::Node const& node, Setting const& setting, util::SharedString const& text,
              std::vector<vorn::TextRun> runs, std::shared_ptr<layout::BlockLayout const> layout);

    // Starts a frame: layouts neither this frame nor the last one used are dropped.
    void next_frame();

    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        // Held so that the address the entry is found by cannot be reused by another node.
        document::Node node;
        Setting setting;
        util::SharedString text;
        std::vector<vorn::TextRun> runs;
        std::shared_ptr<layout::BlockLayout const> layout;
        mutable std::uint64_t used = 0;
    };

    std::unordered_map<document::NodeData const*, Entry> entries_;
    std::uint64_t frame_ = 0;
};

}  // namespace editor::placement
