// Block layouts kept from frame to frame.

#include "editor/layout_cache.h"

#include <iterator>

#include "editor/text_runs.h"

namespace editor::placement {

// Finds, stores and ages shaped layouts by node address. A hit needs equal setting, text and runs,
// and stamps the entry with the current frame even though `find` is const; `next_frame` drops
// entries by that stamp.
std::shared_ptr<layout::BlockLayout const> LayoutCache::find(document::Node const& node, Setting const& setting,
                                                             util::SharedString const& text,
                                                             std::span<vorn::TextRun const> runs) const
{
    auto it = entries_.find(node.get());
    if (it == entries_.end()) {
        return nullptr;
    }
    Entry const& entry = it->second;
    if (!(entry.setting == setting) || entry.text != text || !same_runs(entry.runs, runs)) {
        return nullptr;
    }
    entry.used = frame_;
    return entry.layout;
}

void LayoutCache::keep(document::Node const& node, Setting const& setting, util::SharedString const& text,
                       std::vector<vorn::TextRun> runs, std::shared_ptr<layout::BlockLayout const> layout)
{
    entries_.insert_or_assign(node.get(), Entry{node, setting, text, std::move(runs), std::move(layout), frame_});
}

void LayoutCache::next_frame()
{
    // Runs before the counter moves: when frame 5 ends, a stamp of 4 stays and 3 goes. Adding to
    // `used` avoids an unsigned underflow at frame 0.
    std::erase_if(entries_, [&](auto const& item) { return item.second.used + 1 < frame_; });
    ++frame_;
}

}  // namespace editor::placement
