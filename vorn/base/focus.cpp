// The focus map's slots and the focus handles that keep them alive.

#include "vorn/base/focus.h"

#include <mutex>

#include <fmt/format.h>

#include "util/fatal.h"

namespace vorn {

std::string FocusId::debug_text() const
{
    if (is_null()) {
        return "FocusId(null)";
    }
    return fmt::format("FocusId({}v{})", index, version);
}

FocusMap::Entry const* FocusMap::find(FocusId id) const { return const_cast<FocusMap*>(this)->find(id); }

FocusMap::Entry* FocusMap::find(FocusId id)
{
    if (id.index >= entries_.size()) {
        return nullptr;
    }
    Entry& entry = entries_[id.index];
    // The version rises only in insert, so a freed slot still bears its last id's version;
    // occupied is what rejects that id.
    return entry.occupied && entry.version == id.version ? &entry : nullptr;
}

FocusId FocusMap::insert()
{
    std::unique_lock lock(lock_);
    std::uint32_t index;
    if (free_head_ != no_free) {
        index = free_head_;
        free_head_ = entries_[index].next_free;
    } else {
        if (entries_.size() >= UINT32_MAX) {
            util::fatal("the focus map is full: no free slot is left of 4294967295");
        }
        index = static_cast<std::uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    Entry& entry = entries_[index];
    // A slot reused after version 4 gets 5, so ids from its earlier use no longer match.
    entry.version += 1;
    entry.occupied = true;
    entry.count.store(1);
    // A reused slot would otherwise keep the previous entry's tab values.
    entry.tab = TabValues{};
    ++live_;
    return FocusId{index, entry.version};
}

bool FocusMap::try_retain(FocusId id)
{
    std::shared_lock lock(lock_);
    Entry* entry = find(id);
    if (entry == nullptr) {
        return false;
    }
    std::uint64_t count = entry->count.load();
    // Zero stays zero: once the last handle is gone the entry cannot be revived, only freed.
    while (count != 0) {
        if (entry->count.compare_exchange_weak(count, count + 1)) {
            return true;
        }
    }
    return false;
}

void FocusMap::release(FocusId id)
{
    std::shared_lock lock(lock_);
    if (Entry* entry = find(id)) {
        // The last release only raises zeroed_; the slot stays occupied until free_if_released. An
        // id that matches no entry is ignored.
        if (entry->count.fetch_sub(1) == 1) {
            zeroed_.fetch_add(1);
        }
    }
}

std::vector<FocusId> FocusMap::released() const
{
    // Resetting before the scan means a count that reaches zero during it is caught now or by the
    // next call. The reset also uses up the signal: a second call with no new release returns
    // nothing, even if the ids were not freed.
    if (zeroed_.exchange(0) == 0) {
        return {};
    }
    std::shared_lock lock(lock_);
    std::vector<FocusId> ids;
    for (std::uint32_t index = 0; index < entries_.size(); ++index) {
        Entry const& entry = entries_[index];
        if (entry.occupied && entry.count.load() == 0) {
            ids.push_back(FocusId{index, entry.version});
        }
    }
    return ids;
}

void FocusMap::free_if_released(FocusId id)
{
    std::unique_lock lock(lock_);
    Entry* entry = find(id);
    // A stale id or one still held is left alone, so passing the same id twice does no harm.
    if (entry == nullptr || entry->count.load() != 0) {
        return;
    }
    entry->occupied = false;
    entry->next_free = free_head_;
    free_head_ = id.index;
    --live_;
}

std::size_t FocusMap::live() const
{
    std::shared_lock lock(lock_);
    return live_;
}

std::optional<FocusMap::TabValues> FocusMap::tab_values(FocusId id) const
{
    std::shared_lock lock(lock_);
    Entry const* entry = find(id);
    return entry == nullptr ? std::nullopt : std::optional(entry->tab);
}

void FocusMap::set_tab_values(FocusId id, TabValues values)
{
    std::unique_lock lock(lock_);
    if (Entry* entry = find(id)) {
        entry->tab = values;
    }
}

std::optional<FocusHandle> FocusHandle::for_id(FocusId id, std::shared_ptr<FocusMap> const& map)
{
    if (!map->try_retain(id)) {
        return std::nullopt;
    }
    // The handle owns the unit try_retain took, which also keeps the entry from being freed before
    // tab_values looks it up.
    FocusHandle handle(id, map);
    if (auto tab = map->tab_values(id)) {
        handle.tab_index_ = tab->tab_index;
        handle.tab_stop_ = tab->tab_stop;
    }
    return handle;
}

FocusHandle::FocusHandle(FocusHandle const& other) : id_(other.id_), map_(other.map_)
{
    if (!map_) {
        return;
    }
    if (!map_->try_retain(id_)) {
        util::fatal("copied a focus handle whose entry was released");
    }
    // The map's values win over the source's: if one copy sets tab index 5 while another still
    // holds 0, a copy of the latter gets 5.
    auto tab = map_->tab_values(id_).value_or(FocusMap::TabValues{other.tab_index_, other.tab_stop_});
    tab_index_ = tab.tab_index;
    tab_stop_ = tab.tab_stop;
}

FocusHandle& FocusHandle::set_tab_index(std::int64_t index)
{
    tab_index_ = index;
    if (map_) {
        map_->set_tab_values(id_, FocusMap::TabValues{tab_index_, tab_stop_});
    }
    return *this;
}

FocusHandle& FocusHandle::set_tab_stop(bool stop)
{
    tab_stop_ = stop;
    if (map_) {
        map_->set_tab_values(id_, FocusMap::TabValues{tab_index_, tab_stop_});
    }
    return *this;
}

FocusHandle& FocusHandle::operator=(FocusHandle const& other)
{
    if (this != &other) {
        FocusHandle copy(other);
        *this = std::move(copy);
    }
    return *this;
}

FocusHandle& FocusHandle::operator=(FocusHandle&& other) noexcept
{
    if (this != &other) {
        // This must run before id_ and map_ are replaced, since it releases through both.
        drop();
        id_ = other.id_;
        map_ = std::move(other.map_);
        tab_index_ = other.tab_index_;
        tab_stop_ = other.tab_stop_;
    }
    return *this;
}

FocusHandle::~FocusHandle() { drop(); }

void FocusHandle::drop()
{
    // Moving map_ out makes a second drop do nothing, and the local pointer keeps the map alive
    // until release returns.
    if (auto map = std::move(map_)) {
        map->release(id_);
    }
}

}  // namespace vorn
