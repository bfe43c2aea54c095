// The per-frame element arena: bump allocation in chunks, released together once a frame is drawn.

#include "vorn/base/arena.h"

#include <exception>
#include <optional>

#include "util/fatal.h"
#include "util/log.h"

namespace vorn {

namespace {

// The arena a draw installed, and the thread's own arena for elements made outside a draw.
thread_local Arena* current_element_arena = nullptr;

struct ThreadArena {
    std::optional<Arena> arena;
    bool torn_down = false;
    ~ThreadArena() { torn_down = true; }
};
thread_local ThreadArena thread_arena;

// Rounds up to a multiple of align, which must be a power of two: align_up(13, 8) is 20 with its
// low three bits cleared, 16.
std::size_t align_up(std::size_t offset, std::size_t align)
{
    return (offset + align - 1) & ~(align - 1);
}

}  // namespace

void arena_use_after_clear()
{
    util::fatal("attempted to dereference an ArenaRef after its Arena was cleared");
}

Arena::Arena(std::size_t chunk_size) : chunk_size_(chunk_size)
{
    chunks_.push_back({std::make_unique<std::byte[]>(chunk_size_), 0});
}

Arena::~Arena()
{
    // Runs the pending releases while the chunks their objects live in still exist; the members
    // are destroyed after this body.
    force_clear();
}

void* Arena::allocate(std::size_t size, std::size_t align)
{
    if (align == 0 || (align & (align - 1)) != 0) {
        util::fatal("align_offset: align is not a power-of-two");
    }
    Chunk& chunk = chunks_[current_];
    auto base = reinterpret_cast<std::uintptr_t>(chunk.memory.get());
    // Aligns the address, not the offset, since the chunk itself may start less aligned. With base
    // 0x1008, 4 bytes used and align 16, 0x100c rounds up to 0x1010, so start is 8.
    std::size_t start = align_up(base + chunk.used, align) - base;
    if (start + size <= chunk_size_) {
        chunk.used = start + size;
        return chunk.memory.get() + start;
    }
    return allocate_next_chunk(size, align);
}

void* Arena::allocate_next_chunk(std::size_t size, std::size_t align)
{
    // What is left of the old chunk stays unused until the next clear. Chunks kept from earlier
    // frames are taken before a new one is made.
    ++current_;
    if (current_ == chunks_.size()) {
        chunks_.push_back({std::make_unique<std::byte[]>(chunk_size_), 0});
        util::log::trace("vorn::arena", "increased element arena capacity to {}kb",
                         chunks_.size() * chunk_size_ / 1024);
    }
    Chunk& chunk = chunks_[current_];
    auto base = reinterpret_cast<std::uintptr_t>(chunk.memory.get());
    std::size_t start = align_up(base, align) - base;
    if (start + size > chunk_size_) {
        util::fatal(fmt::format("Arena chunk_size of {} is too small to allocate {} bytes", chunk_size_, size));
    }
    chunk.used = start + size;
    return chunk.memory.get() + start;
}

void Arena::force_clear()
{
    // References go stale before any object is released; the new validity covers what is allocated
    // from now on.
    validity_.invalidate();
    validity_ = ArenaValidity();
    // A release may make (and so append) nothing: the arena is in use while it runs.
    bool was_in_use = std::exchange(in_use_, true);
    for (auto [release, at] : releases_) {
        release(at);
    }
    in_use_ = was_in_use;
    releases_.clear();
    // Chunks past current_ were not touched since the last clear. The memory is kept for the next
    // frame; only the fill marks go back to zero.
    for (std::size_t i = 0; i <= current_ && i < chunks_.size(); ++i) {
        chunks_[i].used = 0;
    }
    current_ = 0;
}

void Arena::end_scope()
{
    if (open_scopes_ == 0) {
        util::fatal("Arena::end_scope called without a matching begin_scope");
    }
    --open_scopes_;
}

void Arena::enter()
{
    if (in_use_) {
        util::fatal("the element arena is already in use");
    }
    in_use_ = true;
}

void with_element_arena_erased(FunctionRef<void(Arena&)> f)
{
    Arena* arena = current_element_arena;
    if (!arena) {
        if (thread_arena.torn_down) {
            util::fatal("the thread's element arena is gone");
        }
        if (!thread_arena.arena) {
            thread_arena.arena.emplace();
        }
        arena = &*thread_arena.arena;
    }
    arena->enter();
    f(*arena);
    arena->leave();
}

// Clears the arena of elements made outside a draw, which have no ElementArenaScope to ask for it.
// It holds back while a draw's arena is installed.
void clear_fallback_element_arena()
{
    if (current_element_arena || thread_arena.torn_down || !thread_arena.arena) {
        return;
    }
    Arena& arena = *thread_arena.arena;
    if (arena.open_scopes() == 0 && arena.object_count() > 0) {
        arena.force_clear();
    }
}

void ArenaClearNeeded::clear(Arena& arena)
{
    if (&arena != arena_) {
        util::fatal("ArenaClearNeeded::clear called with a different App than the draw ran against");
    }
    // Draws can nest on one arena: an inner draw must not release the outer one's elements, so the
    // release is left to the outermost clear.
    if (arena.open_scopes() > 0) {
        util::log::debug("vorn::arena", "deferring arena clear; {} enclosing scope(s) still active", arena.open_scopes());
        return;
    }
    arena.force_clear();
}

bool element_arena_installed() { return current_element_arena != nullptr; }

ElementArenaScope::ElementArenaScope(Arena& arena) : arena_(&arena), previous_(current_element_arena)
{
    arena.begin_scope();
    current_element_arena = &arena;
}

ElementArenaScope::~ElementArenaScope()
{
    // Scopes nest like a stack, so the arena of the enclosing draw, or null, becomes current
    // again.
    current_element_arena = previous_;
    arena_->end_scope();
    // Leaving by an exception is the one case where a missing exit() is expected.
    if (!exited_ && std::uncaught_exceptions() == 0) {
        util::log::error("vorn::arena",
                         "ElementArenaScope dropped without calling exit(); the arena clear for this draw was never "
                         "requested");
    }
}

// The scope stays open after this call; a clear made before its destructor has run is deferred.
ArenaClearNeeded ElementArenaScope::exit(Arena& arena)
{
    if (&arena != arena_) {
        util::fatal("ElementArenaScope::exit called with a different arena than was entered");
    }
    exited_ = true;
    return ArenaClearNeeded(arena);
}

}  // namespace vorn
