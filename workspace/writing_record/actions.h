/*
 * Declares the actions that open the writing record, leave it and pick a model in its evidence
 * log, together with the key context its keys apply in. The action types derive from TypedAction
 * with themselves as the argument and give their name and documentation as constants.
 * OpenWritingRecord and ChooseModel carry data and compare by it, while BackToEditor carries none.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "vorn/input/action.h"

namespace workspace::writing_record {

struct OpenWritingRecord : vorn::TypedAction<OpenWritingRecord> {
    static constexpr std::string_view action_name = "workspace::OpenWritingRecord";
    static constexpr std::string_view documentation =
        "Opens the writing record of `project` for its page `page`, as the page\noptions' Writing record does.";
    static constexpr bool json_buildable = false;
    std::string project;
    std::optional<std::string> page;

    OpenWritingRecord() = default;
    OpenWritingRecord(std::string project, std::optional<std::string> page) : project(std::move(project)), page(std::move(page)) {}
    // Written out because a defaulted comparison would also have to compare the TypedAction base.
    friend bool operator==(OpenWritingRecord const& a, OpenWritingRecord const& b)
    {
        return a.project == b.project && a.page == b.page;
    }
};

// Which AI operations the evidence log asks the service for.
struct ModelChoice {
    struct All {
        friend bool operator==(All const&, All const&) = default;
    };
    // The operations whose model was not recorded.
    struct NotRecorded {
        friend bool operator==(NotRecorded const&, NotRecorded const&) = default;
    };
    struct Model {
        std::string key;
        friend bool operator==(Model const&, Model const&) = default;
    };
    // A default-constructed variant holds its first alternative, so a ModelChoice or ChooseModel
    // made without arguments means All. Moving another type to the front would change that
    // default.
    std::variant<All, NotRecorded, Model> value;

    // NotRecorded counts as a filter too: this is true for the All case alone.
    bool is_all() const { return std::holds_alternative<All>(value); }
    friend bool operator==(ModelChoice const&, ModelChoice const&) = default;
};

// Leaves the writing record for the page or project it was opened from, as "Back to editor" does
// (Escape there).
struct BackToEditor : vorn::TypedAction<BackToEditor> {
    static constexpr std::string_view action_name = "writing_record::BackToEditor";
    static constexpr std::string_view documentation = "Goes back to the page or project the writing record is of.";
    static constexpr bool json_buildable = false;
};

// The writing record's keys apply in this context.
inline constexpr std::string_view key_context = "WritingRecord";

struct ChooseModel : vorn::TypedAction<ChooseModel> {
    static constexpr std::string_view action_name = "writing_record::ChooseModel";
    static constexpr std::string_view documentation = "Shows the receipts of `0`'s model in the log.";
    static constexpr bool json_buildable = false;
    ModelChoice choice;

    ChooseModel() = default;
    explicit ChooseModel(ModelChoice choice) : choice(std::move(choice)) {}
    friend bool operator==(ChooseModel const& a, ChooseModel const& b) { return a.choice == b.choice; }
};

}  // namespace workspace::writing_record
