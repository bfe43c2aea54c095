#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "api/sharing.h"
#include "ui/text_field/text_field.h"
#include "util/url.h"
#include "vorn/app/app.h"
#include "connection/connection.h"
#include "workspace/reading/reading.h"

// The followed project's view link: what the application knows of it, and every request about it
// (reading it, making one, copying its public URL, requiring or removing a password, turning it
// off). One thing waits at a time: while a read or a write is under way the other operations are
// refused, not queued.
namespace workspace::sharing {

// The kind of write under way, and which write failed last.
enum class Change : std::uint8_t { Generate, Password, Deactivate };

// The deployment's web origin, set at start-up from the sign-in page's address; without it the
// product's own site.
struct WebOrigin {
    util::url::Url origin;
};
util::url::Url web_origin(vorn::App const& app);

inline constexpr std::string_view target = "workspace::sharing";
inline constexpr std::size_t password_limit = 72;
// A link read this long ago is read again when the popup opens.
inline constexpr std::chrono::seconds stale_after{300};
inline constexpr std::chrono::seconds copied_for{2};

using LinkReading = reading::Reading<std::optional<api::share_links::ShareLink>>;

class Sharing {
public:
    Sharing(connection::Connection connection, vorn::Entity<ui::text_field::TextField> password_field,
            util::url::Url web_origin);
    // With its masked password field, labelled "Set share password".
    static vorn::Entity<Sharing> create(connection::Connection connection, util::url::Url web_origin, vorn::App& app);

    // ---- operations; each is refused (does nothing) where it does not apply ----
    void follow(std::string_view project, vorn::Context<Sharing>& cx);
    void read(vorn::Context<Sharing>& cx);
    // The link control: nothing, generate, read again or copy, by the link's state.
    void act_on_link(vorn::Context<Sharing>& cx);
    void generate(vorn::Context<Sharing>& cx);
    void copy(vorn::Context<Sharing>& cx);
    void require_password(bool required, vorn::Context<Sharing>& cx);
    void commit_password(vorn::Context<Sharing>& cx);
    void deactivate(vorn::Context<Sharing>& cx);
    void replace_link(LinkReading next, vorn::Context<Sharing>& cx);
    void forget_link(vorn::Context<Sharing>& cx);
    // Clears the field without committing: the writer abandoned what they typed.
    void abandon_password(vorn::Context<Sharing>& cx);

    // ---- state ----
    // The public URL while there is a link.
    std::optional<std::string> url() const;
    std::optional<std::string> const& project() const { return project_; }
    LinkReading const& link() const { return link_; }
    // The link while it is read and there is one.
    api::share_links::ShareLink const* current() const;
    std::optional<vorn::Instant> read_at() const { return read_at_; }
    std::optional<Change> changing() const { return change_ ? std::optional(change_->first) : std::nullopt; }
    bool reading() const { return read_task_.has_value(); }
    bool busy() const { return reading() || change_.has_value(); }
    bool copied() const { return copied_.has_value(); }
    std::optional<bool> password_choice() const { return password_choice_; }
    std::optional<Change> failed() const { return failed_; }
    vorn::Entity<ui::text_field::TextField> const& password_field() const { return password_field_; }

private:
    // Runs one write; `done(Sharing&, result, cx)` applies its outcome after `change` is cleared.
    template <typename Request, typename Done>
    void start(Change change, Request request, Done done, vorn::Context<Sharing>& cx);
    void clear_field(vorn::Context<Sharing>& cx);

    connection::Connection connection_;
    util::url::Url web_origin_;
    std::optional<std::string> project_;
    LinkReading link_;
    std::optional<vorn::Instant> read_at_;
    std::optional<std::pair<Change, vorn::Task<void>>> change_;
    std::optional<vorn::Task<void>> read_task_;
    std::optional<vorn::Task<void>> copied_;
    vorn::Entity<ui::text_field::TextField> password_field_;
    std::optional<bool> password_choice_;
    std::optional<Change> failed_;
};

}  // namespace workspace::sharing
