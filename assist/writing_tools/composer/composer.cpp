// The composers' texts and model choice.

#include "assist/writing_tools/composer/composer.h"

#include <algorithm>

namespace assist::writing_tools::composer {

// Picks a mode's texts, model list and default key, and works out which model key applies and how
// to label it. The writer's pick wins over the host's default, and the label is looked up by that
// same effective key, so the two agree. The list and default come back as references into the
// host, which must outlive their use.
Texts const& texts(Mode mode)
{
    // The values follow the field order of Texts; all are string views, so a swapped pair would
    // still compile.
    static Texts const ask{"Ask about selection", "Question about the selection", "Ask about this writing", "Ask model",
                           "Send question",       "Suggested questions",          "ask",                    "ask-composer-model",
                           "ask-models",          "Ask model options"};
    static Texts const instruct{"Rewrite selection",   "Inline edit instruction", "How should Orlith edit this?", "Rewrite model",
                                "Send edit instruction", "Suggested edits",        "instruct",                     "rewrite-model",
                                "rewrite-models",      "Rewrite model options"};
    return mode == Mode::Ask ? ask : instruct;
}

std::optional<std::vector<host::CatalogModel>> const& models(host::AssistHost const& host, Mode mode)
{
    return mode == Mode::Ask ? host.chat_models : host.writing_models;
}

util::SharedString const& default_model(host::AssistHost const& host, Mode mode)
{
    return mode == Mode::Ask ? host.chat_model : host.writing_model;
}

util::SharedString effective_model(host::AssistHost const& host, Composer const& composer)
{
    return composer.model.value_or(default_model(host, composer.mode));
}

util::SharedString model_choice_label(host::AssistHost const& host, Composer const& composer)
{
    auto const& listed = models(host, composer.mode);
    if (!listed) {
        return "Loading models";
    }
    util::SharedString const key = effective_model(host, composer);
    auto const found = std::ranges::find(*listed, key, &host::CatalogModel::key);
    if (found != listed->end()) {
        return found->display_name;
    }
    // Reached when the list, even an empty one, lacks the key. Only the label changes:
    // effective_model still returns the unlisted key.
    return key.empty() ? util::SharedString("Automatic") : util::SharedString("Selected model unavailable");
}

}  // namespace assist::writing_tools::composer
