#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "companion/follow/follow.h"

namespace workspace::vael {
struct VaelTestView;
}  // namespace workspace::vael

// Reading along as the companion keeps it: the writer's switches (kept on this computer), the
// followed page, the paragraph watcher present exactly while reading along is on, the one
// paragraph being read, and what came of it: a notice the dock shows or a short purr. The
// notices the writer asked not to hear again stay quiet.
namespace workspace::vael::follow {

class ReadingAlong {
public:
    // ---- the switches ----
    [[nodiscard]] bool follows() const { return follows_; }
    [[nodiscard]] bool watches_voice() const { return watches_voice_; }
    // The switches and the quiet list as this computer kept them; reading along starts watching.
    void recall(bool follows, bool watches_voice, std::vector<std::string> quiet);
    // Turns reading along or voice watching the other way; gives the new choice.
    bool switch_follows() { return follows_ = !follows_; }
    bool switch_watches_voice() { return watches_voice_ = !watches_voice_; }

    // ---- the followed page ----
    [[nodiscard]] std::optional<FollowedPage> const& page() const { return following_.page; }
    // The followed page as its editor changes it (its blocks, what was seen); none without one.
    [[nodiscard]] FollowedPage* followed() { return following_.page ? &*following_.page : nullptr; }
    void follow(FollowedPage page) { following_.page = std::move(page); }
    // No page is followed; false when none was.
    bool unfollow() { return std::exchange(following_.page, std::nullopt).has_value(); }

    // ---- the paragraph watcher ----
    [[nodiscard]] watcher::ParagraphWatcher* watcher() { return following_.watcher ? &*following_.watcher : nullptr; }
    // A pause after a sentence is waited for; one waited for before is cancelled.
    void wait_for_pause(vorn::Task<void> pause) { following_.pause = std::move(pause); }
    // No pause is waited for (a pause that ended takes its own task out without cancelling it).
    void stop_waiting() { following_.pause.reset(); }
    // Everything starts afresh on the caret's block: the watcher only while reading along, and
    // nothing read, shown or waited for.
    void restart(std::optional<watcher::WriterBlock> block);

    // ---- the paragraph read and what came of it ----
    // A paragraph goes to be read; one still being read is cancelled.
    void read(vorn::Task<void> reading) { following_.reading = std::move(reading); }
    // The reading came back: its own task is taken out without cancelling it.
    void read_back() { following_.reading.reset(); }
    [[nodiscard]] std::optional<NoticeView> const& notice() const { return following_.notice; }
    // The notice shown, when it is one and not the failure of a reading.
    [[nodiscard]] Noticed const* noticed() const;
    void show(NoticeView notice) { following_.notice = std::move(notice); }
    // Takes the notice off the dock, to answer or keep it; none when none showed.
    std::optional<NoticeView> take_notice() { return std::exchange(following_.notice, std::nullopt); }
    [[nodiscard]] Struck const* struck() const { return following_.struck ? &*following_.struck : nullptr; }
    // Purrs at the paragraph until the purr's timer ends.
    void strike(Struck struck) { following_.struck = std::move(struck); }
    void stop_purring() { following_.struck.reset(); }
    // Puts the fix in place of every occurrence of the quote in the paragraph as it stands now;
    // the sentence for the writer when it could not go in.
    std::optional<util::SharedString> put_fix_in(std::string_view paragraph, std::string_view quote, std::string_view fix,
                                                 vorn::App& app) const
    {
        return following_.put_fix_in(paragraph, quote, fix, app);
    }

    // ---- notices not to mention again ----
    [[nodiscard]] bool quiet(std::string const& key) const;
    // The key joins the quiet list, which keeps the newest `limit`; gives the list to keep.
    std::vector<std::string> const& keep_quiet(std::string key, std::size_t limit);

private:
    friend struct ::workspace::vael::VaelTestView;

    bool follows_ = false;
    bool watches_voice_ = false;
    Follow following_;
    // The keys of notices the writer asked not to hear again, oldest first.
    std::vector<std::string> quiet_;
};

}  // namespace workspace::vael::follow
