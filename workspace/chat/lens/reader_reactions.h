#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "api/lens.h"
#include "vorn/element/element.h"
#include "vorn/elements/div.h"
#include "workspace/chat/target_preview/pointer.h"

namespace workspace::chat {
class ChatPanel;
}

// A lens answer's persona header, and the reader-reactions report: what readers of an audience
// will remember and what they might ask, each item pointing at its source in the page.
namespace workspace::chat::lens {

// The persona's picture and display name, in a row.
vorn::Div persona_name(api::lens::Persona persona);

}  // namespace workspace::chat::lens

namespace workspace::chat::lens::reader_reactions {

// The audience trimmed, or "Readers".
[[nodiscard]] std::string audience_label(api::lens::ReaderReactions const& reactions);
// Nothing to show but the heading.
[[nodiscard]] bool empty(api::lens::ReaderReactions const& reactions);

// Makes an element the one of a pointer into the page.
using Pointing = std::function<vorn::Div(vorn::Div, target_preview::Pointer const&)>;

// The report of answer `index`; `markdown` is the answer's own text, shown when the report is empty.
vorn::AnyElement render_report(std::size_t index, api::lens::ReaderReactions const& reactions, vorn::AnyElement markdown,
                               Pointing const& pointing, vorn::App& app);

}  // namespace workspace::chat::lens::reader_reactions
