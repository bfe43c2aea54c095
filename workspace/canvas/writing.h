#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "api/canvas.h"
#include "realtime/chat/request.h"

// The cards as the companion is shown them: bounded texts, so a request stays small however
// long the writer's cards grow.
namespace workspace::canvas::writing {

inline constexpr std::size_t title_limit = 240;
inline constexpr std::size_t focus_body_limit = 6000;
inline constexpr std::size_t reference_body_limit = 1200;
inline constexpr std::size_t most_references = 10;
inline constexpr std::string_view title_marker = " [title truncated]";
inline constexpr std::string_view body_marker = "\n[card body truncated]";

// The number of Unicode scalars in the text, a malformed byte counting as one.
std::size_t characters(std::string_view text);

// The up to `count` characters (Unicode scalars) that follow the first `skip` ones; a malformed
// byte counts as one character and comes out as U+FFFD, so a chunk never splits a character.
std::string chunk(std::string_view text, std::size_t skip, std::size_t count);

// The text without white space at either end; when it has more than `limit` characters (Unicode
// scalars), its first ones followed by `marker`, `limit` characters in all when the limit is at
// least the marker's length. Malformed bytes count as U+FFFD, so the result is valid UTF-8.
std::string truncated(std::string_view text, std::size_t limit, std::string_view marker);

// One card with its title and its stored body cut to their limits; a blank title is "Untitled".
realtime::chat::CanvasCardContext context_card(api::canvas::Card const& card, std::size_t body_limit);

}  // namespace workspace::canvas::writing
