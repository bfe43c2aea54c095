// The project's view link and its requests.

#include "workspace/sharing/sharing.h"

#include "util/log.h"
#include "util/utf8.h"
#include "vorn/platform/platform.h"
#include "connection/on_main.h"
#include "workspace/sharing/public_url.h"

namespace workspace::sharing {

namespace {

using api::share_links::ShareLink;
using ui::text_field::TextField;

// Used only when no WebOrigin global is set.
constexpr std::string_view product_site = "https://orlith.app";

// Null both when there is no reading and when the reading says the project has no link. The
// pointer looks into the reading passed in, so it must be used before that reading is moved or
// replaced.
std::string const* token_of(LinkReading const& link)
{
    auto const* value = link.value();
    return value && *value ? &(*value)->share_token : nullptr;
}

}  // namespace

util::url::Url web_origin(vorn::App const& app)
{
    if (app.has_global<WebOrigin>()) {
        return app.global<WebOrigin>().origin;
    }
    // The parse result is dereferenced unchecked, so the constant above has to remain a
    // well-formed URL.
    return *util::url::Url::parse(product_site);
}

Sharing::Sharing(connection::Connection connection, vorn::Entity<TextField> password_field, util::url::Url web_origin)
    : connection_(std::move(connection)), web_origin_(std::move(web_origin)), password_field_(std::move(password_field))
{
}

// The field is made first because the Sharing entity takes its handle. The second initializer
// captures by reference and moves its arguments out, so it can run only once.
vorn::Entity<Sharing> Sharing::create(connection::Connection connection, util::url::Url web_origin, vorn::App& app)
{
    auto field = app.new_entity<TextField>([](vorn::Context<TextField>& cx) {
        TextField made(util::SharedString::from_static("Set share password"), cx);
        made = std::move(made).secret();
        made.limit = password_limit;
        return made;
    });
    return app.new_entity<Sharing>([&](vorn::Context<Sharing>&) {
        return Sharing(std::move(connection), std::move(field), std::move(web_origin));
    });
}

ShareLink const* Sharing::current() const
{
    auto const* value = link_.value();
    return value && *value ? &**value : nullptr;
}

std::optional<std::string> Sharing::url() const
{
    auto const* link = current();
    return link ? public_url(web_origin_, link->share_token) : std::nullopt;
}

// ---- reading ---------------------------------------------------------------------------------

void Sharing::follow(std::string_view project, vorn::Context<Sharing>& cx)
{
    // Another project drops everything known about the previous one. With both tasks gone busy()
    // is false, so the code below goes straight on to read. Following the same project again keeps
    // the link, the typed password and any request under way.
    if (!project_ || *project_ != project) {
        project_ = std::string(project);
        link_ = LinkReading::not_read();
        read_at_.reset();
        // Their replies belong to the previous project and must never be applied.
        read_task_.reset();
        change_.reset();
        failed_.reset();
        forget_link(cx);
    }
    vorn::Instant const now = cx->background_executor().now();
    // A read stamped later than now counts as fresh, so a clock that stepped back reads nothing.
    if (link_.is_read() && read_at_ && (*read_at_ > now || now - *read_at_ < stale_after)) {
        cx.notify();
        return;
    }
    // For the same project a read or write may still be running; its own reply will notify, so no
    // second read starts here. A link aged 299 seconds returned above, and one aged exactly 300
    // seconds gets here.
    if (!busy()) {
        read(cx);
    } else {
        cx.notify();
    }
}

void Sharing::read(vorn::Context<Sharing>& cx)
{
    if (!project_) {
        return;
    }
    // The project name is copied into the request, so it does not depend on project_ while the
    // call is under way.
    auto call = connection::run(cx, connection_, [project = *project_](api::Client const& client, std::string const& token) {
        return client.share_link(token, project);
    });
    read_task_ = cx.spawn([call = std::move(call)](vorn::WeakEntity<Sharing> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto result = co_await std::move(call);
        auto alive = self.update(cx, [&](Sharing& sharing, vorn::Context<Sharing>& cx) {
            // Cleared before the notify below, so observers redraw with reading() already false.
            sharing.read_task_.reset();
            // Stamped for a failed read as well. The freshness test in follow() also asks for
            // is_read(), so the stamp alone does not make a reading fresh.
            sharing.read_at_ = cx->background_executor().now();
            if (result) {
                sharing.replace_link(LinkReading::read(std::move(*result)), cx);
            } else {
                reading::warn_unread("share link", result.error().display());
                sharing.replace_link(LinkReading::failed(), cx);
            }
            cx.notify();
        });
        if (!alive) {
            util::log::debug(target, "the workspace closed while the share link loaded");
        }
    });
    cx.notify();
}

// A failed reading is tested first and leads only to another read. A link then means copy, and a
// finished reading without a link means generate. A link that was never read matches no branch, so
// nothing happens.
void Sharing::act_on_link(vorn::Context<Sharing>& cx)
{
    if (link_.is_failed()) {
        if (!reading()) {
            read(cx);
        }
    } else if (current()) {
        copy(cx);
    } else if (link_.is_read()) {
        generate(cx);
    }
}

// Compares share tokens, not whole links: a reply for the same "tok-1" with a new view count keeps
// the typed password and the copied indicator, while "tok-1" giving way to no link or another
// token clears them. The comparison must come before the move, since both pointers look into the
// two readings.
void Sharing::replace_link(LinkReading next, vorn::Context<Sharing>& cx)
{
    std::string const* now_token = token_of(link_);
    std::string const* next_token = token_of(next);
    // Past the first test both pointers are null or both are set, so checking now_token is enough
    // before dereferencing next_token.
    if ((now_token == nullptr) != (next_token == nullptr) || (now_token && *now_token != *next_token)) {
        forget_link(cx);
    }
    link_ = std::move(next);
}

// Drops what belonged to one particular link. Resetting copied_ also drops its timer. It does not
// notify; the callers here do so afterwards.
void Sharing::forget_link(vorn::Context<Sharing>& cx)
{
    copied_.reset();
    password_choice_.reset();
    clear_field(cx);
}

void Sharing::abandon_password(vorn::Context<Sharing>& cx)
{
    clear_field(cx);
    cx.notify();
}

void Sharing::clear_field(vorn::Context<Sharing>& cx)
{
    cx->update_entity(password_field_, [](TextField& field, vorn::Context<TextField>& cx) { field.set_text("", cx); });
}

// ---- writing ---------------------------------------------------------------------------------

template <typename Request, typename Done>
void Sharing::start(Change change, Request request, Done done, vorn::Context<Sharing>& cx)
{
    auto call = connection::run(cx, connection_, std::move(request));
    // A read under way is abandoned: its reply would undo what this write changes.
    read_task_.reset();
    auto task = cx.spawn([call = std::move(call), done = std::move(done)](vorn::WeakEntity<Sharing> self,
                                                                          vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto result = co_await std::move(call);
        auto alive = self.update(cx, [&](Sharing& sharing, vorn::Context<Sharing>& cx) {
            // Cleared before done runs, so the outcome is applied with no write under way, and the
            // single notify after it shows both changes at once.
            sharing.change_.reset();
            done(sharing, std::move(result), cx);
            cx.notify();
        });
        if (!alive) {
            util::log::debug(target, "the workspace closed while the share link changed");
        }
    });
    change_ = std::pair(change, std::move(task));
    cx.notify();
}

void Sharing::generate(vorn::Context<Sharing>& cx)
{
    auto const* value = link_.value();
    // A null value means the link is not known, and an empty one means the project has none. Only
    // the second allows a new link.
    if (!project_ || !value || value->has_value() || busy()) {
        return;
    }
    failed_.reset();
    start(
        Change::Generate,
        [project = *project_](api::Client const& client, std::string const& token) { return client.create_share_link(token, project); },
        [](Sharing& sharing, connection::RequestResult<ShareLink> result, vorn::Context<Sharing>& cx) {
            if (result) {
                // The reply is as good as a read, so opening the popup again soon does not fetch
                // the link again.
                sharing.read_at_ = cx->background_executor().now();
                sharing.replace_link(LinkReading::read(std::move(*result)), cx);
            } else {
                util::log::warn(target, "the share link could not be made: {}", result.error());
                sharing.failed_ = Change::Generate;
            }
        },
        cx);
}

void Sharing::copy(vorn::Context<Sharing>& cx)
{
    auto url = this->url();
    if (!url || busy()) {
        return;
    }
    failed_.reset();
    cx->platform().write_to_clipboard(vorn::ClipboardItem{{vorn::ClipboardString{std::move(*url), std::nullopt}}});
    // Replacing the task drops the earlier copy's timer, so the indicator lasts from the latest copy.
    copied_ = cx.spawn([](vorn::WeakEntity<Sharing> self, vorn::AsyncApp cx) -> vorn::Task<void> {
        co_await cx.background_executor().timer(copied_for);
        auto alive = self.update(cx, [](Sharing& sharing, vorn::Context<Sharing>& cx) {
            sharing.copied_.reset();
            cx.notify();
        });
        if (!alive) {
            util::log::debug(target, "the workspace closed while the link showed copied");
        }
    });
    cx.notify();
}

// Turning the requirement on sends nothing: it only records the choice that commit_password() asks
// for. Turning it off empties the field and sends a request only if the link is protected now.
void Sharing::require_password(bool required, vorn::Context<Sharing>& cx)
{
    ShareLink const* link = current();
    if (!link || busy()) {
        return;
    }
    failed_.reset();
    password_choice_ = required;
    if (required) {
        cx.notify();
        return;
    }
    clear_field(cx);
    if (!link->password_protected) {
        password_choice_.reset();
        cx.notify();
        return;
    }
    start(
        Change::Password,
        [share_token = link->share_token](api::Client const& client, std::string const& token) {
            return client.set_share_password(token, share_token, std::nullopt);
        },
        [](Sharing& sharing, connection::RequestResult<ShareLink> result, vorn::Context<Sharing>& cx) {
            if (result) {
                sharing.replace_link(LinkReading::read(std::move(*result)), cx);
                sharing.password_choice_.reset();
            } else {
                util::log::warn(target, "the share password could not be removed: {}", result.error());
                // The link is still protected, so the choice goes back to on instead of staying at
                // the refused off.
                sharing.password_choice_ = true;
                sharing.failed_ = Change::Password;
            }
        },
        cx);
}

void Sharing::commit_password(vorn::Context<Sharing>& cx)
{
    // Outer white space is not part of the password: " sesame " is sent as "sesame", and a field
    // of blanks counts as empty.
    std::string const password(util::utf8::trim_white_space(password_field_.read(cx).content.text.view()));
    ShareLink const* link = current();
    // Comparing the optional with true refuses both no choice and a choice of off. The busy() test
    // keeps a second commit from sending the same password twice.
    if (!link || password.empty() || password_choice_ != true || busy()) {
        return;
    }
    failed_.reset();
    // The password travels only in the request's body, never into a log line.
    start(
        Change::Password,
        [share_token = link->share_token, password](api::Client const& client, std::string const& token) {
            return client.set_share_password(token, share_token, std::string_view(password));
        },
        [](Sharing& sharing, connection::RequestResult<ShareLink> result, vorn::Context<Sharing>& cx) {
            if (result) {
                sharing.replace_link(LinkReading::read(std::move(*result)), cx);
                sharing.password_choice_.reset();
                sharing.clear_field(cx);
            } else {
                // The field keeps the text and the choice stays on, so leaving the field retries.
                util::log::warn(target, "the share password could not be saved: {}", result.error());
                sharing.failed_ = Change::Password;
            }
        },
        cx);
}

// Shows the link as gone before the service answers and puts it back if the request fails.
void Sharing::deactivate(vorn::Context<Sharing>& cx)
{
    ShareLink const* link = current();
    if (!link || busy()) {
        return;
    }
    failed_.reset();
    // Copied before link_ is overwritten, since `link` points into it. The copy serves the request
    // and the restore.
    ShareLink kept = *link;
    link_ = LinkReading::read(std::nullopt);
    forget_link(cx);
    start(
        Change::Deactivate,
        [share_token = kept.share_token](api::Client const& client, std::string const& token) {
            return client.delete_share_link(token, share_token);
        },
        [kept](Sharing& sharing, connection::RequestResult<void> result, vorn::Context<Sharing>&) {
            if (!result) {
                util::log::warn(target, "the share link could not be turned off: {}", result.error());
                sharing.failed_ = Change::Deactivate;
                // Only the link returns. The copied indicator, the password choice and the typed
                // text were forgotten above and stay so.
                sharing.link_ = LinkReading::read(kept);
            }
        },
        cx);
}

}  // namespace workspace::sharing
