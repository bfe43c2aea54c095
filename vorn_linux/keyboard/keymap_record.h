#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace vorn_linux {

// The symbols the server's keys were given as the keymap changed, each change with its server time.
//
// Programs that type a character the keymap lacks (xdotool, text expanders, on-screen keyboards)
// map a spare key to it, press that key and map the key back a few milliseconds later. The window's
// thread, busy drawing a frame, reads the press only after the key is mapped back, when the keymap
// no longer has the character. So a thread of its own, on an X connection of its own that hears
// only keymap changes, reads the changed keys' symbols the moment the server announces them (one
// request), and the window's thread reads such a key with the symbols it had when it was pressed.
//
// The recording thread owns its connection; the changes cross over under one lock.
class KeymapRecord {
public:
    struct Change {
        // X server time, in milliseconds, of the change.
        std::uint32_t time = 0;
        std::uint8_t first_key = 0;
        // The symbols of the keys from `first_key` on, `per_key` a key (the core keymap's columns).
        std::uint8_t per_key = 0;
        std::vector<std::uint32_t> keysyms;

        bool touches(std::uint8_t key) const;
        // The symbol of `key` in `column` (0 plain, 1 shifted) by this change; none (0) when the
        // change did not touch the key or gave it none.
        std::uint32_t keysym(std::uint8_t key, unsigned column) const;
    };

    // Starts recording on the display the platform connected to (DISPLAY); none when the server
    // has no XKB or cannot be reached a second time.
    static std::unique_ptr<KeymapRecord> start();
    // Stops the thread and closes its connection.
    ~KeymapRecord();
    KeymapRecord(KeymapRecord const&) = delete;
    KeymapRecord& operator=(KeymapRecord const&) = delete;

    // The symbol `key` had at server time `time`, by the changes recorded up to then: the latest
    // change of the key at or before `time` (of changes in the same millisecond, the last that gave
    // it a symbol); 0 when none is recorded. Keys come in time order, so changes ten seconds older
    // than `time` are let go.
    std::uint32_t keysym_at(std::uint32_t time, std::uint8_t key, unsigned column);

    // What the recording thread and the window's thread share.
    struct Shared;

private:
    explicit KeymapRecord(std::unique_ptr<Shared> shared);
    std::unique_ptr<Shared> shared_;
    // The changes taken over from the thread, oldest first.
    std::vector<Change> changes_;
};

}  // namespace vorn_linux
