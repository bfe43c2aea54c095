// A project's scenes as the outline holds them.

#include "workspace/outline/scenes.h"

#include <algorithm>
#include <ranges>

#include <fmt/format.h>

#include "realtime/tessaline/frame.h"
#include "util/utf8.h"
#include "vorn/element/element_id.h"

namespace workspace::outline::scenes {

namespace reading {

// The words of `text`, split at Unicode white space, empty pieces dropped.
std::vector<std::string_view> words(std::string_view text)
{
    std::vector<std::string_view> found;
    // npos means no word is open. Otherwise this is the byte where the current word began. The
    // pieces returned are views into `text`, so they must not outlive it.
    std::size_t start = std::string_view::npos;
    std::size_t i = 0;
    while (i < text.size()) {
        auto const decoded = util::utf8::decode(text, i);
        // A byte that does not decode advances by one and counts as part of a word, so malformed
        // text still ends the loop and loses nothing.
        std::size_t const len = decoded ? decoded->len : 1;
        bool const space = decoded && util::utf8::is_white_space(decoded->c);
        if (space && start != std::string_view::npos) {
            found.push_back(text.substr(start, i - start));
            start = std::string_view::npos;
        } else if (!space && start == std::string_view::npos) {
            start = i;
        }
        i += len;
    }
    if (start != std::string_view::npos) {
        found.push_back(text.substr(start));
    }
    return found;
}

// Counts code points by counting the bytes that begin one, so display_title measures length in
// characters. "é" takes two bytes but counts as one.
std::size_t scalars(std::string_view text)
{
    return static_cast<std::size_t>(
        std::ranges::count_if(text, [](char c) { return util::utf8::is_boundary(static_cast<unsigned char>(c)); }));
}

// The shared form of a scene's number: page 3 with n = 2 gives "3.2", and no page gives "2". Both
// display_number and renumber_page go through here, so a stored label and a computed one look
// alike.
std::string page_label(std::optional<std::uint32_t> page_number, std::uint64_t n)
{
    return page_number ? fmt::format("{}.{}", *page_number, n) : fmt::format("{}", n);
}

}  // namespace reading

// The two prefixes keep a saved scene and a local one with the same number from sharing an element
// id. The variant has two alternatives, so once saved() is null the Local one is held.
vorn::ElementId SceneKey::element_id(std::string_view suffix) const
{
    if (auto const* s = saved()) {
        return util::SharedString(fmt::format("scene-{}-{}", s->id, suffix));
    }
    return util::SharedString(fmt::format("blank-scene-{}-{}", std::get<Local>(key_).number, suffix));
}

// Missing texts become empty strings, which display_title treats as absent. With no label or
// position here, display_number falls back to the sort order until renumber_page fills them in.
OutlineScene OutlineScene::from_service(api::scenes::Scene const& scene)
{
    return OutlineScene{.title = scene.title.value_or(""),
                        .summary = scene.summary.value_or(""),
                        .characters = {},
                        .key = Saved{scene.id},
                        .page_id = scene.page_id,
                        .label = std::nullopt,
                        .page_number = scene.page_number,
                        .position = std::nullopt,
                        .updated_at = scene.updated_at,
                        .sort_order = scene.sort_order};
}

// The key is the service id when the plan carries one, and `local` goes unused. Otherwise `local`
// identifies the scene, so it must differ from the other local numbers in the list: lookups by key
// stop at the first match.
OutlineScene OutlineScene::planned(realtime::tessaline::PlannedScene const& scene, std::uint64_t local)
{
    std::string summary = scene.summary;
    // An empty summary gives way to the description, and stays empty when there is none.
    if (summary.empty() && scene.description) {
        summary = *scene.description;
    }
    return OutlineScene{.title = scene.title,
                        .summary = std::move(summary),
                        .characters = scene.characters,
                        .key = scene.id ? SceneKey(Saved{*scene.id}) : SceneKey(Local{local}),
                        .page_id = scene.page_id,
                        .label = scene.scene_number,
                        .page_number = scene.page_number,
                        .position = scene.scene_index,
                        .updated_at = std::nullopt,
                        .sort_order = scene.sort_order};
}

// Takes the first text that has something to show: trimmed title, summary, label, position, then
// plain "Scene".
std::string OutlineScene::display_title() const
{
    auto const trimmed = util::utf8::trim_white_space(title);
    if (!trimmed.empty()) {
        return std::string(trimmed);
    }
    if (!summary.empty()) {
        auto const words = reading::words(summary);
        // Both limits must be passed before the summary is cut. A summary of 60 characters in five
        // words is shown whole, and the loop below can index eight words because there are at
        // least nine. The cut text is joined with single blanks, whatever white space stood
        // between the words.
        if (reading::scalars(summary) > 50 && words.size() > 8) {
            std::string shortened;
            for (std::size_t i = 0; i < 8; ++i) {
                shortened += i == 0 ? "" : " ";
                shortened += words[i];
            }
            return shortened + "...";
        }
        return summary;
    }
    if (label && !label->empty()) {
        return fmt::format("Scene {}", *label);
    }
    if (position) {
        return fmt::format("Scene {}", *position);
    }
    return "Scene";
}

// A non-empty label wins and is returned as it stands, without the page number being added again.
std::string OutlineScene::display_number() const
{
    if (label && !label->empty()) {
        return *label;
    }
    // Positions count from 1 and sort orders from 0, hence the + 1. It is done in 64 bits so that
    // the largest sort order does not wrap to 0.
    std::uint64_t const n = position ? *position : std::uint64_t{sort_order} + 1;
    return reading::page_label(page_number, n);
}

bool blank_or(std::string_view text, std::string_view placeholder)
{
    auto const trimmed = util::utf8::trim_white_space(text);
    return trimmed.empty() || trimmed == placeholder;
}

// A saved scene is never untouched, even with both texts blank, because the key must be local.
bool OutlineScene::untouched() const
{
    return key.local() && blank_or(title, title_placeholder) && blank_or(summary, description_placeholder);
}

std::optional<std::size_t> index_of(std::vector<OutlineScene> const& scenes, SceneKey const& key)
{
    auto const found = std::ranges::find(scenes, key, &OutlineScene::key);
    if (found == scenes.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - scenes.begin());
}

// The pointer leads into the vector's own storage, so inserting into or erasing from the list can
// leave it dangling. Look the scene up again after such a change.
OutlineScene* find(std::vector<OutlineScene>& scenes, SceneKey const& key)
{
    auto const found = std::ranges::find(scenes, key, &OutlineScene::key);
    return found == scenes.end() ? nullptr : &*found;
}

OutlineScene const* find(std::vector<OutlineScene> const& scenes, SceneKey const& key)
{
    auto const found = std::ranges::find(scenes, key, &OutlineScene::key);
    return found == scenes.end() ? nullptr : &*found;
}

bool insert_after(std::vector<OutlineScene>& scenes, std::size_t index, std::vector<OutlineScene> added)
{
    if (index >= scenes.size() || added.empty()) {
        return false;
    }
    // Copied before the insert, which shifts or reallocates the elements. Just this page is
    // numbered again, so added scenes that belong to another page keep the numbers they came with.
    auto const page = scenes[index].page_number;
    scenes.insert(scenes.begin() + static_cast<std::ptrdiff_t>(index) + 1, std::make_move_iterator(added.begin()),
                  std::make_move_iterator(added.end()));
    renumber_page(scenes, page);
    return true;
}

// The page's scenes need not be adjacent, as others are skipped without being counted. The second
// scene found on page 3 gets position 2, sort order 1 and label "3.2", replacing whatever label it
// had.
void renumber_page(std::vector<OutlineScene>& scenes, std::optional<std::uint32_t> page_number)
{
    std::uint32_t k = 0;
    for (auto& scene : scenes) {
        if (scene.page_number != page_number) {
            continue;
        }
        ++k;
        scene.position = k;
        scene.sort_order = k - 1;
        scene.label = reading::page_label(page_number, k);
    }
}

// `before` must be a copy taken before the list was changed. A scene absent from it is left out,
// as are local scenes, which have no service id to report.
std::vector<std::pair<api::scenes::SceneId, std::uint32_t>> shifted_orders(std::vector<OutlineScene> const& after,
                                                                           std::optional<std::uint32_t> page_number,
                                                                           std::vector<OutlineScene> const& before)
{
    std::vector<std::pair<api::scenes::SceneId, std::uint32_t>> moved;
    for (auto const& scene : after) {
        auto const* saved = scene.key.saved();
        if (scene.page_number != page_number || saved == nullptr) {
            continue;
        }
        auto const earlier = std::ranges::find(before, scene.key, &OutlineScene::key);
        if (earlier == before.end() || earlier->sort_order == scene.sort_order) {
            continue;
        }
        moved.emplace_back(saved->id, scene.sort_order);
    }
    // Takes the highest first so that scenes moving up can be written one by one. When orders 1
    // and 2 become 2 and 3, the 3 is written first and frees 2 for the next.
    std::ranges::stable_sort(moved, std::ranges::greater{}, &std::pair<api::scenes::SceneId, std::uint32_t>::second);
    return moved;
}

std::vector<OutlineScene> with_local_scenes(std::vector<OutlineScene> read, std::vector<OutlineScene> const& held)
{
    std::vector<std::optional<std::uint32_t>> touched;
    // Going through `held` in order lets a run of local scenes stay together. With held A, L1, L2
    // and read A, B, L1 goes after A, then L2 finds L1 already placed, giving A, L1, L2, B.
    for (std::size_t i = 0; i < held.size(); ++i) {
        if (!held[i].key.local()) {
            continue;
        }
        std::optional<std::size_t> at;
        if (i > 0) {
            at = index_of(read, held[i - 1].key);
        }
        if (!at) {
            // Last on its page: after the page's last scene, else at the end of the list.
            for (std::size_t j = read.size(); j-- > 0;) {
                if (read[j].page_number == held[i].page_number) {
                    at = j;
                    break;
                }
            }
        }
        auto const place = at ? static_cast<std::ptrdiff_t>(*at) + 1 : static_cast<std::ptrdiff_t>(read.size());
        read.insert(read.begin() + place, held[i]);
        if (std::ranges::find(touched, held[i].page_number) == touched.end()) {
            touched.push_back(held[i].page_number);
        }
    }
    // Numbering waits until all local scenes are in, so each touched page is numbered once, from
    // its final order.
    for (auto const page : touched) {
        renumber_page(read, page);
    }
    return read;
}

std::vector<PageGroup> page_groups(std::vector<OutlineScene> const& scenes)
{
    std::vector<PageGroup> groups;
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        // Searches all groups and not just the latest, so a page whose scenes are scattered
        // through the list still forms one group. The indices hold for this list until it is
        // reordered or resized.
        auto const found = std::ranges::find(groups, scenes[i].page_number, &PageGroup::page_number);
        if (found != groups.end()) {
            found->indices.push_back(i);
        } else {
            groups.push_back(PageGroup{scenes[i].page_number, {i}});
        }
    }
    return groups;
}

}  // namespace workspace::outline::scenes
