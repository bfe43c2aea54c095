#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "document/position.h"

namespace editor::agent {

namespace passages {

// One place where a quoted passage was found.
struct PassageMatch {
    std::string excerpt;  // the text around the match, for refusals shown to the writer
    document::Position from = 0;
    document::Position to = 0;
    std::uint32_t ordinal = 0;  // 1-based, in document order across the search

    bool operator==(PassageMatch const&) const = default;
};

}  // namespace passages

// Why a companion edit was not made; its message is the sentence the writer sees.
struct AgentError {
    enum class Kind {
        NotFound,
        FewerOccurrences,
        NoLongerThere,
        Ambiguous,
        Overlapping,
        MixedFormatting,
        DraftPlaceChanged,
        Unplaced,
        Unformattable,
        PageChanged,
        PreviewPending,
    };

    Kind kind;
    std::string passage;
    std::size_t count = 0;
    std::vector<passages::PassageMatch> matches;  // Ambiguous: at most ten
    std::optional<passages::PassageMatch> at;     // MixedFormatting

    static AgentError not_found(std::string passage) { return {Kind::NotFound, std::move(passage)}; }
    static AgentError fewer_occurrences(std::string passage, std::size_t count)
    {
        return {Kind::FewerOccurrences, std::move(passage), count};
    }
    static AgentError no_longer_there(std::string passage) { return {Kind::NoLongerThere, std::move(passage)}; }
    static AgentError ambiguous(std::string passage, std::vector<passages::PassageMatch> matches, std::size_t count)
    {
        return {Kind::Ambiguous, std::move(passage), count, std::move(matches)};
    }
    static AgentError mixed_formatting(std::string passage, passages::PassageMatch at)
    {
        return {Kind::MixedFormatting, std::move(passage), 0, {}, std::move(at)};
    }
    static AgentError plain(Kind kind) { return {kind}; }

    std::string message() const;
};

}  // namespace editor::agent

namespace document {
struct ReplaceError;
}

namespace editor::agent {

// A step the page refused: logged for the developer, and the writer gets only the sentence.
AgentError unplaced(document::ReplaceError const& error);
AgentError unformattable(document::ReplaceError const& error);

// What every change of the companion answers while a proposal shows over the page.
inline std::unexpected<AgentError> preview_pending()
{
    return std::unexpected(AgentError::plain(AgentError::Kind::PreviewPending));
}

}  // namespace editor::agent
