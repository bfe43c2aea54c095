// The stand-in's margin comments.

#include "testing/service/reading_comments.h"

#include <fmt/format.h>

namespace standin {

// Keeps each page's comments in memory, with one mutex over the pages and the id counter. answer
// adds, deletes or lists, and an action it does not know is taken as a listing; keep_reactions
// swaps a page's reactions and leaves its other comments in order before the new ones.
ReadingComments::Json ReadingComments::answer(Json const& request)
{
    std::string const action = request.value("action", "");
    std::string const page_id = request.value("page_id", "");
    std::lock_guard lock(mutex_);
    // A page seen for the first time is created as null here and made an array, so its listing is
    // [] and not null.
    Json& page = pages_[page_id];
    if (!page.is_array()) {
        page = Json::array();
    }
    if (action == "add") {
        Json note = request.value("note", Json::object());
        note["id"] = fmt::format("note-{}", next_++);
        page.push_back(note);
        return Json{{"comments", Json::array({note})}};
    }
    if (action == "delete") {
        std::string const id = request.value("comment_id", "");
        Json kept = Json::array();
        for (auto const& comment : page) {
            // An id that no comment has leaves the list unchanged and gets the same empty answer.
            if (comment.value("id", "") != id) {
                kept.push_back(comment);
            }
        }
        page = std::move(kept);
        return Json::object();
    }
    return Json{{"comments", page}};
}

void ReadingComments::keep_reactions(std::string const& page_id, Json const& reactions)
{
    std::lock_guard lock(mutex_);
    Json& page = pages_[page_id];
    Json kept = Json::array();
    // A reading can come before any comment, when the page is still null; it is then walked as an
    // empty list.
    for (auto const& comment : page.is_array() ? page : Json::array()) {
        if (comment.value("kind", "") != "reaction") {
            kept.push_back(comment);
        }
    }
    for (auto const& reaction : reactions) {
        kept.push_back(reaction);
    }
    page = std::move(kept);
}

}  // namespace standin
