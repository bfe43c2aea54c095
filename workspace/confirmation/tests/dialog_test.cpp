// The question's confirm button as the companion sees it: always a target it may point at, but
// one that only the writer may press when confirming destroys something.

#include <gtest/gtest.h>

#include "ui/init.h"
#include "ui/tests/kit_fixture.h"
#include "ui/vael_target.h"
#include "workspace/commands/pages.h"
#include "workspace/confirmation/dialog.h"

namespace workspace::confirmation {
namespace {

TEST(ConfirmationDialog, TheConfirmButtonIsMarkedWriterOnlyExactlyWhenTheQuestionDestroys)
{
    // The last field, false, marks this question as one that destroys nothing and gives the loop
    // its harmless case.
    auto const plain = Question{util::SharedString::from_static("Open the copy?"), util::SharedString::from_static("It opens beside."),
                                util::SharedString::from_static("Open"), util::SharedString::from_static("Cancel"), false};
    for (Question const& question : {commands::pages::delete_question("Harbour"), plain}) {
        SCOPED_TRACE(question.title.view());
        std::optional<vorn::FocusHandle> focus;
        ui::testing::KitFixture f{[&](vorn::Window&, vorn::App& app) {
            // The builder may run again on a redraw, so the handle is made on the first run, when
            // an app is at hand, and then kept. A new one per frame would hand the dialog a
            // different focus each time.
            if (!focus) {
                focus = app.focus_handle();
            }
            return dialog(question, *focus, [](vorn::ClickEvent const&, vorn::Window&, vorn::App&) {},
                          [](vorn::ClickEvent const&, vorn::Window&, vorn::App&) {}, [](vorn::Window&, vorn::App&) {});
        }};
        f.cx.update([](vorn::App& app) { ui::init(app); });
        f.draw();
        // The drawn targets are searched by id after the frame. If none matches, the result stays
        // empty and the assertion below stops the test before the value is read.
        auto const accept = f.with_window([](vorn::Window& w, vorn::App& app) {
            std::optional<ui::vael_target::Drawn> found;
            for (auto const& drawn : ui::vael_target::VaelTargets::on_screen(w, app)) {
                if (drawn.id == "confirmation.accept") {
                    found = drawn;
                }
            }
            return found;
        });
        ASSERT_TRUE(accept) << "the confirm button stays a target";
        EXPECT_EQ(accept->writer_only, question.destructive);
        EXPECT_EQ(accept->label, util::SharedString::from_static("Confirm"));
        // The handle is declared before the fixture and would outlive it, so it is let go here
        // while the fixture's app still exists.
        focus.reset();
    }
}

}  // namespace
}  // namespace workspace::confirmation
