#pragma once

#include "api/vael/command.h"
#include "api/vael/run.h"
#include "editor/appearance.h"
#include "vorn/app/app.h"
#include "companion/host/refused.h"

namespace workspace {
class Workspace;
}  // namespace workspace

// The companion changing how the page looks: font, text size, line height and minimal mode,
// answered with the appearance before and after.
namespace workspace::vael::appearance {

// The appearance as the companion reports it; minimal only at a page shown in a page view.
api::vael::run::AppearanceSettings shown(editor::appearance::Appearance const& appearance, bool minimal);
api::vael::run::AppearanceSettings shown_appearance(Workspace const& workspace, vorn::App const& app);

// The appearance after the change: named choices taken, steps clamped to the lists' ends.
editor::appearance::Appearance changed(editor::appearance::Appearance appearance, api::vael::command::AppearanceChange const& change);

// Applies the change now and answers with the appearance before and after.
[[nodiscard]] actions::Carried appear(api::vael::command::AppearanceChange const& change, api::vael::run::AppearanceSettings const& before,
                        Workspace& workspace, vorn::Window& window, vorn::Context<Workspace>& cx);

vorn::Task<actions::Carried> set_appearance(api::vael::command::AppearanceChange const& change, Workspace& workspace,
                                            vorn::Window& window, vorn::Context<Workspace>& cx);

}  // namespace workspace::vael::appearance
