// The entities' reference counts by slot and generation, and the strong and weak handles to them.

#include "vorn/base/entity_map.h"

#include <exception>
#include <mutex>

#include "util/fatal.h"

namespace vorn {

// ---- EntityRefCounts -------------------------------------------------------------------------

EntityRefCounts::Slot* EntityRefCounts::find(EntityId id)
{
    // The caller must hold lock_. The generation test turns away ids of a freed slot: once id {4,
    // 1} is freed the slot holds 2, then 3 when reused, and neither equals 1.
    if (id.index >= slots_.size() || slots_[id.index].generation != id.generation) {
        return nullptr;
    }
    return &slots_[id.index];
}

EntityRefCounts::Slot const* EntityRefCounts::find(EntityId id) const
{
    return const_cast<EntityRefCounts*>(this)->find(id);
}

EntityId EntityRefCounts::reserve()
{
    std::unique_lock lock(lock_);
    std::uint32_t index;
    if (free_head_ != no_free) {
        index = free_head_;
        Slot& slot = slots_[index];
        free_head_ = slot.next_free;
        // A freed slot has an even generation, so setting the low bit gives the next odd one, such
        // as 2 to 3.
        slot.generation |= 1;
        // The new id starts with one unit, which the AnyEntity built by EntityMap::reserve takes
        // over without a retain.
        slot.count.store(1);
    } else {
        // The highest index handed out is UINT32_MAX - 1, which keeps no_free from naming a real
        // slot.
        if (slots_.size() >= UINT32_MAX) {
            util::fatal("the entity map is full");
        }
        index = static_cast<std::uint32_t>(slots_.size());
        Slot& slot = slots_.emplace_back();
        slot.generation = 1;
        slot.count.store(1);
    }
    ++occupied_;
    return EntityId{index, slots_[index].generation};
}

void EntityRefCounts::retain(EntityId id)
{
    // A shared lock is enough because the count is atomic; it keeps reserve and take_dropped from
    // changing the table meanwhile.
    std::shared_lock lock(lock_);
    Slot* slot = find(id);
    if (slot == nullptr) {
        util::fatal("detected over-release of a entity");
    }
    if (slot->count.fetch_add(1) == 0) {
        util::fatal("Detected over-release of a entity.");
    }
}

void EntityRefCounts::release(EntityId id)
{
    std::shared_lock lock(lock_);
    Slot* slot = find(id);
    if (slot == nullptr) {
        util::fatal("detected over-release of a handle.");
    }
    std::uint64_t const before = slot->count.fetch_sub(1);
    if (before == 0) {
        util::fatal("Detected over-release of a entity.");
    }
    if (before == 1) {
        // Nothing can raise the count from zero again, so the id cannot be revived between the two
        // locks; only its place in the dropped list needs the exclusive lock.
        lock.unlock();
        // std::shared_mutex cannot turn a shared lock into an exclusive one, so the shared lock
        // has to go first. Until take_dropped runs, the slot keeps its generation and find still
        // accepts the id.
        std::unique_lock exclusive(lock_);
        dropped_.push_back(id);
        has_dropped_.store(true);
    }
}

bool EntityRefCounts::try_retain(EntityId id)
{
    std::shared_lock lock(lock_);
    Slot* slot = find(id);
    if (slot == nullptr) {
        return false;
    }
    std::uint64_t count = slot->count.load();
    // A failed exchange reloads count, so the loop ends either by adding to a nonzero count or on
    // seeing zero. A plain fetch_add could lift a queued id off zero.
    while (count != 0) {
        if (slot->count.compare_exchange_weak(count, count + 1)) {
            return true;
        }
    }
    return false;
}

std::vector<EntityId> EntityRefCounts::take_dropped()
{
    if (!has_dropped_.load()) {
        return {};
    }
    std::unique_lock lock(lock_);
    // The flag is cleared under the same lock that release sets it under, so an id queued later
    // sets it again.
    has_dropped_.store(false);
    auto dropped = std::exchange(dropped_, {});
    for (EntityId id : dropped) {
        Slot* slot = find(id);
        if (slot == nullptr) {
            util::fatal("dropped entity id has no count slot");
        }
        // Going from odd to even makes the returned ids stale in this table; EntityMap still
        // matches them against the generation kept beside the state.
        slot->generation += 1;
        slot->next_free = free_head_;
        free_head_ = id.index;
        --occupied_;
    }
    return dropped;
}

std::size_t EntityRefCounts::count(EntityId id) const
{
    std::shared_lock lock(lock_);
    Slot const* slot = find(id);
    return slot ? static_cast<std::size_t>(slot->count.load()) : 0;
}

std::size_t EntityRefCounts::live() const
{
    std::shared_lock lock(lock_);
    return occupied_;
}

// ---- handles ---------------------------------------------------------------------------------

AnyEntity::AnyEntity(AnyEntity const& other) : id_(other.id_), type_(other.type_), counts_(other.counts_)
{
    if (auto counts = counts_.lock()) {
        counts->retain(id_);
    }
}

AnyEntity& AnyEntity::operator=(AnyEntity const& other)
{
    if (this != &other) {
        // The copy takes its count before the move gives up the old one, and the moved-from copy
        // has no table left to release into.
        AnyEntity copy(other);
        *this = std::move(copy);
    }
    return *this;
}

AnyEntity& AnyEntity::operator=(AnyEntity&& other) noexcept
{
    if (this != &other) {
        // This must come before id_ changes, since drop releases whatever id_ names.
        drop();
        id_ = other.id_;
        type_ = other.type_;
        counts_ = std::move(other.counts_);
    }
    return *this;
}

AnyEntity::~AnyEntity() { drop(); }

void AnyEntity::drop() noexcept
{
    if (auto counts = counts_.lock()) {
        counts->release(id_);
    }
    // Emptying the pointer makes a second drop do nothing.
    counts_.reset();
}

AnyWeakEntity AnyEntity::downgrade() const { return AnyWeakEntity(id_, type_, counts_); }

std::optional<AnyEntity> AnyWeakEntity::upgrade() const
{
    auto counts = counts_.lock();
    if (!counts || !counts->try_retain(id_)) {
        return std::nullopt;
    }
    // The constructor adds no count; the handle owns the unit try_retain just took.
    return AnyEntity(id_, type_, counts_);
}

LeaseInner::~LeaseInner()
{
    // A lease emptied by take passes, so only one still holding its state stops the program. While
    // an exception unwinds, the check is skipped and the exception goes on.
    if (state_ && std::uncaught_exceptions() == 0) {
        util::fatal("Leases must be ended with EntityMap::end_lease");
    }
}

// ---- EntityMap -------------------------------------------------------------------------------

EntityMap::EntityMap() : ref_counts_(std::make_shared<EntityRefCounts>()) {}

EntityMap::StateSlot* EntityMap::slot_of(EntityId id)
{
    // The state is empty while it is leased out or before a reserved id is filled, and both cases
    // give null.
    if (id.index >= entities_.size() || entities_[id.index].generation != id.generation ||
        !entities_[id.index].state) {
        return nullptr;
    }
    return &entities_[id.index];
}

void EntityMap::record_access(EntityId id)
{
    if (accessed_borrowed_) {
        util::fatal("already borrowed: BorrowMutError");
    }
    accessed_.insert(id);
}

void EntityMap::insert_inner(EntityId id, AnyBox state)
{
    record_access(id);
    // States may be stored out of reservation order: index 5 in a vector of 3 grows it to 6, and
    // the slots between stay at generation 0, which no reserved id has. Growth can move the slots
    // and void pointers from read_inner.
    if (id.index >= entities_.size()) {
        entities_.resize(std::size_t(id.index) + 1);
    }
    StateSlot& slot = entities_[id.index];
    if (!slot.state) {
        ++stored_;
    }
    slot.generation = id.generation;
    slot.state = std::move(state);
}

AnyBox const* EntityMap::read_inner(EntityId id)
{
    record_access(id);
    StateSlot* slot = slot_of(id);
    return slot ? &slot->state : nullptr;
}

std::optional<LeaseInner> EntityMap::lease_inner(EntityId id)
{
    record_access(id);
    StateSlot* slot = slot_of(id);
    if (slot == nullptr) {
        return std::nullopt;
    }
    // The slot stays behind with an empty state, so a read or second lease before end_lease_inner
    // finds nothing.
    --stored_;
    return LeaseInner(std::move(slot->state));
}

void EntityMap::end_lease_inner(EntityId id, LeaseInner lease)
{
    if (id.index >= entities_.size()) {
        entities_.resize(std::size_t(id.index) + 1);
    }
    StateSlot& slot = entities_[id.index];
    if (!slot.state) {
        ++stored_;
    }
    slot.generation = id.generation;
    slot.state = std::move(lease).take();
}

void EntityMap::extend_accessed(std::unordered_set<EntityId> const& ids)
{
    if (accessed_borrowed_) {
        util::fatal("already borrowed: BorrowMutError");
    }
    accessed_.insert(ids.begin(), ids.end());
}

void EntityMap::extend_accessed(std::unordered_set<EntityId>&& ids)
{
    if (accessed_borrowed_) {
        util::fatal("already borrowed: BorrowMutError");
    }
    if (ids.size() > accessed_.size()) {
        std::swap(ids, accessed_);
    }
    accessed_.insert(ids.begin(), ids.end());
}

std::unordered_set<EntityId> EntityMap::take_accessed() { return std::exchange(accessed_, {}); }

std::vector<std::pair<EntityId, AnyBox>> EntityMap::take_dropped()
{
    std::vector<std::pair<EntityId, AnyBox>> released;
    // Destroying a returned state can drop handles inside it and queue more ids, so one call may
    // not drain everything.
    for (EntityId id : ref_counts_->take_dropped()) {
        accessed_.erase(id);
        if (id.index < entities_.size() && entities_[id.index].generation == id.generation &&
            entities_[id.index].state) {
            --stored_;
            released.emplace_back(id, std::move(entities_[id.index].state));
        }
    }
    return released;
}

void EntityMap::double_lease_panic(std::string_view operation, std::string_view type_name)
{
    util::fatal(fmt::format("cannot {} {} while it is already being updated", operation, type_name));
}

}  // namespace vorn
