#pragma once

// What a frame painted under an opacity the window may change before the next frame is built: a
// caret's pulse, whose steps change nothing else, is then presented from the frame on screen with
// only those primitives faded, instead of a frame built, laid out and painted for it.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorn {

class Scene;

// Names what an element painted under a live opacity; its owner picks one unique in the window.
struct LiveOpacityKey {
    std::uint64_t value = 0;
    friend bool operator==(LiveOpacityKey, LiveOpacityKey) = default;
};

// The window's record of what the frame being built and the frame on screen painted under each
// key: the primitives as painted at full strength, by their place in the scene, and the opacity
// they are shown at.
class LiveOpacities {
public:
    LiveOpacities();
    ~LiveOpacities();
    LiveOpacities(LiveOpacities const&) = delete;
    LiveOpacities& operator=(LiveOpacities const&) = delete;

    // Keeps what `scene` recorded from paint position `start` on under `key`, to be shown at `opacity`.
    void painted(LiveOpacityKey key, float opacity, Scene const& scene, std::size_t start);
    // The frame being built was finished into `scene`: what it painted under a key takes the key's
    // opacity, and its record becomes that of the frame on screen.
    void finish(Scene& scene);
    // Shows what the frame on screen, `scene`, painted under `key` at `opacity`; false when it
    // painted nothing under it (or no longer holds what it painted, which is then forgotten).
    bool show(LiveOpacityKey key, float opacity, Scene& scene);

private:
    // One key's primitives and the opacity they are shown at (live_opacity.cpp).
    struct Entry;
    static bool apply(Entry const& entry, Scene& scene);

    std::vector<Entry> building_;
    std::vector<Entry> shown_;
};

}  // namespace vorn
