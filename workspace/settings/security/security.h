#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "ui/text_field/text_field.h"
#include "vorn/app/app.h"
#include "connection/connection.h"
#include "workspace/settings/section.h"

// The Security section: log out here or everywhere, and ask for the account's deletion.
namespace workspace::settings::security {

// The one word that confirms a deletion, compared byte for byte: a slip of case or a stray space
// leaves the account alone.
inline constexpr std::string_view confirmation_word = "DELETE";

// The sentence for a deletion the service did not accept (the ended session aside).
std::string_view deletion_refusal(connection::RequestError const& error);

struct Editing {};
struct Requesting {
    vorn::Task<void> task;
};
struct Requested {};

// The open deletion dialog.
struct Deletion {
    vorn::Entity<ui::text_field::TextField> field;
    vorn::Subscription field_events;
    std::variant<Editing, Requesting, Requested> state;
    std::optional<std::string> error;
};

class Security {
public:
    explicit Security(connection::Connection connection) : connection_(std::move(connection)) {}

    void log_out_everywhere(vorn::Context<Security>& cx);
    void open_deletion(vorn::Window& window, vorn::Context<Security>& cx);
    void request_deletion(vorn::Context<Security>& cx);
    void close_deletion(vorn::Context<Security>& cx);

    bool ending_sessions() const { return ending_sessions_.has_value(); }
    std::optional<std::string> const& problem() const { return problem_; }
    Deletion const* deletion() const { return deletion_ ? &*deletion_ : nullptr; }

    vorn::AnyElement render(vorn::Window& window, vorn::Context<Security>& cx);

private:
    vorn::AnyElement render_row(std::string_view title, std::string_view description, vorn::AnyElement button, bool last,
                                vorn::App& app);
    vorn::AnyElement render_deletion(vorn::Window& window, vorn::Context<Security>& cx);
    void deletion_answered(vorn::Context<Security>& cx);
    std::string confirmation(vorn::App& app) const;

    connection::Connection connection_;
    std::optional<vorn::Task<void>> ending_sessions_;
    std::optional<std::string> problem_;
    std::optional<Deletion> deletion_;
};

}  // namespace workspace::settings::security
