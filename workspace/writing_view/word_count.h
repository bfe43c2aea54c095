#pragma once

#include <cstddef>

#include "vorn/app/app.h"
#include "vorn/element/element.h"
#include "vorn/geometry/geometry.h"

namespace vorn {
class Window;
}

// The header's word count as a view of its own. Every new word changes the count; drawn as part
// of the writing view, each would draw the window again from its root. Drawn apart at a place of
// the label's size, a count whose label keeps that size draws the label alone.
namespace workspace::writing_view::word_count {

class WordCount {
public:
    explicit WordCount(std::size_t words) : words_(words) {}

    std::size_t words() const { return words_; }
    // The new count; drawn again only when `shown`, as a view not on screen has no place to draw at.
    void set_words(std::size_t words, bool shown, vorn::Context<WordCount>& cx);

    vorn::AnyElement render(vorn::Window& window, vorn::Context<WordCount>& cx);

private:
    std::size_t words_;
};

// The size the label of `words` takes in the header's type: its place, which the header lays out.
vorn::Size<vorn::Pixels> label_size(std::size_t words, vorn::Window& window, vorn::App& app);

// The label drawn as its own view at a place of `size`.
vorn::AnyElement placed(vorn::Entity<WordCount> const& count, vorn::Size<vorn::Pixels> size);

}  // namespace workspace::writing_view::word_count
