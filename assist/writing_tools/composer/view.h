#pragma once

#include "assist/writing_tools/writing_tools.h"

// The Ask and Instruct buttons of the toolbar, and the parts of an open composer.
namespace assist::writing_tools::composer::view {

vorn::AnyElement render_ask(editor::Selection selection, vorn::Window& window, vorn::Context<WritingTools>& cx);
vorn::AnyElement render_instruct(editor::Selection selection, vorn::Window& window, vorn::Context<WritingTools>& cx);

// The row of suggested prompts under the field; drawn only when `list` has entries.
vorn::AnyElement render_suggestions(Composer const& open, std::vector<std::string> const& list, vorn::Context<WritingTools>& cx);
vorn::AnyElement render_model_choice(Composer const& open, host::AssistHost const& host, vorn::Window& window,
                                     vorn::Context<WritingTools>& cx);
// "Writing settings unavailable. Retry before generating." with its retry button.
vorn::AnyElement render_retry(vorn::Window& window, vorn::Context<WritingTools>& cx);

}  // namespace assist::writing_tools::composer::view
