#pragma once

#include <span>

#include "api/chat_meta.h"
#include "vorn/elements/div.h"

// The issues of a passage review under an answer: numbered, each its type, the quote and why.
namespace workspace::chat::review {

vorn::Div render_issues(std::span<api::chat_meta::FeedbackIssue const> issues, vorn::App& app);

}  // namespace workspace::chat::review
