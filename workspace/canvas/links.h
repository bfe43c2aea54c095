#pragma once

#include <memory>
#include <vector>

#include "api/ids.h"
#include "vorn/base/entity_map.h"
#include "vorn/base/focus.h"
#include "vorn/base/runtime.h"

namespace ui::anchors {
class Anchors;
}
namespace connection {
class Connection;
}
namespace workspace::local {
class LocalStore;
}
namespace workspace::canvas {
struct CanvasTestView;
}
namespace workspace::canvas::chat {
class CanvasChat;
}

// What the canvas is made with and keeps to its end: the project, the service's connection, the
// local store, its focus, its chat, the registry of where its pieces were drawn, and the
// observations it keeps. None of it changes after the canvas is made.
namespace workspace::canvas {

class Links {
public:
    Links(api::projects::ProjectId project_id, connection::Connection connection, local::LocalStore store,
          vorn::FocusHandle focus, vorn::Entity<chat::CanvasChat> chat);
    Links(Links&&) noexcept;
    Links& operator=(Links&&) noexcept;
    ~Links();

    [[nodiscard]] api::projects::ProjectId const& project_id() const { return project_id_; }
    [[nodiscard]] connection::Connection const& connection() const { return *connection_; }
    [[nodiscard]] local::LocalStore const& store() const { return *store_; }
    [[nodiscard]] vorn::FocusHandle const& focus() const { return focus_; }
    [[nodiscard]] vorn::Entity<chat::CanvasChat> const& chat() const { return chat_; }
    // A shared handle: whoever draws a probe or looks one up goes through the same map.
    [[nodiscard]] ui::anchors::Anchors const& anchors() const { return *anchors_; }

    // Keeps an observation for the canvas's life.
    void keep(vorn::Subscription subscription);

private:
    friend struct ::workspace::canvas::CanvasTestView;

    api::projects::ProjectId project_id_;
    // Held apart, so that a file that reads only the project or the focus does not read their headers.
    std::unique_ptr<connection::Connection> connection_;
    std::unique_ptr<local::LocalStore> store_;
    vorn::FocusHandle focus_;
    vorn::Entity<chat::CanvasChat> chat_;
    std::unique_ptr<ui::anchors::Anchors> anchors_;
    std::vector<vorn::Subscription> subscriptions_;
};

}  // namespace workspace::canvas
