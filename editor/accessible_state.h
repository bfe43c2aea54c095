#pragma once

// The page as assistive technology reads it: its text as last read, kept only while it reads so
// that an unchanged page is not flattened again, and the frame the page drew last, which the text's
// layout reads as the page scrolls.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

#include "editor/accessible_text.h"
#include "editor/blocks.h"

namespace editor {

class AccessibleState {
public:
    // The page's text, read again from `blocks` where they changed since: not at all while the
    // page is the one of `revision` that it was read at, so that a wheel step or a caret's frame
    // does not walk a long page's paragraphs, and after edits only the blocks they replaced.
    std::shared_ptr<vorn::A11yText const> const& read(blocks::Blocks const& blocks, std::uint64_t revision)
    {
        if (!text_) {
            text_ = accessible::page_text(blocks, nullptr);
        } else if (revision != read_at_) {
            text_ = kept_ ? accessible::page_text(blocks, text_, kept_->head, kept_->tail)
                          : accessible::page_text(blocks, text_);
        }
        read_at_ = revision;
        kept_.reset();
        return text_;
    }
    // An edit replaced the blocks `change` names in a list of `old_size`: the blocks before and
    // after them keep the text last read, as they did through the edits before since it was read.
    void edited(blocks::Change const& change, std::size_t old_size)
    {
        if (!text_) {
            return;
        }
        std::size_t const tail = old_size - change.old_end;
        kept_ = kept_ ? Kept{std::min(kept_->head, change.first), std::min(kept_->tail, tail)} : Kept{change.first, tail};
    }
    // Where readers find the last text read on screen: one layout while the page and the scale
    // stay, as it reads whichever frame was drawn last, so that a frame that changed neither hands
    // assistive technology the page's node as it was.
    std::shared_ptr<vorn::A11yTextLayout const> const& layout(document::Node const& page, double scale)
    {
        if (!layout_ || layout_at_ != read_at_ || layout_scale_ != scale) {
            layout_ = accessible::page_text_layout(drawn_, text_, page, scale);
            layout_at_ = read_at_;
            layout_scale_ = scale;
        }
        return layout_;
    }
    // A frame was drawn.
    void drew(std::shared_ptr<frame::Frame const> frame) { drawn_->frame = std::move(frame); }

private:
    // The blocks every edit since the text was read left alone at either end.
    struct Kept {
        std::size_t head = 0;
        std::size_t tail = 0;
    };

    std::shared_ptr<vorn::A11yText const> text_;
    std::uint64_t read_at_ = 0;
    std::optional<Kept> kept_;
    std::shared_ptr<vorn::A11yTextLayout const> layout_;
    std::uint64_t layout_at_ = 0;
    double layout_scale_ = 0.0;
    std::shared_ptr<accessible::DrawnFrame> drawn_ = std::make_shared<accessible::DrawnFrame>();
};

}  // namespace editor
