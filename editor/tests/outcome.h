#pragma once

#include <expected>
#include <optional>
#include <string>

#include "editor/commands/edit.h"
#include "editor/tests/notation.h"

namespace editor::notation {

// What a command did, as one comparable text: the page after it with its selection, "nothing",
// or "error: ..." with the refusal.
inline std::string outcome(commands::Edit const& edit)
{
    return print(edit.transaction.doc(), edit.anchor, edit.head);
}

template <typename Error>
std::string outcome(std::expected<commands::Edit, Error> const& result)
{
    return result ? outcome(*result) : "error: " + result.error().message();
}

template <typename Error>
std::string outcome(std::expected<std::optional<commands::Edit>, Error> const& result)
{
    if (!result) {
        return "error: " + result.error().message();
    }
    return *result ? outcome(**result) : "nothing";
}

}  // namespace editor::notation
