#pragma once

// A large library on the stand-in for the workspace's benchmarks: 1,000 projects and 10,000 pages,
// 1,000 of them in the first project, one project in ten pinned and one page in ten mentioning the
// tide.

#include <fmt/format.h>

#include <string>

#include "testing/service/library.h"

namespace bench {

// Must match the id that project_record gives number 0, including the four-digit padding.
inline constexpr char const* first_project = "project-0000";

inline standin::Json project_record(int number)
{
    std::string const id = fmt::format("project-{:04}", number);
    // Ids count from 0 and titles from 1: number 37 is "project-0037" titled "Project number 38",
    // unpinned because 37 % 10 is 7, and updated on day 1 + 37 % 28 = 10 at 13:37. Days stay
    // within 1 to 28, so they are valid in February too.
    return standin::Json{{"id", id},
                         {"title", fmt::format("Project number {}", number + 1)},
                         {"word_count", 1200},
                         {"is_archived", false},
                         {"is_pinned", number % 10 == 0},
                         {"pinned_at", number % 10 == 0 ? standin::Json(fmt::format("2025-02-{:02}T08:00:00Z", 1 + number % 28)) : standin::Json()},
                         {"folder_id", nullptr},
                         {"folder_name", nullptr},
                         {"updated_at", fmt::format("2025-03-{:02}T{:02}:{:02}:00Z", 1 + number % 28, number % 24, number % 60)},
                         {"last_opened_page_id", nullptr},
                         {"description", nullptr},
                         {"genre", number % 3 == 0 ? standin::Json("Mystery") : standin::Json()},
                         {"cover_url", nullptr},
                         {"cover_palette_key", nullptr}};
}

// Replaces the stand-in's library with the large one; call with the stand-in's lock held.
inline void seed_large_library(standin::Library& library)
{
    library.projects.clear();
    library.pages.clear();
    library.contents.clear();
    // Chats, scenes and canvases are emptied and not refilled, so none is left over from the
    // library being replaced.
    library.chats.clear();
    library.scenes.clear();
    library.canvases.clear();
    int page_number = 0;
    for (int project = 0; project < 1000; ++project) {
        library.projects.push_back(project_record(project));
        // The sizes add up to exactly 10,000: 1,000 + 18 + 998 × 9. The second project's 18 makes
        // up the remainder, so changing one figure means adjusting another.
        int const pages = project == 0 ? 1000 : project == 1 ? 18 : 9;
        for (int order = 0; order < pages; ++order, ++page_number) {
            std::string const id = fmt::format("page-{:05}", page_number);
            // Chosen by the running number, not the order: page 1010 is the eleventh of the second
            // project, "Chapter 11", and mentions the tide. The first project holds 100 such
            // pages.
            bool const tide = page_number % 10 == 0;
            std::string const line = tide ? fmt::format("By evening the tide had covered the flats below house {}.", page_number)
                                          : fmt::format("The lamps came on one by one along the weir, {} of them.", page_number);
            library.pages.push_back(standin::Json{{"id", id},
                                                  {"project_id", fmt::format("project-{:04}", project)},
                                                  {"sort_order", order},
                                                  {"title", fmt::format("Chapter {}", order + 1)},
                                                  {"word_count", 14},
                                                  {"updated_at", "2025-03-01T08:00:00Z"}});
            standin::Json paragraph{{"type", "paragraph"}, {"content", standin::Json::array({{{"type", "text"}, {"text", line}}})}};
            // Keyed by the same id as the row above; a different key would leave the listed page
            // without its body.
            library.contents[id] = standin::StoredContent{standin::page_content(standin::Json::array({paragraph})), 1, false, nullptr};
        }
    }
}

}  // namespace bench
