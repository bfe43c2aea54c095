#pragma once

#include <expected>
#include <optional>

#include "document/mark.h"
#include "document/replace.h"
#include "document/position.h"
#include "document/transaction.h"

namespace editor::commands {

// How an edit groups in the undo history: typing and deleting merge with a neighbouring edit of
// the same kind; a standalone edit is always its own step.
enum class HistoryKind { Typing, Deleting, Standalone };

// The result of every command that changes the page: the transaction over the document it was
// given, and what the editor shows after applying it.
struct Edit {
    document::Transaction transaction;
    // The marks the next typed text takes; none leaves that to the caret's position.
    std::optional<document::MarkSet> stored_marks;
    document::Position anchor = 0;
    document::Position head = 0;
    HistoryKind history_kind = HistoryKind::Standalone;
};

// What a structural command answers: nothing to do (absent), an edit, or the model's refusal.
using MaybeEdit = std::expected<std::optional<Edit>, document::ReplaceError>;

[[nodiscard]] inline MaybeEdit refused(document::ReplaceError error) { return std::unexpected(std::move(error)); }

// An edit that always applies when it was built.
[[nodiscard]] inline MaybeEdit applies(std::expected<Edit, document::ReplaceError> edit)
{
    if (!edit) {
        return refused(edit.error());
    }
    return std::optional<Edit>(std::move(*edit));
}

}  // namespace editor::commands
