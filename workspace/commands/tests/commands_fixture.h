#pragma once

#include <string>
#include <vector>

#include "testing/service/projects_area.h"
#include "workspace/tests/workspace_fixture.h"

namespace workspace::testing {

// A workspace whose library has read the stand-in's projects, with what the commands need to look
// at: the library, the notice, the question, and the requests as sent.
class CommandsTest : public WorkspaceTest {
protected:
    void SetUp() override
    {
        WorkspaceTest::SetUp();
        platform->answers_prompts = true;
    }

    void open_read(std::optional<connection::Connection> with = std::nullopt)
    {
        open(std::move(with));
        // The wait tests for null and not for size, so an empty list that has been read ends it
        // too.
        ASSERT_TRUE(run_until([&] { return projects() != nullptr; }));
    }

    library::Library const& library()
    {
        auto entity = read([](Workspace const& w, vorn::App&) { return w.library(); });
        // The explicit return type keeps the lambda from returning a copy of the library.
        return cx->read_entity(entity, [](library::Library const& l, vorn::App&) -> library::Library const& { return l; });
    }
    std::vector<library::Project> const* projects() { return library().projects().known(); }
    std::vector<std::string> project_ids()
    {
        std::vector<std::string> ids;
        for (auto const& project : *projects()) {
            ids.push_back(project.id);
        }
        return ids;
    }
    library::Project const* project(std::string_view id)
    {
        for (auto const& listed : *projects()) {
            if (listed.id == id) {
                return &listed;
            }
        }
        return nullptr;
    }
    std::vector<library::Page> const* open_pages()
    {
        // Null has two causes: no project is open, or its pages are not known yet.
        auto const& open = library().open();
        return open ? open->pages.known() : nullptr;
    }

    std::optional<util::SharedString> notice()
    {
        return read([](Workspace const& w, vorn::App&) { return w.library_notice(); });
    }
    std::optional<confirmation::Question> question()
    {
        return read([](Workspace const& w, vorn::App&) -> std::optional<confirmation::Question> {
            if (!w.confirmation()) {
                return std::nullopt;
            }
            return w.confirmation()->question;
        });
    }
    void answer(bool yes)
    {
        update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.answer_confirmation(yes, window, c); });
    }

    // Goes to a page of a project and waits until it is on screen.
    void go_to(std::string project, std::string page)
    {
        update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
            w.navigate(navigation::Place::Page{project, page}, window, c);
        });
        // This waits for the view only; the page's draft may still be on its way.
        ASSERT_TRUE(run_until([&] { return open_page_id() == page; }));
    }
    std::optional<std::string> open_page_id()
    {
        auto view = read([](Workspace const& w, vorn::App&) { return w.open_view(); });
        if (!view) {
            return std::nullopt;
        }
        return cx->read_entity(*view, [](writing_view::WritingView const& v, vorn::App&) { return v.page().id; });
    }

    std::vector<standin::RecordedRequest> sent_to(std::string_view method, std::string_view path) const
    {
        // The result is a copy, so a later request does not change it.
        return service->requests_to(method, path);
    }
    standin::Library& served()
    {
        return service->area<standin::ProjectsArea>().library();
    }
};

}  // namespace workspace::testing
