// The rig takes any floats the aim may hand it (a NaN, an infinity, a spot far off screen) and
// any time step; its frame must then cover only boxes inside the window, and the painters must
// fill exactly the box they are given, with nothing undefined on the way.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "presence/puff.h"
#include "presence/rig.h"

namespace {

class Input {
public:
    Input(std::uint8_t const* data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const { return at_ >= size_; }
    template <typename T>
    T take()
    {
        T value{};
        std::size_t const n = std::min(sizeof(T), size_ - std::min(at_, size_));
        std::memcpy(&value, data_ + at_, n);
        at_ += sizeof(T);
        return value;
    }

private:
    std::uint8_t const* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

void check(bool holds)
{
    if (!holds) {
        std::abort();
    }
}

// A window of up to 512 × 512 device pixels, so a huge scale cannot ask for a huge buffer.
void paint_inside(presence::rig::Frame const& frame, Input& in)
{
    std::uint32_t const width = in.take<std::uint16_t>() % 513;
    std::uint32_t const height = in.take<std::uint16_t>() % 513;
    float const scale = in.take<float>();
    auto const box = frame.covered(scale, width, height);
    if (box) {
        check(box->width > 0 && box->height > 0);
        check(box->left + box->width <= width && box->top + box->height <= height);
        check(frame.paint(*box, scale).size() == std::size_t(box->width) * box->height * 4);
    }
    presence::Box const any{in.take<std::uint16_t>(), in.take<std::uint16_t>(), in.take<std::uint8_t>(),
                            in.take<std::uint8_t>()};
    check(frame.paint(any, scale).size() == std::size_t(any.width) * any.height * 4);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    Input in(data, size);
    presence::rig::Rig rig;
    for (int op = 0; op < 64 && !in.empty(); ++op) {
        switch (in.take<std::uint8_t>() % 6) {
        case 0: {
            bool const snap = in.take<std::uint8_t>() & 1;
            float const x = in.take<float>();
            rig.move_to(snap, x, in.take<float>());
            break;
        }
        case 1:
            rig.set_state(static_cast<presence::rig::Look>(in.take<std::uint8_t>() % presence::rig::looks));
            break;
        case 2:
            rig.advance(std::chrono::nanoseconds(in.take<std::int64_t>()));
            break;
        case 3:
            rig.set_reduced_motion(in.take<std::uint8_t>() & 1);
            break;
        case 4:
            (void)rig.needs_frames();
            paint_inside(rig.frame(), in);
            break;
        default: {
            presence::puff::Puff const puff(in.take<std::uint64_t>(), in.take<float>());
            float const x = in.take<float>();
            float const y = in.take<float>();
            auto const cloud = puff.cloud(x, y, std::chrono::nanoseconds(in.take<std::int64_t>()));
            presence::Box const box{in.take<std::uint16_t>(), in.take<std::uint16_t>(), in.take<std::uint8_t>(),
                                    in.take<std::uint8_t>()};
            check(cloud.paint(in.take<std::uint8_t>() & 1, box, in.take<float>()).size() ==
                  std::size_t(box.width) * box.height * 4);
            break;
        }
        }
    }
    paint_inside(rig.frame(), in);
    return 0;
}
