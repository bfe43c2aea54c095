#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "document/document.h"
#include "realtime/vael/reading/answers.h"
#include "util/shared_string.h"
#include "vorn/app/app.h"
#include "companion/kept_settings.h"
#include "companion/follow/page.h"
#include "companion/follow/watcher.h"

namespace editor {
class Editor;
}  // namespace editor

// Reading along: the page the companion follows, the paragraph watcher, and what came of the
// last paragraph read.
namespace workspace::vael::follow {

namespace keys {
inline constexpr std::string_view follows = "orlith.vael-follows";
inline constexpr std::string_view watches_voice = "orlith.vael-watches-voice";
}  // namespace keys

inline constexpr std::string_view log_target = "workspace::vael::follow";

// The editor's revision and selection at the last look.
struct Seen {
    std::uint64_t revision = 0;
    document::Position anchor = 0;
    document::Position head = 0;
    bool operator==(Seen const&) const = default;
};

struct FollowedPage {
    std::optional<Seen> seen;
    std::string project_id;
    std::string page_id;
    std::vector<page::TextBlock> blocks;  // as of `seen`'s revision
    vorn::WeakEntity<editor::Editor> editor;
    // Calls `page_changed` on each notification of the editor; ends with the followed page.
    vorn::Subscription observation;
};

// The page the workspace shows, as the hooking compares it with the followed one.
struct OpenPage {
    std::string project_id;
    std::string page_id;
    vorn::Entity<editor::Editor> editor;
};

// A notice the dock shows with its actions.
struct Noticed {
    realtime::vael::reading::Notice notice;
    std::string paragraph;  // trimmed, as sent
    std::string project_id;
};
// The text of a failed notice request, shown in the notice's place.
struct Failed {
    util::SharedString message;
};
using NoticeView = std::variant<Noticed, Failed>;

// A short approving reaction to a finished paragraph; dropping it ends the purr.
struct Struck {
    std::string paragraph;
    std::string striking;
    std::optional<vorn::Task<void>> timer;
};

struct Follow {
    std::optional<FollowedPage> page;
    // Present exactly while reading along is on.
    std::optional<watcher::ParagraphWatcher> watcher;
    std::optional<Struck> struck;
    std::optional<NoticeView> notice;
    std::optional<vorn::Task<void>> pause;
    std::optional<vorn::Task<void>> reading;

    // Puts the fix in place of every occurrence of the quote in the paragraph as it stands now;
    // the sentence for the writer when it could not go in.
    std::optional<util::SharedString> put_fix_in(std::string_view paragraph, std::string_view quote, std::string_view fix,
                                                 vorn::App& app) const;
};

// "{project}:{kind}:{quote}" with the quote trimmed and lower-cased, so that a quieted remark stays
// quiet whatever the case of its passage.
std::string quiet_key(std::string_view project_id, realtime::vael::reading::Notice const& notice);

// What the writer sends while the dock shows `notice`: the notice, then their `text`.
std::string answering(realtime::vael::reading::Notice const& notice, std::string_view text);

// The followed page's editor, and its document; none without a page or once the editor went.
std::optional<vorn::Entity<editor::Editor>> editor(std::optional<FollowedPage> const& page);
std::optional<document::Document> document(std::optional<FollowedPage> const& page, vorn::App const& app);

// A flag this computer keeps; false when absent or unreadable (logged).
bool kept_flag(kept_settings::Read const& read, std::string_view key);
// Keeps the value's compact JSON under the key, after the companion's earlier writes; a write that
// fails is logged and the value holds for this run.
void keep_setting(kept_settings::Writes& writes, std::string_view key, bool value, vorn::App& app);
void keep_setting(kept_settings::Writes& writes, std::string_view key, std::vector<std::string> const& value, vorn::App& app);
// The quiet list this computer keeps; empty when absent or unreadable (logged).
std::vector<std::string> kept_quiet(kept_settings::Read const& read, std::string_view key);

}  // namespace workspace::vael::follow
