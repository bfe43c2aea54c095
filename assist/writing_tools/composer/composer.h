#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "assist/host/assist_host.h"
#include "assist/prompts/request.h"
#include "assist/writing_tools/composer/ticker.h"
#include "util/shared_string.h"

// The Ask and Instruct composers: a text area for a question or an instruction, its send button,
// the model to use and, while nothing is typed, the suggested prompts.
namespace assist::writing_tools::composer {

enum class Mode : std::uint8_t { Ask, Instruct };

// The texts and ids of one mode, chosen together.
struct Texts {
    std::string_view title;
    std::string_view field_label;
    std::string_view placeholder;
    std::string_view model_label;
    std::string_view send_label;
    std::string_view strip_label;
    // In the ids: "{}-composer", "send-{}", "{}-suggestions".
    std::string_view word;
    // "{}-control" is the model choice's id.
    std::string_view model_stem;
    std::string_view menu_id;
    std::string_view menu_label;
};

Texts const& texts(Mode mode);

struct Composer {
    Mode mode = Mode::Ask;
    // The model the writer picked here; none keeps the host's default.
    std::optional<util::SharedString> model;
    bool models_open = false;
    // What the rules suggest for the selected text, and the service request of the selection as
    // it was when the composer opened, under which the service's answer is found.
    prompts::PromptSuggestions rules;
    std::optional<prompts::PromptSuggestionsRequest> request;
    ticker::Ticker ticker;
};

// The mode's model list from the host (none until the catalog was read) and its default key.
std::optional<std::vector<host::CatalogModel>> const& models(host::AssistHost const& host, Mode mode);
util::SharedString const& default_model(host::AssistHost const& host, Mode mode);

// The key the composer sends: the writer's pick, else the host's default.
util::SharedString effective_model(host::AssistHost const& host, Composer const& composer);

// What the model choice shows: "Loading models", the chosen model's name, "Automatic" or
// "Selected model unavailable".
util::SharedString model_choice_label(host::AssistHost const& host, Composer const& composer);

}  // namespace assist::writing_tools::composer
