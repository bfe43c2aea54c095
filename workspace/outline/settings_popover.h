#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "vorn/base/entity_map.h"
#include "vorn/base/focus.h"
#include "vorn/element/element.h"
#include "workspace/outline/settings.h"

namespace ui::text_field {
class TextField;
}  // namespace ui::text_field

namespace vorn {
class Window;
template <typename T>
class Context;
}  // namespace vorn

namespace workspace::outline {
class Outline;
}  // namespace workspace::outline

// The small popover beside the footer's settings control in which the writer sets how a drafting
// run writes: pages, automatic or aimed words per page, regeneration. It edits a copy; Save keeps
// it and, once kept, closes.
namespace workspace::outline::settings_popover {

inline constexpr std::string_view log_target = "workspace::outline::settings_popover";

// The typed target: an unsigned 32-bit decimal after trimming (an optional leading "+"); none
// for anything else or nothing.
std::optional<std::uint32_t> typed_target(std::string_view text);

class SettingsPopover {
public:
    SettingsPopover(vorn::WeakEntity<Outline> outline, settings::GenerationSettings const& current, vorn::FocusHandle return_focus,
                    vorn::Window& window, vorn::Context<SettingsPopover>& cx);

    vorn::FocusHandle focus_handle() const { return popover_focus_; }
    // The field of the target words, shown while the length is not automatic.
    vorn::Entity<ui::text_field::TextField> const& words_field() const { return words_field_; }

    void fewer_pages(vorn::Context<SettingsPopover>& cx);
    void more_pages(vorn::Context<SettingsPopover>& cx);
    void set_auto_words(bool on, vorn::Context<SettingsPopover>& cx);
    void set_regenerate(bool on, vorn::Context<SettingsPopover>& cx);
    void edited(vorn::Context<SettingsPopover>& cx);
    void save(vorn::Context<SettingsPopover>& cx);
    // The outline's answer to Save: kept closes the popover; otherwise it stays, saying why.
    void saved(std::expected<void, std::string> kept, vorn::Context<SettingsPopover>& cx);
    void dismiss(vorn::Window& window, vorn::Context<SettingsPopover>& cx);
    void pressed_outside(vorn::Window& window, vorn::Context<SettingsPopover>& cx);

    // The settings Save would keep.
    settings::GenerationSettings edited_settings() const;
    // Whether the target field holds a target Save can keep (always, while the length is automatic).
    bool target_accepted() const { return auto_words_ || !target_invalid_; }

    vorn::AnyElement render(vorn::Window& window, vorn::Context<SettingsPopover>& cx);

private:
    vorn::AnyElement render_rows(vorn::Window& window, vorn::Context<SettingsPopover>& cx);
    vorn::AnyElement render_pages_stepper(vorn::Window& window, vorn::Context<SettingsPopover>& cx);

    vorn::WeakEntity<Outline> outline_;
    vorn::Entity<ui::text_field::TextField> words_field_;
    vorn::Subscription words_subscription_;
    vorn::FocusHandle popover_focus_;
    vorn::FocusHandle return_focus_;
    std::uint32_t chosen_pages_ = 1;
    std::uint32_t target_words_ = 2000;
    std::uint32_t target_min_ = 500;
    std::uint32_t target_max_ = 5000;
    bool auto_words_ = true;
    bool regenerate_existing_ = false;
    // The field holds text that is no accepted target; Save and Enter wait until it does.
    bool target_invalid_ = false;
    std::optional<vorn::Task<void>> save_task_;
    std::optional<std::string> save_error_;
};

}  // namespace workspace::outline::settings_popover
