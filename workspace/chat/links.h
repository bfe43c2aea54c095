#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vorn/app/app.h"
#include "workspace/chat/page_link.h"

namespace realtime {
class Realtime;
}
namespace connection {
class Connection;
}
namespace assist::ratings {
class ResultRatings;
}
namespace workspace::chat {
struct PanelParts;
}
namespace workspace::chat::composer {
class Composer;
}
namespace workspace::chat::markdown::images {
class AnswerImages;
}

// What the chat panel is made with and keeps to its end: its focus, the service's connection and
// channel, the project and page it sits beside, and the entities it shares (the composer, the
// answers' images, the ratings). None of it changes after the panel is made.
namespace workspace::chat {

class Links {
public:
    Links(vorn::FocusHandle focus, PanelParts parts, vorn::Entity<composer::Composer> composer,
          vorn::Entity<markdown::images::AnswerImages> images);
    Links(Links&&) noexcept;
    Links& operator=(Links&&) noexcept;
    ~Links();

    [[nodiscard]] vorn::FocusHandle const& focus() const { return focus_; }
    [[nodiscard]] connection::Connection const& connection() const { return *connection_; }
    [[nodiscard]] realtime::Realtime const& realtime() const { return *realtime_; }
    [[nodiscard]] std::string const& project_id() const { return project_id_; }
    [[nodiscard]] PageLink const& page() const { return page_; }
    [[nodiscard]] std::uint32_t page_number() const { return page_number_; }
    [[nodiscard]] vorn::Entity<composer::Composer> const& composer() const { return composer_; }
    [[nodiscard]] vorn::Entity<markdown::images::AnswerImages> const& images() const { return images_; }
    [[nodiscard]] vorn::Entity<assist::ratings::ResultRatings> const& ratings() const { return ratings_; }

    // Keeps an observation for the panel's life.
    void keep(vorn::Subscription subscription);

private:
    vorn::FocusHandle focus_;
    // Held apart, so that a file that only reads the page or the composer does not read their headers.
    std::unique_ptr<connection::Connection> connection_;
    std::unique_ptr<realtime::Realtime> realtime_;
    std::string project_id_;
    PageLink page_;
    std::uint32_t page_number_ = 0;
    vorn::Entity<composer::Composer> composer_;
    vorn::Entity<assist::ratings::ResultRatings> ratings_;
    vorn::Entity<markdown::images::AnswerImages> images_;
    std::vector<vorn::Subscription> subscriptions_;
};

}  // namespace workspace::chat
