#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "util/error.h"
#include "vorn/scene/atlas.h"
#include "vorn/scene/frame_damage.h"
#include "vorn/scene/scene.h"
#include "vorn_linux/gpu/instance_buffer_pool.h"

namespace vorn_linux {

// Instance buffers as persistently mapped GL buffers; the renderers of all windows share one pool.
std::shared_ptr<InstanceBufferPool> make_gl_instance_buffer_pool();

struct AtlasUploads;
class CulledScene;
class NearRecords;

// What a window's frame does to its back buffer. Rectangles are device pixels from the top left.
struct FramePlan {
    // Pixels moved within the buffer first (a scrolled page): `to` takes what lay `dy` pixels above
    // it (below, when negative).
    struct Copy {
        vorn::Bounds<vorn::DevicePixels> to;
        int dy = 0;
        friend bool operator==(Copy const&, Copy const&) = default;
    };
    // Everything that differs from the frame the buffer holds, which the frame presents; none when
    // the buffer already holds this frame.
    std::optional<vorn::Bounds<vorn::DevicePixels>> changed;
    // The same as a few rectangles, which a present can send alone.
    std::vector<vorn::Bounds<vorn::DevicePixels>> changed_parts;
    std::optional<Copy> copy;
    // Drawn afresh, after the copy; nothing outside them (and the copy) is touched.
    std::vector<vorn::Bounds<vorn::DevicePixels>> redraw;
};

// Draws one window's finished scene with OpenGL: one program per primitive kind, one instanced draw
// per batch, paths rasterised through a 4-sample intermediate texture and composited as sprites.
// The intermediate textures cover only where a frame's paths draw, not the whole frame.
// A window's frames redraw only what changed where the surface keeps its contents (see
// `plan_frame`). Every call needs the renderer's GL context current on the calling thread.
class GlRenderer {
public:
    // Paths keep their multisampling on a software renderer too: their straight edges get no
    // coverage from the shader (only curves do), and the application's own frames draw no paths.
    static constexpr int path_sample_count = 4;

    // Needs a current OpenGL 4.5 core context. A shader that does not build stops the program, when
    // the first frame that draws its kind builds it.
    GlRenderer(std::shared_ptr<InstanceBufferPool> pool, bool transparent);
    ~GlRenderer();
    GlRenderer(GlRenderer const&) = delete;
    GlRenderer& operator=(GlRenderer const&) = delete;

    std::shared_ptr<vorn::Atlas> const& sprite_atlas() const { return sprite_atlas_; }
    void set_opaque(bool opaque);
    // Resizes the frame. Paths draw only while it is at least 1 by 1.
    void update_drawable_size(vorn::Size<vorn::DevicePixels> size);
    vorn::Size<vorn::DevicePixels> drawable_size() const { return drawable_size_; }
    // How large the intermediate path textures are: zero until a frame draws a path.
    vorn::Size<vorn::DevicePixels> path_texture_size() const { return intermediate_size_; }

    // Renders into a framebuffer (0: the window surface). The frame's instance buffer returns to
    // the pool once a fence says the GPU has finished with it. With `only`, nothing outside that
    // rectangle (device pixels from the top left) is touched.
    util::Result<void> render_frame(vorn::Scene const& scene, std::uint32_t framebuffer,
                                    std::optional<vorn::Bounds<vorn::DevicePixels>> only = std::nullopt);
    // How to bring the window surface's back buffer, holding the frame drawn `buffer_age` frames
    // ago (0: contents unknown), up to `scene`, the next frame to draw. Called once for every
    // frame the window draws. `lost` are parts of the window whose pixels the screen lost (an
    // exposure): drawn afresh and presented though they did not change, and a frame with any moves
    // nothing, as the copy would move what was lost with it.
    FramePlan plan_frame(vorn::Scene const& scene, unsigned buffer_age,
                         std::span<vorn::Bounds<vorn::DevicePixels> const> lost = {});
    // What the last `plan_frame` answered.
    FramePlan const& last_plan() const { return last_plan_; }
    // The next frame redraws the whole window (a new theme, a lost surface), whatever it changes.
    void redraw_everything() { damage_.forget(); }
    // Whether a plan's copy is made in the framebuffer drawn into (the default), or left to the
    // window alone: a buffer each frame reads back from what it drew, while the window keeps the
    // rest, needs no pixels but those, and moving the page through it cost two copies of the
    // whole page per scrolled frame on a software renderer.
    void set_moves_in_buffer(bool in_buffer) { moves_in_buffer_ = in_buffer; }
    // Carries out a plan on a framebuffer (0: the window surface) holding the frame it was made for.
    util::Result<void> render_plan(vorn::Scene const& scene, std::uint32_t framebuffer, FramePlan const& plan);
    // Carries it out on `framebuffer` (the window surface by default), and logs why when it cannot.
    void draw(vorn::Scene const& scene, FramePlan const& plan, std::uint32_t framebuffer = 0);

    // Blocks until the GPU has finished every frame drawn so far.
    void wait_until_complete() { reclaim_finished_frames(true); }
    // Frames whose instance buffers are still with the GPU.
    std::size_t frames_in_flight() const { return in_flight_.size(); }

    struct Programs;

private:
    // How a buffer lays out its pixels (GL's internal format, and the format and type a read of it
    // takes unconverted).
    struct CopyLayout {
        std::uint32_t internal_format = 0;
        std::uint32_t format = 0;
        std::uint32_t type = 0;
        friend bool operator==(CopyLayout const&, CopyLayout const&) = default;
    };
    static CopyLayout layout_of_read_framebuffer(std::uint32_t framebuffer);

    // Encodes the scene's draws, or those of `culled` alone, into `writer`'s buffer.
    util::Result<void> encode(vorn::Scene const& scene, InstanceBufferWriter& writer, std::uint32_t framebuffer,
                              CulledScene const* culled);
    // Encodes the scene's draws within `only` (the whole frame without it) into `writer`'s buffer,
    // culled from `near` when the frame culled the scene for its parts already.
    util::Result<void> encode_within(vorn::Scene const& scene, InstanceBufferWriter& writer, std::uint32_t framebuffer,
                                     std::optional<vorn::Bounds<vorn::DevicePixels>> only, NearRecords const* near);
    // Hands the writer's buffer to the frames in flight, behind a fence after everything queued.
    void fence_frame(InstanceBufferWriter& writer);
    util::Result<void> draw_paths(vorn::Scene const& scene, vorn::PrimitiveBatch const& batch,
                                  InstanceBufferWriter& writer, std::uint32_t framebuffer);
    void draw_instances(int program, InstanceBinding const& binding, vorn::PrimitiveBatch const& batch);
    void draw_quads(std::span<vorn::Quad const> records, InstanceBinding const& binding,
                    vorn::PrimitiveBatch const& batch);
    void release_intermediate_textures();
    void copy_within(FramePlan::Copy const& copy, std::uint32_t framebuffer);
    void release_copy_texture();
    void widen_by_atlas_uploads(vorn::Scene const& scene);
    void reserve_intermediate_textures(vorn::Size<vorn::DevicePixels> size);
    void set_scissor(std::optional<vorn::Bounds<vorn::DevicePixels>> const& only);
    void reclaim_finished_frames(bool wait);

    std::shared_ptr<InstanceBufferPool> pool_;
    std::shared_ptr<AtlasUploads> atlas_uploads_;
    std::shared_ptr<vorn::Atlas> sprite_atlas_;
    std::unique_ptr<Programs> programs_;
    bool opaque_;
    // Whether the context draws on the CPU (see `draw_quads`).
    bool software_;
    vorn::Size<vorn::DevicePixels> drawable_size_{};
    vorn::FrameDamage damage_;
    FramePlan last_plan_;
    bool moves_in_buffer_ = true;
    // Holds the pixels a scroll copy moves on their way (a copy within one buffer may not overlap).
    std::uint32_t copy_texture_ = 0;
    std::uint32_t copy_framebuffer_ = 0;
    vorn::Size<vorn::DevicePixels> copy_size_{};
    CopyLayout copy_layout_{};
    std::uint32_t vertex_array_ = 0;
    std::uint32_t intermediate_texture_ = 0;
    std::uint32_t intermediate_framebuffer_ = 0;
    std::uint32_t msaa_texture_ = 0;
    std::uint32_t msaa_framebuffer_ = 0;
    vorn::Size<vorn::DevicePixels> intermediate_size_{};
    // The rectangle the frame being encoded may touch (see `render_frame`).
    std::optional<vorn::Bounds<vorn::DevicePixels>> only_;
    bool warned_surfaces_ = false;

    struct InFlight {
        void* fence;
        std::unique_ptr<InstanceBuffer> buffer;
    };
    std::vector<InFlight> in_flight_;
};

}  // namespace vorn_linux
