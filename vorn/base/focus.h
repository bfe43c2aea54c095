#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <vector>

namespace vorn {

// The key of a focusable element: a slot of the focus map and the slot's version.
struct FocusId {
    std::uint32_t index = 0;
    std::uint32_t version = 0;

    friend bool operator==(FocusId, FocusId) = default;
    bool is_null() const { return index == UINT32_MAX; }
    // "FocusId(3v1)"; "FocusId(null)" for the null key.
    std::string debug_text() const;
};

}  // namespace vorn

template <>
struct std::hash<vorn::FocusId> {
    std::size_t operator()(vorn::FocusId id) const noexcept
    {
        return std::hash<std::uint64_t>{}((std::uint64_t(id.version) << 32) | id.index);
    }
};

namespace vorn {

// The application's focus entries, shared with every `FocusHandle`. Handles may be released on
// any thread, so the map is behind a reader-writer lock and its counts are atomic; entries whose
// count reached zero are freed by the application's effect flush.
class FocusMap {
public:
    // A new entry with one reference, tab index 0 and no tab stop.
    FocusId insert();
    // One more reference to a live entry; false when the entry is gone or has no reference left.
    bool try_retain(FocusId id);
    void release(FocusId id);
    // The live entries whose count reached zero, in slot order.
    std::vector<FocusId> released() const;
    // Frees the entry when its count is still zero.
    void free_if_released(FocusId id);
    std::size_t live() const;
    // The entry's tab order values, kept in step with its handles' builders.
    struct TabValues {
        std::int64_t tab_index = 0;
        bool tab_stop = false;
    };
    std::optional<TabValues> tab_values(FocusId id) const;
    void set_tab_values(FocusId id, TabValues values);

private:
    struct Entry {
        std::atomic<std::uint64_t> count{0};
        std::uint32_t version = 0;
        bool occupied = false;
        std::uint32_t next_free = 0;
        TabValues tab;
    };
    static constexpr std::uint32_t no_free = UINT32_MAX;

    Entry* find(FocusId id);
    Entry const* find(FocusId id) const;

    mutable std::shared_mutex lock_;
    std::deque<Entry> entries_;
    std::uint32_t free_head_ = no_free;
    std::size_t live_ = 0;
    // Raised when a count reaches zero, so the flush scans the map only when something was released.
    mutable std::atomic<std::size_t> zeroed_{0};
};

// A shared handle of one focus entry. Copies share the entry; the last one released lets the
// application free it at its next flush.
class FocusHandle {
public:
    FocusHandle(FocusId id, std::shared_ptr<FocusMap> map) : id_(id), map_(std::move(map)) {}
    // A handle of an existing entry, when a handle of it still exists.
    static std::optional<FocusHandle> for_id(FocusId id, std::shared_ptr<FocusMap> const& map);

    FocusHandle(FocusHandle const& other);
    FocusHandle(FocusHandle&& other) noexcept = default;
    FocusHandle& operator=(FocusHandle const& other);
    FocusHandle& operator=(FocusHandle&& other) noexcept;
    ~FocusHandle();

    FocusId id() const { return id_; }
    std::int64_t tab_index() const { return tab_index_; }
    bool tab_stop() const { return tab_stop_; }
    // Builders: the handle's value and its entry's.
    FocusHandle& set_tab_index(std::int64_t index);
    FocusHandle& set_tab_stop(bool stop);
    std::shared_ptr<FocusMap> const& map() const { return map_; }

    friend bool operator==(FocusHandle const& a, FocusHandle const& b) { return a.id_ == b.id_; }

private:
    void drop();

    FocusId id_;
    std::shared_ptr<FocusMap> map_;
    std::int64_t tab_index_ = 0;
    bool tab_stop_ = false;
};

}  // namespace vorn
