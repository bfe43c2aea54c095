#pragma once

#include <string_view>

#include "vorn/app/app.h"
#include "vorn/element/view.h"
#include "vorn/window/window.h"
#include "workspace/sharing/sharing.h"

// The small dialog in which the writer makes, copies, protects and turns off the project's view
// link. It keeps no link state of its own: every frame draws what `Sharing` holds, and each control
// calls one `Sharing` operation.
namespace workspace::sharing::popup {

// The texts of the link row for a state of `Sharing`.
struct LinkTexts {
    std::string_view status;
    std::string detail;
    std::string_view button;
};
LinkTexts link_texts(Sharing const& sharing);
// The error row's text; empty when there is none.
std::string_view error_text(Sharing const& sharing);
// "0 views", "1 view", "1000 views".
std::string views(std::uint64_t count);
// Whether the Require password switch shows on.
bool password_on(Sharing const& sharing);

inline constexpr std::string_view protected_placeholder = "********************";

class SharePopup {
public:
    SharePopup(vorn::Entity<Sharing> sharing, vorn::FocusHandle return_focus, vorn::Window& window,
               vorn::Context<SharePopup>& cx);

    vorn::FocusHandle focus_handle() const { return focus_handle_; }
    vorn::Entity<Sharing> const& sharing() const { return sharing_; }

    // Keeps the password field's placeholder and disabled flag in step with the link.
    void sync_password(vorn::Context<SharePopup>& cx);
    void act_on_link(vorn::Context<SharePopup>& cx);
    // Escape anywhere in the popup or in the password field: a password being typed is abandoned,
    // not saved, then the popup asks to close.
    void dismiss(vorn::Window& window, vorn::Context<SharePopup>& cx);
    // A press outside: what the field holds is committed as when the writer leaves it.
    void pressed_outside(vorn::Window& window, vorn::Context<SharePopup>& cx);

    vorn::AnyElement render(vorn::Window& window, vorn::Context<SharePopup>& cx);

private:
    void close(vorn::Window& window, vorn::Context<SharePopup>& cx);
    bool field_focused(vorn::Window& window, vorn::App& app) const;
    vorn::AnyElement render_link(Sharing const& sharing, vorn::Window& window, vorn::Context<SharePopup>& cx);
    vorn::AnyElement render_password(Sharing const& sharing, vorn::Window& window, vorn::Context<SharePopup>& cx);
    vorn::AnyElement render_management(Sharing const& sharing, vorn::Window& window, vorn::Context<SharePopup>& cx);

    vorn::Entity<Sharing> sharing_;
    vorn::Subscription observer_;
    vorn::Subscription blur_;
    vorn::Subscription field_events_;
    vorn::FocusHandle focus_handle_;
    vorn::FocusHandle return_focus_;
};

}  // namespace workspace::sharing::popup
