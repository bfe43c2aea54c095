#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// The assistant's answers to the companion's page readings, by fixed rules over what it is sent:
//   recap  "You left off at “{}”." with the last sentence of the page's tail
//   read   a reaction on the page's longest sentence and on each sentence of at most six words,
//          in page order, with the ids "reaction-1", "reaction-2", …
namespace standin::assistant {

std::string recap_for(std::string_view tail);

// The reactions as comments: id, kind "reaction", paragraph, quote and content.
nlohmann::json reactions_for(std::string_view text);

}  // namespace standin::assistant
