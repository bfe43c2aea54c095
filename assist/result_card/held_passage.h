#pragma once

// How a card opens over the editor's selection: the selection's ordered ends and plain text, and
// the editor holding that passage with a callback that draws the card, so that the editor holds
// the card's only strong handle and releasing the passage drops the card.

#include <expected>
#include <functional>
#include <memory>
#include <string>

#include "document/position.h"
#include "editor/editor.h"
#include "vorn/element/view.h"

namespace assist::result_card {

struct Selected {
    document::Position from = 0;
    document::Position to = 0;
    // As `text_between` reads it for the assist features, untrimmed.
    std::string text;
};

[[nodiscard]] std::expected<Selected, document::PositionError> selected(editor::Editor const& editor);

template <typename Card>
void hold(vorn::Entity<editor::Editor> const& editor, Selected const& passage, vorn::Entity<Card> card, vorn::App& app)
{
    auto draw = std::make_shared<std::function<vorn::AnyElement(vorn::Window&, vorn::App&)>>(
        [card = std::move(card)](vorn::Window&, vorn::App&) { return vorn::into_any_element(vorn::AnyView(card)); });
    app.update_entity(editor, [&](editor::Editor& e, vorn::Context<editor::Editor>& cx) {
        e.hold_passage(passage.from, passage.to, std::move(draw), cx);
    });
}

}  // namespace assist::result_card
