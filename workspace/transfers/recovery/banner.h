#pragma once

#include "vorn/app/app.h"
#include "vorn/base/focus.h"
#include "vorn/elements/div.h"

namespace workspace {
class Workspace;
}  // namespace workspace
namespace workspace::transfers {
class Transfers;
}  // namespace workspace::transfers

// The banner of the latest import or export under way: its sentence, Open (its dialog again) and
// dismiss. The workspace has two that always agree, as what they show lives in `Transfers`: a
// floating card on the library home and an inline strip atop the project sidebar.
namespace workspace::transfers::recovery::banner {

inline constexpr std::string_view target = "workspace::transfers::recovery::banner";

class TransferBanner {
public:
    TransferBanner(vorn::Entity<Transfers> transfers, vorn::WeakEntity<Workspace> workspace, bool inline_strip,
                   vorn::Context<TransferBanner>& cx);

    // Nothing while a transfer dialog is open or nothing is under way.
    vorn::AnyElement render(vorn::Window& window, vorn::Context<TransferBanner>& cx);
    // The width of the floating card in a window `window_width` pixels wide.
    static float floating_width(float window_width);

private:
    vorn::Entity<Transfers> transfers_;
    vorn::WeakEntity<Workspace> workspace_;
    bool inline_;
    // Open's focus, kept while the banner is not drawn (its dialog open), so that the dialog gives
    // the focus back to it when it closes.
    vorn::FocusHandle open_focus_;
    vorn::Subscription observing_;
};

struct TransferBanners {
    vorn::Entity<TransferBanner> floating;
    vorn::Entity<TransferBanner> inline_strip;

    static TransferBanners create(vorn::Entity<Transfers> const& transfers, vorn::WeakEntity<Workspace> workspace, vorn::App& app);
};

}  // namespace workspace::transfers::recovery::banner
