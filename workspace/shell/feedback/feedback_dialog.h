#pragma once

// The writer's way to send feedback from inside the application: a modal dialog with one text
// area. Sending posts the trimmed text to the service; success closes the dialog, failure keeps
// the text and says how else to reach the makers.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "api/small_replies.h"
#include "ui/text_area/text_area.h"
#include "vorn/app/app.h"
#include "vorn/element/view.h"
#include "connection/connection.h"

namespace workspace::shell::feedback {

enum class FeedbackEvent : std::uint8_t { Closed, SessionEnded };

// Where writers can mail the makers: a value of the deployment, set at start-up. Without one the
// product's own address is shown.
struct SupportAddress {
    std::string email = "support@orlith.app";
};
std::string support_address(vorn::App const& app);

// Sent as the request's "user_agent": this build and its platform.
inline constexpr std::string_view user_agent = "Orlith/0.2.0 (linux)";
inline constexpr std::size_t message_limit = 4000;

// The request for a message already trimmed.
api::feedback::Feedback request(std::string message);

class FeedbackDialog {
public:
    FeedbackDialog(connection::Connection connection, vorn::Entity<ui::text_area::TextArea> text_area,
                   vorn::Context<FeedbackDialog>& cx);

    // A fresh dialog with an empty text area, which takes the keyboard focus. The caller keeps it
    // and subscribes to its events.
    static vorn::Entity<FeedbackDialog> open(connection::Connection connection, vorn::Window& window, vorn::App& app);

    // Sends the message, unless it is blank or a send is under way.
    void send(vorn::Window& window, vorn::Context<FeedbackDialog>& cx);
    // The text area's text without white space at either end.
    std::string trimmed(vorn::App const& app) const;

    bool sending() const { return sending_.has_value(); }
    bool failed() const { return failed_; }
    bool can_send(vorn::App const& app) const { return !sending() && !trimmed(app).empty(); }
    vorn::Entity<ui::text_area::TextArea> const& text_area() const { return text_area_; }

    vorn::AnyElement render(vorn::Window& window, vorn::Context<FeedbackDialog>& cx);

private:
    void sent(connection::RequestResult<void> result, vorn::Context<FeedbackDialog>& cx);

    connection::Connection connection_;
    vorn::Entity<ui::text_area::TextArea> text_area_;
    std::optional<vorn::Task<void>> sending_;
    bool failed_ = false;
    vorn::Subscription subscription_;
};

}  // namespace workspace::shell::feedback
