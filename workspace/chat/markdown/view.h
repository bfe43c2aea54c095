#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "theme/type_scale.h"
#include "util/shared_string.h"
#include "vorn/base/entity_map.h"
#include "vorn/element/element.h"
#include "vorn/element/element_id.h"
#include "vorn/geometry/color.h"
#include "workspace/chat/markdown/blocks.h"

namespace workspace::chat::markdown::images {
class AnswerImages;
}

// A Markdown text drawn as formatted, selectable text: an answer, a chat file, the companion's or
// the canvas chat's answer. It is read again on every draw unless the caller gives it the blocks
// it kept, and keeps nothing between draws but the link under the pointer.
namespace workspace::chat::markdown::view {

// Called with a passage's plain text when the writer presses its "Insert".
using InsertHandler = std::shared_ptr<std::function<void(std::string const&, vorn::Window&, vorn::App&)>>;

struct Markdown {
    // The selection region's and the root's id; every id a draw makes lies beneath it.
    vorn::ElementId id;
    util::SharedString source;
    // Without it, passages look like quotes and offer no button.
    InsertHandler on_insert;
    // Without it, no picture is drawn or fetched.
    std::optional<vorn::Entity<images::AnswerImages>> images;
    // The body type, with its face as the font choice.
    theme::TypeStyle style = theme::type_scale::body_large;
    // While the text is still arriving.
    bool streaming = false;
    // The blocks of `source`, when the caller kept them from an earlier draw.
    std::shared_ptr<std::vector<Block> const> parsed;

    vorn::AnyElement render(vorn::Window& window, vorn::App& app) &&;
};

// The link under the pointer of one text with links, kept by the window under the text's id.
struct HoveredLink {
    std::optional<std::size_t> index;
};

// One draw of a `Markdown`: its ids are positional, a kind and a counter shared by every kind,
// taken in drawing order ("text-1", "insert-2").
class Drawing {
public:
    Drawing(vorn::ElementId parent, InsertHandler on_insert, std::optional<vorn::Entity<images::AnswerImages>> images,
            theme::TypeStyle style)
        : parent_(std::move(parent)), on_insert_(std::move(on_insert)), images_(std::move(images)), style_(style)
    {
    }

    vorn::AnyElement block(Block const& block, std::size_t depth, vorn::Hsla colour, vorn::Window& window, vorn::App& app);
    vorn::AnyElement text(Inline const& content, theme::TypeStyle const& style, vorn::Hsla colour, vorn::Window& window,
                          vorn::App& app);
    std::vector<vorn::AnyElement> cells(std::vector<Inline> const& cells, theme::TypeStyle const& style, vorn::Hsla colour,
                                        vorn::Window& window, vorn::App& app);
    vorn::AnyElement quote(std::vector<Block> const& blocks, std::size_t depth, vorn::Window& window, vorn::App& app);
    vorn::ElementId next_id(std::string_view kind);
    // The picture once its image is ready; otherwise nothing, and the image is asked for.
    std::optional<vorn::AnyElement> picture(Picture const& picture, vorn::Window& window, vorn::App& app);

private:
    vorn::AnyElement paragraph(Inline const& content, vorn::Hsla colour, vorn::Window& window, vorn::App& app);
    vorn::AnyElement heading(block::Heading const& heading, vorn::Hsla colour, vorn::Window& window, vorn::App& app);
    vorn::AnyElement list(block::List const& list, std::size_t depth, vorn::Hsla colour, vorn::Window& window, vorn::App& app);
    vorn::AnyElement passage(std::vector<Block> const& blocks, std::size_t depth, vorn::Window& window, vorn::App& app);
    vorn::AnyElement code(std::string const& text, vorn::App& app);
    vorn::AnyElement table(block::Table const& table, vorn::Window& window, vorn::App& app);
    vorn::AnyElement rule(vorn::App& app);

    vorn::ElementId parent_;
    std::uint64_t counter_ = 0;
    InsertHandler on_insert_;
    std::optional<vorn::Entity<images::AnswerImages>> images_;
    theme::TypeStyle style_;
};

// The type of a heading of `level`: levels 3 to 6 share one.
theme::TypeStyle heading_style(std::uint8_t level);

// The bullet of an unordered list at nesting `depth`.
std::string_view bullet(std::size_t depth);

}  // namespace workspace::chat::markdown::view
