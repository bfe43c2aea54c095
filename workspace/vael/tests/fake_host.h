#pragma once

// A host for a companion tested without a workspace: it answers as a workspace that is not there
// (no context, no page, nothing carried out) and keeps what the companion asked it to do.

#include <string>
#include <utility>
#include <vector>

#include "api/chat_sessions.h"
#include "api/vael/command.h"
#include "api/vael/context.h"
#include "editor/editor.h"
#include "workspace/vael/guidance/glance.h"
#include "workspace/vael/host/host.h"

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
    std::optional<std::string> page_id(vorn::App const&) const override { return std::nullopt; }
    std::optional<guidance::instructions::Glance> glance(vorn::Window const&, vorn::App const&) const override { return std::nullopt; }
    std::optional<Surroundings> surroundings(vorn::Window const&, vorn::App const&) const override { return std::nullopt; }
    bool shows_menu(vorn::App const&) const override { return false; }

    std::optional<vorn::Task<actions::Carried>> carry_out(api::vael::run::Action const&, vorn::Window&, vorn::App&) override
    {
        return std::nullopt;
    }
    std::optional<vorn::Task<actions::Carried>> navigate(api::vael::command::Navigation const&, vorn::Window&, vorn::App&) override
    {
        return std::nullopt;
    }
    void refresh_after(api::vael::run::Receipt const& receipt, bool service_side, vorn::App&) override
    {
        refreshed.push_back({receipt.action_id.text, service_side});
    }
    void show_draft(std::string_view, std::string_view, api::vael::run::DariVuzar const&, vorn::App&) override {}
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
