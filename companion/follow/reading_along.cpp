// The rules of reading along as the companion keeps it: the watcher only while it is on, a fresh
// start on the caret's block, and the quiet list kept to its newest keys.
#include "companion/follow/reading_along.h"

#include <algorithm>

namespace workspace::vael::follow {

void ReadingAlong::recall(bool follows, bool watches_voice, std::vector<std::string> quiet)
{
    follows_ = follows;
    watches_voice_ = watches_voice;
    quiet_ = std::move(quiet);
    if (follows_) {
        following_.watcher.emplace();
    }
}

void ReadingAlong::restart(std::optional<watcher::WriterBlock> block)
{
    following_.watcher.reset();
    if (follows_) {
        following_.watcher = watcher::ParagraphWatcher{{}, std::move(block), std::nullopt, false};
    }
    following_.pause.reset();
    following_.reading.reset();
    following_.notice.reset();
    following_.struck.reset();
}

Noticed const* ReadingAlong::noticed() const
{
    return following_.notice ? std::get_if<Noticed>(&*following_.notice) : nullptr;
}

bool ReadingAlong::quiet(std::string const& key) const { return std::ranges::find(quiet_, key) != quiet_.end(); }

std::vector<std::string> const& ReadingAlong::keep_quiet(std::string key, std::size_t limit)
{
    quiet_.push_back(std::move(key));
    if (quiet_.size() > limit) {
        quiet_.erase(quiet_.begin(), quiet_.end() - static_cast<std::ptrdiff_t>(limit));
    }
    return quiet_;
}

}  // namespace workspace::vael::follow
