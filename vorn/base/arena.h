#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "vorn/base/runtime.h"

// The per-frame element arena: elements of one frame are bump-allocated into big chunks and are
// all released together when the frame has been drawn. Handles into the arena share a validity
// flag that the clear turns false, so a handle kept past its frame stops the program instead of
// reading freed memory.
namespace vorn {

// A shared boolean with a single-threaded count: true until the arena that made it is cleared.
class ArenaValidity {
public:
    ArenaValidity() : block_(new Block{true, 1}) {}
    ArenaValidity(ArenaValidity const& other) noexcept : block_(other.block_) { ++block_->count; }
    ArenaValidity(ArenaValidity&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    ArenaValidity& operator=(ArenaValidity other) noexcept
    {
        std::swap(block_, other.block_);
        return *this;
    }
    ~ArenaValidity()
    {
        if (block_ && --block_->count == 0) {
            delete block_;
        }
    }

    bool is_valid() const { return block_ && block_->valid; }
    void invalidate() { block_->valid = false; }
    std::uint32_t share_count() const { return block_ ? block_->count : 0; }

private:
    struct Block {
        bool valid;
        std::uint32_t count;
    };
    Block* block_;
};

class Arena {
public:
    static constexpr std::size_t default_chunk_size = 1024 * 1024;
    using ReleaseFn = void (*)(void*);

    explicit Arena(std::size_t chunk_size = default_chunk_size);
    ~Arena();
    Arena(Arena const&) = delete;
    Arena& operator=(Arena const&) = delete;

    // Room for `size` bytes at `align` in the current chunk, or in the next one (made when
    // needed). Stops the program for a size that no chunk can hold.
    void* allocate(std::size_t size, std::size_t align);
    // Remembers how to release the object at `at` when the arena is cleared.
    void push_release(ReleaseFn release, void* at) { releases_.push_back({release, at}); }
    // A share of the flag of everything allocated since the last clear.
    ArenaValidity validity() const { return validity_; }

    // Invalidates every handle, releases every object (first allocated first) and rewinds the
    // chunks for reuse.
    void force_clear();

    void begin_scope() { ++open_scopes_; }
    void end_scope();
    std::size_t open_scopes() const { return open_scopes_; }

    std::size_t chunk_count() const { return chunks_.size(); }
    std::size_t current_chunk() const { return current_; }
    std::size_t chunk_size() const { return chunk_size_; }
    std::size_t object_count() const { return releases_.size(); }

    // Exclusive use while an allocation callback runs: a nested use stops the program.
    void enter();
    void leave() { in_use_ = false; }

private:
    struct Chunk {
        std::unique_ptr<std::byte[]> memory;
        std::size_t used = 0;
    };
    void* allocate_next_chunk(std::size_t size, std::size_t align);

    std::size_t chunk_size_;
    std::vector<Chunk> chunks_;
    std::size_t current_ = 0;
    std::vector<std::pair<ReleaseFn, void*>> releases_;
    ArenaValidity validity_;
    std::size_t open_scopes_ = 0;
    bool in_use_ = false;
};

// A handle to a value in the arena: the arena's validity flag and the value's address.
template <typename T>
class ArenaBox {
public:
    ArenaBox(ArenaValidity validity, T* value) : validity_(std::move(validity)), value_(value) {}

    T& operator*() const { return *get(); }
    T* operator->() const { return get(); }
    // The value, after checking that its arena has not been cleared since.
    T* get() const;
    bool is_valid() const { return validity_.is_valid(); }
    ArenaValidity const& validity() const { return validity_; }

private:
    ArenaValidity validity_;
    T* value_;
};

[[noreturn]] void arena_use_after_clear();

template <typename T>
T* ArenaBox<T>::get() const
{
    if (!validity_.is_valid()) {
        arena_use_after_clear();
    }
    return value_;
}

// Runs `f` with exclusive use of the element arena current on this thread: the arena a window's
// draw installed, otherwise the thread's own. Stops the program when the thread's storage is
// already torn down or the arena is in use.
void with_element_arena_erased(FunctionRef<void(Arena&)> f);

// Clears the thread's own arena, the one elements built outside a draw go into. The application
// calls it after each flush of its effects, so elements made by tools and tests between frames
// are released then instead of piling up until the thread ends. A draw in progress keeps it.
void clear_fallback_element_arena();

template <typename F, typename R = std::invoke_result_t<F&, Arena&>>
R with_element_arena(F&& f)
{
    if constexpr (std::is_void_v<R>) {
        with_element_arena_erased([&](Arena& arena) { f(arena); });
    } else {
        std::optional<R> result;
        with_element_arena_erased([&](Arena& arena) { result.emplace(f(arena)); });
        return std::move(*result);
    }
}

// Moves a value into the current element arena; the arena releases it when it is cleared.
template <typename T>
ArenaBox<T> arena_new(T value)
{
    return with_element_arena([&](Arena& arena) {
        void* room = arena.allocate(sizeof(T), alignof(T));
        T* placed = ::new (room) T(std::move(value));
        arena.push_release([](void* at) { static_cast<T*>(at)->~T(); }, placed);
        return ArenaBox<T>(arena.validity(), placed);
    });
}

// The token a draw hands back: the arena is to be cleared once no scope is open on it.
class ArenaClearNeeded {
public:
    explicit ArenaClearNeeded(Arena& arena) : arena_(&arena) {}
    // Clears the arena, or, with scopes still open on it, logs and leaves it for a later clear.
    // `arena` must be the one the draw used.
    void clear(Arena& arena);

private:
    Arena* arena_;
};

// Whether a window draw on this thread has installed its arena (a draw is running).
bool element_arena_installed();

// Installs an arena as the thread's current element arena for a draw, with a scope open on it.
class ElementArenaScope {
public:
    explicit ElementArenaScope(Arena& arena);
    ~ElementArenaScope();
    ElementArenaScope(ElementArenaScope const&) = delete;
    ElementArenaScope& operator=(ElementArenaScope const&) = delete;

    // Ends the draw's use of `arena` (the one entered) and asks for its clear.
    ArenaClearNeeded exit(Arena& arena);

private:
    Arena* arena_;
    Arena* previous_;
    bool exited_ = false;
};

}  // namespace vorn
