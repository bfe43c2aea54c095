#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "runtime/instant.h"
#include "vorn/app/app.h"
#include "vorn/element/element.h"
#include "workspace/connection/connection.h"
#include "workspace/local/local_store.h"
#include "workspace/settings/section.h"

// The companion's pane of the settings: whether Vael learns from the writing, kept in the
// preferences document on the service, and what it may use on this computer, kept in the local
// store. It reads nothing until the settings first show it.
namespace workspace::settings::vael {

inline constexpr std::string_view target = "workspace::settings::vael";
// Showing the pane again sooner than this after it last read reads nothing.
inline constexpr std::chrono::seconds refresh_gap{30};

enum class Learns { Loading, On, Off, Failed };
// A computer-use switch: not yet read, then on or off.
enum class Allowed { NotRead, On, Off };
enum class ComputerUseKind { Apps, Files };

struct LearnsSaving {
    bool value = false;
    vorn::Task<void> task;
};

class VaelSettings {
public:
    VaelSettings(local::LocalStore local, connection::Connection connection, vorn::Context<VaelSettings>& cx);

    // Reads every section again, unless the pane read less than `refresh_gap` ago (or the clock
    // reads earlier than then); shows nothing new until the results arrive.
    void refresh(vorn::Context<VaelSettings>& cx);
    // Reads again each section whose read failed.
    void retry(vorn::Context<VaelSettings>& cx);

    // ---- learning (learning.cpp) ----
    void read_learns(vorn::Context<VaelSettings>& cx);
    void set_learning(bool value, vorn::Context<VaelSettings>& cx);

    // ---- computer use (computer.cpp) ----
    void read_computer_use(vorn::Context<VaelSettings>& cx);
    // Keeps the writer's choice; writes run in the order of the presses. A write that fails reads
    // the store again, so the switch shows what is in force rather than what was wished.
    void switch_computer_use(ComputerUseKind kind, bool on, vorn::Context<VaelSettings>& cx);

    Learns learns() const { return learns_; }
    std::optional<bool> learns_saving() const { return learns_saving_ ? std::optional(learns_saving_->value) : std::nullopt; }
    bool learns_save_failed() const { return learns_save_failed_; }
    Allowed uses_apps() const { return uses_apps_; }
    Allowed reads_files() const { return reads_files_; }

    vorn::AnyElement render(vorn::Window& window, vorn::Context<VaelSettings>& cx);

private:
    void learns_read(connection::RequestResult<std::optional<api::preferences::Preferences>> outcome, vorn::Context<VaelSettings>& cx);
    void learns_written(connection::RequestResult<std::optional<api::preferences::Preferences>> outcome,
                        vorn::Context<VaelSettings>& cx);
    // Logs a REST failure about `what` and reports an ended session.
    void failed(std::string_view what, connection::RequestError const& error, vorn::Context<VaelSettings>& cx);
    Allowed& allowed(ComputerUseKind kind) { return kind == ComputerUseKind::Apps ? uses_apps_ : reads_files_; }

    vorn::AnyElement render_learning(vorn::Window& window, vorn::Context<VaelSettings>& cx);
    vorn::AnyElement render_computer(vorn::Window& window, vorn::Context<VaelSettings>& cx);

    local::LocalStore local_;
    connection::Connection connection_;
    Learns learns_ = Learns::Loading;
    std::optional<vorn::Task<void>> learns_read_;
    std::optional<LearnsSaving> learns_saving_;
    bool learns_save_failed_ = false;
    Allowed uses_apps_ = Allowed::NotRead;
    Allowed reads_files_ = Allowed::NotRead;
    std::optional<vorn::Task<void>> computer_read_;
    std::optional<vorn::Task<void>> computer_write_;
    std::optional<runtime::Instant> refreshed_at_;
    vorn::FocusHandle focus_handle_;
};

}  // namespace workspace::settings::vael
