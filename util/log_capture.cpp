// The tests' in-memory capture of every log record.

#include "util/log_capture.h"

#include <atomic>
#include <mutex>

namespace util::log::capture {

namespace {

// Enough for the chattiest test at trace; past it the capture stops growing rather than holding
// a runaway loop's output in memory, and says so through overflowed().
constexpr std::size_t most_records = 200'000;

struct Store {
    std::atomic<Level> level{Level::off};
    std::mutex lock;
    std::vector<Record> records;
    bool overflowed = false;
};

// Never destroyed: threads that outlive main may still log while static objects go away.
Store& store()
{
    static Store& kept = *new Store;
    return kept;
}

}  // namespace

void start(Level level) { store().level.store(level); }

void stop() { store().level.store(Level::off); }

bool running() { return store().level.load() != Level::off; }

void clear()
{
    Store& kept = store();
    std::lock_guard lock(kept.lock);
    kept.records.clear();
    kept.overflowed = false;
}

std::vector<Record> records()
{
    Store& kept = store();
    std::lock_guard lock(kept.lock);
    return kept.records;
}

bool overflowed()
{
    Store& kept = store();
    std::lock_guard lock(kept.lock);
    return kept.overflowed;
}

bool wants(Level level)
{
    Level const wanted = store().level.load(std::memory_order_relaxed);
    return wanted != Level::off && level != Level::off && level >= wanted;
}

void keep(std::string_view target, Level level, std::string_view message)
{
    if (!wants(level)) {
        return;
    }
    Store& kept = store();
    std::lock_guard lock(kept.lock);
    if (kept.records.size() >= most_records) {
        kept.overflowed = true;
        return;
    }
    kept.records.push_back({std::string(target), level, std::string(message)});
}

}  // namespace util::log::capture
