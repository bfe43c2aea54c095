#pragma once

// A companion reading along on a real editor, a real store and the fake clock: the page it follows
// and the writer's edits of it.

#include <optional>
#include <string>

#include "document/tests/builders.h"
#include "editor/editor.h"
#include "editor/init.h"
#include "theme/theme.h"
#include "util/utf8.h"
#include "workspace/vael/tests/vael_fixture.h"
#include "companion/tests/vael_view.h"

namespace workspace::vael::fixture {

class FollowTest : public fixture::VaelEntityTest {
protected:
    void SetUp() override
    {
        VaelEntityTest::SetUp();
        cx->update([](vorn::App& app) {
            theme::init(theme::ThemePreference::Light, app);
            editor::init(app);
        });
    }
    void TearDown() override
    {
        editor.reset();
        VaelEntityTest::TearDown();
    }

    // The companion, reading along or not, following page p1 opened on `page`.
    void follow(document::Document page, bool follows = true)
    {
        ASSERT_TRUE(local().keep_setting(std::string(follow::keys::follows), follows ? "true" : "false"));
        make();
        cx->update_window(*window, [&](vorn::Window& w, vorn::App& app) {
            editor = app.new_entity<editor::Editor>([&](vorn::Context<editor::Editor>& c) {
                return editor::Editor::create(std::move(page), w, c);
            });
        });
        open("p1");
    }
    void open(std::string page_id)
    {
        update([&](Vael& v, vorn::Window& w, vorn::Context<Vael>& c) {
            v.follow_page(follow::OpenPage{"pr", std::move(page_id), *editor}, w, c);
        });
    }

    // The page as the writer left it, with the caret at `caret`.
    void edit(std::optional<document::Document> page, document::Position caret)
    {
        cx->update_entity(*editor, [&](editor::Editor& e, vorn::Context<editor::Editor>& c) {
            if (page) {
                e.set_document(std::move(*page), c);
            }
            e.select(caret, caret, c);
            c.notify();
        });
        cx->run_until_parked();
    }
    void wait(std::chrono::nanoseconds time)
    {
        cx->advance_clock(time);
        cx->run_until_parked();
    }

    std::size_t handed() { return read([](Vael const& v) { return VaelTestView::of(v).following.watcher ? VaelTestView::of(v).following.watcher->handed.size() : 0; }); }
    bool pending() { return read([](Vael const& v) { return VaelTestView::of(v).following.watcher && VaelTestView::of(v).following.watcher->pending; }); }

    std::optional<vorn::Entity<editor::Editor>> editor;
};

// The end of the first paragraph of doc(p(first), ...).
inline document::Position end_of(std::string_view first) { return 1 + util::utf8::utf16_length(first); }

}  // namespace workspace::vael::fixture
