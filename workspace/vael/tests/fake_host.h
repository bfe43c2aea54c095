#pragma once

// A host for a companion tested without a workspace: it answers as a workspace that is not there
// (no context, no page, nothing carried out) and keeps what the companion asked it to do.

#include <string>
#include <utility>
#include <vector>

#include "api/chat_sessions.h"
#include "api/vael/command.h"
#include "api/vael/context.h"
#include "api/vael/submission.h"
#include "editor/editor.h"
#include "vorn/elements/div.h"
#include "companion/guidance/glance.h"
#include "companion/host/host.h"

namespace workspace::vael::fixture {

class FakeHost : public Host {
public:
    struct Refreshed {
        std::string action_id;
        bool service_side = false;
    };

    bool present() const override { return false; }
    std::optional<api::vael::context::Context> context(vorn::Window const&, vorn::App const&) const override { return std::nullopt; }
    std::optional<api::vael::context::Document> document(vorn::App const&) const override { return std::nullopt; }
    std::optional<vorn::Entity<editor::Editor>> editor(vorn::App const&) const override { return std::nullopt; }
    std::optional<guidance::instructions::Glance> glance(vorn::Window const&, vorn::App const&) const override { return std::nullopt; }
    std::function<std::vector<api::vael::OpenApp>()> open_applications(vorn::App const&) const override { return {}; }
    // The answer's source as it stands, without its Markdown read.
    vorn::AnyElement answer_text(vorn::ElementId const& id, util::SharedString markdown, theme::TypeStyle const&, bool,
                                 vorn::Window&, vorn::App&) const override
    {
        return vorn::into_any_element(vorn::div().id(id).child(std::move(markdown)));
    }
    std::string spoken_answer(std::string_view markdown) const override { return std::string(markdown); }

    // Nothing is carried out; the receipts read after are kept.
    std::optional<vorn::Task<actions::Carried>> act_on(Returned const& returned, vorn::App&) override
    {
        if (auto const* receipt = std::get_if<returned::Receipt>(&returned)) {
            refreshed.push_back({receipt->receipt.action_id.text, receipt->service_side});
        }
        return std::nullopt;
    }
    void open_menu(vorn::Bounds<vorn::Pixels>, menu::Flags const&, vorn::Window&, vorn::App&) override {}
    void take_focus(vorn::Window&, vorn::App&) override {}
    void redraw(vorn::App&) override {}
    vorn::Task<std::expected<void, std::unique_ptr<actions::Refused>>> open_chat(
        vorn::AsyncWindowContext, std::string, std::string, std::optional<api::chat_sessions::ChatSessionWithMessages>) override
    {
        return vorn::Task<std::expected<void, std::unique_ptr<actions::Refused>>>::ready(
            std::unexpected(actions::refused("The window closed before the chat opened.", "window_closed")));
    }

    // The receipts the companion had the workspace read again after, in order.
    std::vector<Refreshed> refreshed;
};

}  // namespace workspace::vael::fixture
