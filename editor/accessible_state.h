#pragma once

// The page as assistive technology reads it: its text as last read, kept only while it reads so
// that an unchanged page is not flattened again, and the frame the page drew last, which the text's
// layout reads as the page scrolls.

#include <memory>

#include "editor/accessible_text.h"
#include "editor/blocks.h"

namespace editor {

class AccessibleState {
public:
    // The page's text, read again from `blocks` where they changed since.
    std::shared_ptr<vorn::A11yText const> const& read(blocks::Blocks const& blocks)
    {
        text_ = accessible::page_text(blocks, text_);
        return text_;
    }
    std::shared_ptr<accessible::DrawnFrame const> drawn() const { return drawn_; }
    // A frame was drawn.
    void drew(std::shared_ptr<frame::Frame const> frame) { drawn_->frame = std::move(frame); }

private:
    std::shared_ptr<vorn::A11yText const> text_;
    std::shared_ptr<accessible::DrawnFrame> drawn_ = std::make_shared<accessible::DrawnFrame>();
};

}  // namespace editor
