// Where a decoded companion command takes the window, which control is shown on the way, and the
// caption of a project deletion, over any command the service could send. The first byte picks the
// place the window is at; the rest is the command's JSON. A navigation that names a project goes
// to that project; no choice or found control is ever one that only the writer may press; the
// deletion's caption is whole UTF-8 and names the trimmed title.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "api/vael/command.h"
#include "util/utf8.h"
#include "workspace/vael/commands/app.h"
#include "workspace/vael/commands/deletion.h"
#include "workspace/vael/commands/opening.h"

namespace {

namespace command = api::vael::command;
using workspace::navigation::Place;
namespace opening = workspace::vael::opening;

void need(bool holds)
{
    if (!holds) {
        std::abort();
    }
}

Place here(std::uint8_t pick, command::Navigation const& asked)
{
    auto const project = asked.project_id.value_or("project-a");
    switch (pick % 5) {
    case 0:
        return Place::Library{};
    case 1:
        return Place::Project{project};
    case 2:
        return Place::Page{project, asked.page_id.value_or("page-a")};
    case 3:
        return Place::Canvas{"project-b"};
    default:
        return Place::Settings{0};
    }
}

void check_navigation(command::Navigation const& asked, std::uint8_t pick)
{
    using D = command::Destination;
    auto const place = workspace::vael::app::vael_place(asked);
    bool const needs_project = asked.destination == D::project || asked.destination == D::outline || asked.destination == D::canvas;
    need(asked.destination != D::back || !place);
    if (needs_project) {
        need(place.has_value() == asked.project_id.has_value());
        if (place) {
            need(place->project() && *place->project() == *asked.project_id);
        }
    }
    if (!place) {
        return;
    }
    auto const choice = opening::choose(here(pick, asked), *place);
    for (auto const* opener : {&choice.first, &choice.fallback}) {
        if (*opener) {
            need((*opener)->id != "confirmation.accept");
            // A keyed control stands for the project or the page the command names.
            need(!(*opener)->key || *(*opener)->key == asked.project_id || *(*opener)->key == asked.page_id);
        }
    }
    need(!opening::choose(*place, *place).first);
    // The writer's own button is never found, wherever it lies.
    if (choice.first) {
        std::vector<ui::vael_target::Drawn> drawn(2);
        drawn[0].id = "confirmation.accept";
        drawn[0].writer_only = true;
        drawn[1].id = "app.library";
        for (auto& d : drawn) {
            d.bounds = {{vorn::Pixels(10), vorn::Pixels(10)}, {vorn::Pixels(40), vorn::Pixels(20)}};
        }
        opening::Opener const writers{"confirmation.accept", {}, {}};
        need(!opening::on_screen(drawn, writers, {vorn::Pixels(800), vorn::Pixels(600)}));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    std::string_view const text(reinterpret_cast<char const*>(data + 1), size - 1);
    auto const decoded = api::json::read_text<command::Command>(text);
    if (!decoded) {
        return 0;
    }
    if (auto const* asked = std::get_if<command::Navigation>(&decoded->argument)) {
        check_navigation(*asked, data[0]);
    }
    if (auto const* asked = std::get_if<command::ProjectDeletion>(&decoded->argument)) {
        auto const caption = workspace::vael::deletion::project_caption(asked->title);
        need(util::utf8::is_valid(caption) || !util::utf8::is_valid(asked->title));
        auto const trimmed = util::utf8::trim_white_space(asked->title);
        need(trimmed.empty() ? caption.find("this project") != std::string::npos : caption.find(trimmed) != std::string::npos);
    }
    return 0;
}
