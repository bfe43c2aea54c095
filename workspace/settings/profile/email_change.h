#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "ui/text_field/text_field.h"
#include "util/shared_string.h"
#include "vorn/app/app.h"
#include "connection/connection.h"

// The dialog that changes the address the writer signs in with: the new address, a six-digit code
// the service sends to it, and the confirmed change.
namespace workspace::settings::profile::email_change {

enum class EmailChangeStep { Address, Code, Done };

struct Closed {};
struct Changed {
    std::string email;
};
struct SessionEnded {};
using EmailChangeEvent = std::variant<Closed, Changed, SessionEnded>;

struct SendingCode {
    vorn::Task<void> task;
};
struct Verifying {
    vorn::Task<void> task;
};
using PendingRequest = std::variant<SendingCode, Verifying>;

// Trimmed of white space and lower-cased, as addresses are compared and sent.
std::string normalized_address(std::string_view text);
// The sentence for a failed request (the ended session's own message included).
std::string refusal_sentence(connection::RequestError const& error);

class EmailChange {
public:
    EmailChange(connection::Connection connection, util::SharedString account_email, vorn::Window& window,
                vorn::Context<EmailChange>& cx);

    void send_code(vorn::Window& window, vorn::Context<EmailChange>& cx);
    void verify(vorn::Context<EmailChange>& cx);
    void back(vorn::Window& window, vorn::Context<EmailChange>& cx);
    void close(vorn::Context<EmailChange>& cx);

    EmailChangeStep step() const { return step_; }
    std::optional<PendingRequest> const& pending() const { return pending_; }
    std::optional<util::SharedString> const& error() const { return error_; }
    std::string const& sent_to() const { return sent_to_; }
    vorn::Entity<ui::text_field::TextField> const& email_field() const { return email_field_; }
    vorn::Entity<ui::text_field::TextField> const& code_field() const { return code_field_; }

    vorn::AnyElement render(vorn::Window& window, vorn::Context<EmailChange>& cx);

private:
    void refused(connection::RequestError const& error, vorn::Context<EmailChange>& cx);
    void clear_error(vorn::Context<EmailChange>& cx);

    connection::Connection connection_;
    util::SharedString account_email_;
    vorn::Entity<ui::text_field::TextField> email_field_;
    vorn::Entity<ui::text_field::TextField> code_field_;
    EmailChangeStep step_ = EmailChangeStep::Address;
    std::string sent_to_;
    std::string changed_to_;
    std::optional<PendingRequest> pending_;
    std::optional<util::SharedString> error_;
    vorn::Subscription email_events_;
    vorn::Subscription code_events_;
};

}  // namespace workspace::settings::profile::email_change
