#pragma once

// A manuscript's chapters, a row each: the chapter's title in a field, a switch for whether it is
// drafted and a button that opens it. The last chapter opened is said above the list.

#include <string>
#include <vector>

#include "ui/text_field/text_field.h"
#include "vorn/app/context.h"
#include "vorn/elements/div.h"
#include "vorn/elements/scroll_handle.h"

namespace chapter_list {

class ChapterList {
public:
    ChapterList(std::size_t chapters, vorn::Context<ChapterList>& cx);

    vorn::Div render(vorn::Window& window, vorn::Context<ChapterList>& cx);

private:
    std::vector<vorn::Entity<ui::text_field::TextField>> titles_;
    std::vector<bool> drafted_;
    std::string opened_ = "No chapter opened yet";
    vorn::ScrollHandle scroll_;
};

}  // namespace chapter_list
