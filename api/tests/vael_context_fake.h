/*
 * Fakes for tests of the context builder: a window that answers from public fields a test sets
 * beforehand, and a helper that makes a project with only id and title filled in.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "api/vael/context_builder.h"

namespace api::testing_support {

// A window as the workspace would describe it, set field by field.
class FakeWindow final : public vael::context::ShownWindow {
public:
    vael::context::Place at = vael::context::LibraryPlace{};
    // None: the library's list has not been read.
    std::optional<std::vector<projects::Project>> library;
    std::optional<vael::context::OpenPage> page;
    std::vector<vael::context::DrawnTarget> targets;

    vael::context::Place place() const override { return at; }
    std::optional<std::span<projects::Project const>> projects() const override
    {
        // An unread list gives nullopt, while one read and found empty gives an empty span.
        if (!library) {
            return std::nullopt;
        }
        // Points into library, so the list must stay unchanged while the span is used.
        return std::span<projects::Project const>(*library);
    }
    std::optional<vael::context::OpenPage> open_page() const override { return page; }
    std::vector<vael::context::DrawnTarget> drawn_targets() const override { return targets; }
};

inline projects::Project listed_project(std::string id, std::string title)
{
    projects::Project project;
    project.id = std::move(id);
    project.title = std::move(title);
    return project;
}

}  // namespace api::testing_support
