#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "util/error.h"
#include "vorn/base/runtime.h"

namespace vorn {

class App;
class Window;
class AsyncApp;
template <typename T>
class Context;

// The key of an entity: a slot index and the slot's generation. An occupied slot has an odd
// generation; freeing it makes it even and reusing it odd again, so the id of a released entity
// never matches a later entity in the same slot.
struct EntityId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    std::uint64_t as_u64() const noexcept { return (std::uint64_t(generation) << 32) | index; }
    friend bool operator==(EntityId, EntityId) = default;
    friend auto operator<=>(EntityId a, EntityId b) { return a.as_u64() <=> b.as_u64(); }
};

}  // namespace vorn

template <>
struct std::hash<vorn::EntityId> {
    std::size_t operator()(vorn::EntityId id) const noexcept { return std::hash<std::uint64_t>{}(id.as_u64()); }
};

template <>
struct fmt::formatter<vorn::EntityId> : fmt::formatter<std::uint64_t> {
    auto format(vorn::EntityId id, fmt::format_context& ctx) const
    {
        return fmt::formatter<std::uint64_t>::format(id.as_u64(), ctx);
    }
};

namespace vorn {

// The table of strong-handle counts, shared by every handle. It is where entity ids are allocated.
// Handles may be copied and dropped on any thread: counts are atomic and the table is behind a
// reader-writer lock; dropping never touches the state, it only queues the id for release.
class EntityRefCounts {
public:
    EntityId reserve();
    // A copy of a strong handle.
    void retain(EntityId id);
    // A drop of a strong handle; the last one queues the id for release.
    void release(EntityId id);
    // An upgrade of a weak handle: never from zero.
    bool try_retain(EntityId id);
    // Takes the ids whose count reached zero, in that order, and frees their slots.
    std::vector<EntityId> take_dropped();
    // The strong count of a live id (0 when gone).
    std::size_t count(EntityId id) const;
    std::size_t live() const;

private:
    struct Slot {
        std::atomic<std::uint64_t> count{0};
        std::uint32_t generation = 0;
        std::uint32_t next_free = 0;
    };
    static constexpr std::uint32_t no_free = UINT32_MAX;

    Slot* find(EntityId id);
    Slot const* find(EntityId id) const;

    mutable std::shared_mutex lock_;
    std::deque<Slot> slots_;
    std::uint32_t free_head_ = no_free;
    std::size_t occupied_ = 0;
    std::vector<EntityId> dropped_;
    // Set when `dropped_` is not empty, so the flush takes the write lock only when it must.
    std::atomic<bool> has_dropped_{false};
};

class AnyWeakEntity;

// A strong, type-erased handle: while it exists it holds one unit of its entity's count. Once the
// application is gone, handles copy and drop without counting.
class AnyEntity {
public:
    AnyEntity() = default;
    AnyEntity(EntityId id, TypeId type, std::weak_ptr<EntityRefCounts> counts) noexcept
        : id_(id), type_(type), counts_(std::move(counts))
    {
    }
    AnyEntity(AnyEntity const& other);
    AnyEntity(AnyEntity&& other) noexcept = default;
    AnyEntity& operator=(AnyEntity const& other);
    AnyEntity& operator=(AnyEntity&& other) noexcept;
    ~AnyEntity();

    EntityId entity_id() const noexcept { return id_; }
    TypeId entity_type() const noexcept { return type_; }
    AnyWeakEntity downgrade() const;

    friend bool operator==(AnyEntity const& a, AnyEntity const& b) noexcept { return a.id_ == b.id_; }

private:
    void drop() noexcept;

    EntityId id_;
    TypeId type_ = TypeId::of<void>();
    std::weak_ptr<EntityRefCounts> counts_;
};

// A weak, type-erased handle: holds no count.
class AnyWeakEntity {
public:
    AnyWeakEntity() = default;
    AnyWeakEntity(EntityId id, TypeId type, std::weak_ptr<EntityRefCounts> counts) noexcept
        : id_(id), type_(type), counts_(std::move(counts))
    {
    }

    EntityId entity_id() const noexcept { return id_; }
    TypeId entity_type() const noexcept { return type_; }
    // The strong handle, or none when the entity is released, queued for release, or the
    // application is gone.
    std::optional<AnyEntity> upgrade() const;

    friend bool operator==(AnyWeakEntity const& a, AnyWeakEntity const& b) noexcept { return a.id_ == b.id_; }

private:
    EntityId id_;
    TypeId type_ = TypeId::of<void>();
    std::weak_ptr<EntityRefCounts> counts_;
};

template <typename T>
class WeakEntity;

// A strong handle to an entity whose state is a `T`.
template <typename T>
class Entity {
public:
    Entity() = default;
    explicit Entity(AnyEntity any) noexcept : any_(std::move(any)) {}

    EntityId entity_id() const noexcept { return any_.entity_id(); }
    AnyEntity const& as_any() const noexcept { return any_; }
    AnyEntity into_any() && noexcept { return std::move(any_); }
    WeakEntity<T> downgrade() const;

    // Reads the state (the entity must not be in an update).
    T const& read(App const& app) const;
    // Updates the state inside an update of the application; returns what `f` returns.
    // `f` is called as f(T&, Context<T>&).
    template <typename F>
    decltype(auto) update(App& app, F&& f) const;
    // The same from a task: fails with "app was released", the borrow error or "app is quitting".
    template <typename F>
    auto update(AsyncApp& cx, F&& f) const;

    friend bool operator==(Entity const& a, Entity const& b) noexcept { return a.any_ == b.any_; }

private:
    AnyEntity any_;
};

// A weak handle to an entity whose state is a `T`.
template <typename T>
class WeakEntity {
public:
    WeakEntity() = default;
    explicit WeakEntity(AnyWeakEntity any) noexcept : any_(std::move(any)) {}

    EntityId entity_id() const noexcept { return any_.entity_id(); }
    AnyWeakEntity const& as_any() const noexcept { return any_; }
    std::optional<Entity<T>> upgrade() const
    {
        auto strong = any_.upgrade();
        if (!strong) {
            return std::nullopt;
        }
        return Entity<T>(std::move(*strong));
    }

    // Updates the entity when it still exists; fails with "entity released" when it is gone.
    template <typename F>
    auto update(App& app, F&& f) const;
    // The same from a task; also fails as `AsyncApp::update` does.
    template <typename F>
    auto update(AsyncApp& cx, F&& f) const;
    // Updates the entity inside an update of the window it belongs to; `f` is called as
    // f(T&, W&, Context<T>&). Fails with "entity released", or "entity has no current window" when
    // the application, its window record or the window is gone.
    template <typename W = Window, typename F>
    auto update_in(AsyncApp& cx, F&& f) const;
    // Reads the entity when it still exists; `f` is called as f(T const&, App const&).
    template <typename F>
    auto read_with(AsyncApp& cx, F&& f) const;

    friend bool operator==(WeakEntity const& a, WeakEntity const& b) noexcept { return a.any_ == b.any_; }

private:
    AnyWeakEntity any_;
};

// An id reserved for an entity whose state is being built.
template <typename T>
class Slot {
public:
    explicit Slot(Entity<T> entity) : entity_(std::move(entity)) {}
    EntityId entity_id() const noexcept { return entity_.entity_id(); }
    AnyEntity const& as_any() const noexcept { return entity_.as_any(); }
    WeakEntity<T> downgrade() const { return entity_.downgrade(); }
    Entity<T> into_entity() && { return std::move(entity_); }

private:
    Entity<T> entity_;
};

// A state taken out of the map for an update. It must be handed back with `end_lease_inner`:
// one dropped instead stops the program, unless the program is already stopping.
class LeaseInner {
public:
    explicit LeaseInner(AnyBox state) : state_(std::move(state)) {}
    LeaseInner(LeaseInner&&) noexcept = default;
    LeaseInner& operator=(LeaseInner&&) noexcept = default;
    ~LeaseInner();

    AnyBox& state() { return state_; }
    AnyBox take() && { return std::move(state_); }

private:
    AnyBox state_;
};

// The application's store of entity states. Main thread only; the counts live in the shared
// `EntityRefCounts`. The accessed set records the entities read, leased or created since it was
// last taken, which the view cache uses to know what a view depends on.
class EntityMap {
public:
    EntityMap();
    EntityMap(EntityMap const&) = delete;
    EntityMap& operator=(EntityMap const&) = delete;

    template <typename T>
    Slot<T> reserve()
    {
        EntityId id = ref_counts_->reserve();
        return Slot<T>(Entity<T>(AnyEntity(id, TypeId::of<T>(), ref_counts_)));
    }

    // Stores the built state under the reserved id.
    template <typename T>
    Entity<T> insert(Slot<T> slot, AnyBox state)
    {
        insert_inner(slot.entity_id(), std::move(state));
        return std::move(slot).into_entity();
    }

    // The stored state, or null when none is stored under that id (released, or leased out).
    AnyBox const* read_inner(EntityId id);
    std::optional<LeaseInner> lease_inner(EntityId id);
    void end_lease_inner(EntityId id, LeaseInner lease);

    void extend_accessed(std::unordered_set<EntityId> const& ids);
    // The same, for a set given up: the smaller of the two is added to the larger, so that a set
    // put back into an empty record costs nothing however large it is.
    void extend_accessed(std::unordered_set<EntityId>&& ids);
    std::unordered_set<EntityId> take_accessed();

    // The (id, state) of every entity released since the last call, in the order of release. A
    // reserved id that was never filled yields nothing.
    std::vector<std::pair<EntityId, AnyBox>> take_dropped();

    std::shared_ptr<EntityRefCounts> const& ref_counts() const { return ref_counts_; }
    std::size_t stored() const { return stored_; }

    // "cannot read ui::text_field::TextField while it is already being updated"
    [[noreturn]] static void double_lease_panic(std::string_view operation, std::string_view type_name);

private:
    struct StateSlot {
        std::uint32_t generation = 0;
        AnyBox state;
    };

    void insert_inner(EntityId id, AnyBox state);
    void record_access(EntityId id);
    StateSlot* slot_of(EntityId id);

    std::vector<StateSlot> entities_;
    std::size_t stored_ = 0;
    std::shared_ptr<EntityRefCounts> ref_counts_;
    std::unordered_set<EntityId> accessed_;
    bool accessed_borrowed_ = false;
};

template <typename T>
WeakEntity<T> Entity<T>::downgrade() const
{
    return WeakEntity<T>(any_.downgrade());
}

}  // namespace vorn

template <>
struct fmt::formatter<vorn::AnyEntity> : fmt::formatter<std::string_view> {
    auto format(vorn::AnyEntity const& entity, fmt::format_context& ctx) const
    {
        return fmt::format_to(ctx.out(), "AnyEntity {{ entity_id: {} }}", entity.entity_id());
    }
};
