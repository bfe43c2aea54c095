// The GL renderer: its programs, instance buffers and the draw of a scene.

#include "vorn_linux/gpu/gl_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <span>
#include <unordered_map>
#include <utility>

#include "util/fatal.h"
#include "util/log.h"
#include "util/try.h"
#include "vorn_linux/gpu/culled_scene.h"
#include "vorn_linux/gpu/egl_context.h"
#include "vorn_linux/gpu/gl.h"
#include "vorn_linux/gpu/gl_atlas.h"
#include "vorn_linux/gpu/shaders.h"
#include "vorn_linux/log_targets.h"

namespace vorn_linux {

using vorn::Bounds;
using vorn::DevicePixels;
using vorn::Path;
using vorn::PathRasterizationVertex;
using vorn::PathSprite;
using vorn::Point;
using vorn::PrimitiveBatch;
using vorn::PrimitiveKind;
using vorn::ScaledPixels;
using vorn::Scene;
using vorn::Size;
using vorn::SurfaceBounds;

namespace {

class GlInstanceBuffer final : public InstanceBuffer {
public:
    explicit GlInstanceBuffer(std::size_t size) : size_(size)
    {
        glCreateBuffers(1, &name_);
        GLbitfield flags = GL_MAP_WRITE_BIT | GL_MAP_PERSISTENT_BIT | GL_MAP_COHERENT_BIT;
        glNamedBufferStorage(name_, static_cast<GLsizeiptr>(size), nullptr, flags);
        contents_ = static_cast<std::byte*>(glMapNamedBufferRange(name_, 0, static_cast<GLsizeiptr>(size), flags));
        if (!contents_) {
            util::fatal(fmt::format("could not map an instance buffer of {} bytes", size));
        }
    }
    ~GlInstanceBuffer() override
    {
        glUnmapNamedBuffer(name_);
        glDeleteBuffers(1, &name_);
    }
    std::byte* contents() override { return contents_; }
    std::size_t size() const override { return size_; }
    std::uint32_t handle() const override { return name_; }

private:
    GLuint name_ = 0;
    std::size_t size_;
    std::byte* contents_ = nullptr;
};

enum Program : int {
    PathRasterization,
    PathSprites,
    Shadows,
    // From the widest quad program to the narrowest: the one that serves a set of quads is the
    // lowest of theirs.
    Quads,
    SolidQuads,
    FlatQuads,
    Underlines,
    MonochromeSprites,
    PolychromeSprites,
    ProgramCount,
};

struct ProgramRecipe {
    char const* label;
    char const* define;
    bool premultiplied;
    char const* variant = "";
};

constexpr std::array<ProgramRecipe, ProgramCount> program_recipes{{
    {"paths_rasterization", "KIND_PATH_RASTERIZATION", true},
    {"path_sprites", "KIND_PATH_SPRITES", true},
    {"shadows", "KIND_SHADOWS", false},
    {"quads", "KIND_QUADS", false},
    {"solid_quads", "KIND_QUADS", false, "QUADS_SOLID"},
    {"flat_quads", "KIND_QUADS", false, "QUADS_FLAT"},
    {"underlines", "KIND_UNDERLINES", false},
    {"monochrome_sprites", "KIND_MONOCHROME_SPRITES", false},
    {"polychrome_sprites", "KIND_POLYCHROME_SPRITES", false},
}};

GLuint compile(GLenum stage, std::string const& source, char const* label)
{
    GLuint shader = glCreateShader(stage);
    char const* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::array<char, 4096> log{};
        glGetShaderInfoLog(shader, log.size(), nullptr, log.data());
        util::fatal(fmt::format("error building {} shader of \"{}\": {}", stage == GL_VERTEX_SHADER ? "vertex" : "fragment",
                                label, log.data()));
    }
    return shader;
}

struct BuiltProgram {
    GLuint name = 0;
    GLint viewport = -1;
    GLint base_instance = -1;
    GLint atlas_size = -1;
    GLint intermediate_origin = -1;
    GLint frame_offset = -1;
};

BuiltProgram build_program(ProgramRecipe const& recipe)
{
    GLuint vs = compile(GL_VERTEX_SHADER, shader_source(recipe.define, true, recipe.variant), recipe.label);
    GLuint fs = compile(GL_FRAGMENT_SHADER, shader_source(recipe.define, false, recipe.variant), recipe.label);
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDetachShader(program, vs);
    glDetachShader(program, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::array<char, 4096> log{};
        glGetProgramInfoLog(program, log.size(), nullptr, log.data());
        util::fatal(fmt::format("could not create render pipeline state \"{}\": {}", recipe.label, log.data()));
    }
    glObjectLabel(GL_PROGRAM, program, -1, recipe.label);
    BuiltProgram built;
    built.name = program;
    built.viewport = glGetUniformLocation(program, "u_viewport_size");
    built.base_instance = glGetUniformLocation(program, "u_base_instance");
    built.atlas_size = glGetUniformLocation(program, "u_atlas_size");
    built.intermediate_origin = glGetUniformLocation(program, "u_intermediate_origin");
    built.frame_offset = glGetUniformLocation(program, "u_frame_offset");
    return built;
}

}  // namespace

// Each program is built by the first frame that draws its kind: on a software renderer a built
// program holds megabytes of compiler state, and most windows never draw paths or pictures.
struct GlRenderer::Programs {
    std::array<BuiltProgram, ProgramCount> programs;
    bool built_since_release = false;

    BuiltProgram const& operator[](int index)
    {
        BuiltProgram& p = programs[index];
        if (p.name == 0) {
            built_since_release = true;
            p = build_program(program_recipes[index]);
        }
        return p;
    }
};

std::shared_ptr<InstanceBufferPool> make_gl_instance_buffer_pool()
{
    return std::make_shared<InstanceBufferPool>(
        [](std::size_t size) -> std::unique_ptr<InstanceBuffer> { return std::make_unique<GlInstanceBuffer>(size); });
}

GlRenderer::GlRenderer(std::shared_ptr<InstanceBufferPool> pool, bool transparent)
    : pool_(std::move(pool)), atlas_uploads_(std::make_shared<AtlasUploads>()),
      sprite_atlas_(make_gl_atlas(atlas_uploads_)), programs_(std::make_unique<Programs>()), opaque_(!transparent),
      software_(renders_in_software())
{
    glCreateVertexArrays(1, &vertex_array_);
}

GlRenderer::~GlRenderer()
{
    reclaim_finished_frames(true);
    release_intermediate_textures();
    release_copy_texture();
    glDeleteVertexArrays(1, &vertex_array_);
    for (auto const& p : programs_->programs) {
        if (p.name != 0) {
            glDeleteProgram(p.name);
        }
    }
}

void GlRenderer::release_intermediate_textures()
{
    glDeleteFramebuffers(1, &intermediate_framebuffer_);
    glDeleteFramebuffers(1, &msaa_framebuffer_);
    glDeleteTextures(1, &intermediate_texture_);
    glDeleteTextures(1, &msaa_texture_);
    intermediate_framebuffer_ = msaa_framebuffer_ = intermediate_texture_ = msaa_texture_ = 0;
    intermediate_size_ = {};
}

void GlRenderer::release_copy_texture()
{
    glDeleteFramebuffers(1, &copy_framebuffer_);
    glDeleteTextures(1, &copy_texture_);
    copy_framebuffer_ = copy_texture_ = 0;
}

void GlRenderer::update_drawable_size(Size<DevicePixels> size)
{
    drawable_size_ = size;
    // Made again by the first frame that draws paths (or scrolls): a window that draws none never
    // holds them.
    release_intermediate_textures();
    release_copy_texture();
    copy_size_ = {};
    damage_.forget();
}

void GlRenderer::set_opaque(bool opaque)
{
    if (opaque != opaque_) {
        damage_.forget();
    }
    opaque_ = opaque;
}

void GlRenderer::reserve_intermediate_textures(Size<DevicePixels> size)
{
    if (intermediate_texture_ && size.width.value <= intermediate_size_.width.value &&
        size.height.value <= intermediate_size_.height.value) {
        return;
    }
    // Rounded up, and never smaller than before, so that paths moving about or growing a little
    // do not make new textures every frame; the multisampled one holds four samples a pixel, so
    // on a software renderer its size is what clearing and resolving it cost.
    auto grown = [](int needed, int had, int frame) { return std::min(std::max((needed + 63) / 64 * 64, had), frame); };
    int const width = grown(size.width.value, intermediate_size_.width.value, drawable_size_.width.value);
    int const height = grown(size.height.value, intermediate_size_.height.value, drawable_size_.height.value);
    release_intermediate_textures();
    intermediate_size_ = {DevicePixels(width), DevicePixels(height)};
    glCreateTextures(GL_TEXTURE_2D, 1, &intermediate_texture_);
    glTextureStorage2D(intermediate_texture_, 1, GL_RGBA8, width, height);
    glTextureParameteri(intermediate_texture_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTextureParameteri(intermediate_texture_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glCreateFramebuffers(1, &intermediate_framebuffer_);
    glNamedFramebufferTexture(intermediate_framebuffer_, GL_COLOR_ATTACHMENT0, intermediate_texture_, 0);

    glCreateTextures(GL_TEXTURE_2D_MULTISAMPLE, 1, &msaa_texture_);
    glTextureStorage2DMultisample(msaa_texture_, path_sample_count, GL_RGBA8, width, height, GL_TRUE);
    glCreateFramebuffers(1, &msaa_framebuffer_);
    glNamedFramebufferTexture(msaa_framebuffer_, GL_COLOR_ATTACHMENT0, msaa_texture_, 0);
}

void GlRenderer::set_scissor(std::optional<Bounds<DevicePixels>> const& only)
{
    if (!only) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // GL counts rows from the bottom.
    glEnable(GL_SCISSOR_TEST);
    glScissor(only->origin.x.value, drawable_size_.height.value - only->origin.y.value - only->size.height.value,
              only->size.width.value, only->size.height.value);
}

namespace {

// The whole device pixels covering `b`, within the frame. Every primitive's vertices lie on its
// reach, and a pixel is drawn only where its centre lies inside a triangle (or, for paths, one of
// its samples does): a record's fragments never leave the pixels its reach touches.
std::optional<Bounds<DevicePixels>> covering_pixels(Bounds<ScaledPixels> const& b, Size<DevicePixels> frame)
{
    auto clamp = [](float v, int high) { return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(high))); };
    int const left = clamp(std::floor(b.origin.x.value), frame.width.value);
    int const top = clamp(std::floor(b.origin.y.value), frame.height.value);
    int const right = clamp(std::ceil(b.right().value), frame.width.value);
    int const bottom = clamp(std::ceil(b.bottom().value), frame.height.value);
    if (!(left < right && top < bottom)) {
        return std::nullopt;
    }
    return Bounds<DevicePixels>{{DevicePixels(left), DevicePixels(top)},
                                {DevicePixels(right - left), DevicePixels(bottom - top)}};
}

Bounds<ScaledPixels> scaled(Bounds<DevicePixels> const& b)
{
    return {{ScaledPixels(float(b.origin.x.value)), ScaledPixels(float(b.origin.y.value))},
            {ScaledPixels(float(b.size.width.value)), ScaledPixels(float(b.size.height.value))}};
}

bool touches(Bounds<DevicePixels> const& a, Bounds<DevicePixels> const& b)
{
    return a.origin.x.value < b.origin.x.value + b.size.width.value &&
           b.origin.x.value < a.origin.x.value + a.size.width.value &&
           a.origin.y.value < b.origin.y.value + b.size.height.value &&
           b.origin.y.value < a.origin.y.value + a.size.height.value;
}

}  // namespace

void GlRenderer::widen_by_atlas_uploads(Scene const& scene)
{
    // Sprites whose tile was written since the last frame show new pixels under an unchanged record.
    if (atlas_uploads_->uploads.empty()) {
        return;
    }
    std::unordered_map<std::uint64_t, GlTextureHandle const*> textures;
    auto texture_of = [&](vorn::AtlasTextureId id) {
        std::uint64_t const key = std::uint64_t{id.index} << 8 | static_cast<std::uint64_t>(id.kind);
        auto [at, fresh] = textures.try_emplace(key, nullptr);
        if (fresh) {
            auto texture = sprite_atlas_->texture(id);
            at->second = texture ? gl_texture_of(texture.get()) : nullptr;
        }
        return at->second;
    };
    auto check = [&](auto const& sprites) {
        for (auto const& sprite : sprites) {
            GlTextureHandle const* texture = texture_of(sprite.tile.texture_id);
            for (auto const& upload : atlas_uploads_->uploads) {
                if (upload.texture == texture && touches(upload.region, sprite.tile.bounds)) {
                    damage_.widen(sprite.bounds.intersect(sprite.content_mask.bounds));
                    break;
                }
            }
        }
    };
    check(scene.monochrome_sprites());
    check(scene.polychrome_sprites());
    atlas_uploads_->uploads.clear();
}

FramePlan GlRenderer::plan_frame(Scene const& scene, unsigned buffer_age, std::span<Bounds<DevicePixels> const> lost)
{
    Bounds<ScaledPixels> const everything{{}, {ScaledPixels(float(drawable_size_.width.value)),
                                               ScaledPixels(float(drawable_size_.height.value))}};
    damage_.record(scene, everything);
    widen_by_atlas_uploads(scene);
    FramePlan plan;
    vorn::DamageRects stale = damage_.stale(buffer_age, everything);
    for (auto const& r : lost) {
        stale.add(scaled(r));
    }
    for (auto const& r : stale.rects()) {
        if (auto pixels = covering_pixels(r, drawable_size_)) {
            plan.changed_parts.push_back(*pixels);
            plan.changed = plan.changed ? plan.changed->union_with(*pixels) : *pixels;
        }
    }
    auto const& scroll = damage_.scroll();
    // The copy moves whole pixels, from and to places inside the frame.
    auto copy = [&]() -> std::optional<FramePlan::Copy> {
        if (!scroll) {
            return std::nullopt;
        }
        auto whole = [](ScaledPixels v) { return DevicePixels(static_cast<std::int32_t>(v.value)); };
        Bounds<DevicePixels> const to{{whole(scroll->to.origin.x), whole(scroll->to.origin.y)},
                                      {whole(scroll->to.size.width), whole(scroll->to.size.height)}};
        int const dy = static_cast<int>(scroll->dy);
        Bounds<DevicePixels> const frame{{}, drawable_size_};
        Bounds<DevicePixels> const from = to.offset({DevicePixels(0), DevicePixels(-dy)});
        if (to.intersect(frame) != to || from.intersect(frame) != from) {
            return std::nullopt;
        }
        return FramePlan::Copy{to, dy};
    };
    if (plan.changed && buffer_age == 1 && lost.empty() && (plan.copy = copy())) {
        for (auto const& r : scroll->redraw) {
            if (auto pixels = covering_pixels(r, drawable_size_)) {
                plan.redraw.push_back(*pixels);
            }
        }
    } else {
        plan.redraw = plan.changed_parts;
    }
    last_plan_ = plan;
    return plan;
}

util::Result<void> GlRenderer::render_plan(Scene const& scene, std::uint32_t framebuffer, FramePlan const& plan)
{
    if (plan.copy && moves_in_buffer_) {
        copy_within(*plan.copy, framebuffer);
    }
    // One fence, and one check of the frames before, for all the rectangles: on a software
    // renderer each of them flushes what was queued, so a fence per rectangle rasterised every
    // rectangle's draws in a pass of their own across the driver's threads.
    reclaim_finished_frames(false);
    InstanceBufferWriter writer(pool_);
    Bounds<DevicePixels> const everything{{}, drawable_size_};
    // A band across a page's panel draws its middle as the panel and what lies on it, and only
    // its ends through the window's ground, the panel's edge and its border.
    std::vector<Bounds<DevicePixels>> parts;
    for (auto const& region : plan.redraw) {
        if (region == everything) {
            parts.push_back(region);
        } else {
            std::ranges::copy(parts_by_cover(scene, region), std::back_inserter(parts));
        }
    }
    std::vector<Bounds<ScaledPixels>> near;
    for (auto const& part : parts) {
        if (part != everything) {
            near.push_back(scaled(part));
        }
    }
    // The scene is culled once for all the parts: each part's cull then walks what is near them.
    std::optional<NearRecords> const records =
        near.empty() ? std::nullopt : std::optional<NearRecords>(std::in_place, scene, near);
    for (auto const& part : parts) {
        ORLITH_TRY(encode_within(scene, writer, framebuffer, part, records ? &*records : nullptr));
    }
    if (!plan.redraw.empty()) {
        fence_frame(writer);
    }
    return {};
}

// How the bound read framebuffer (`framebuffer`, 0 for the window's own) holds its pixels: the format
// and type it reads back in without converting, as the driver reports them, and whether it keeps
// alpha. Drivers that know no better answer RGBA bytes, which is what an unhinted texture holds.
GlRenderer::CopyLayout GlRenderer::layout_of_read_framebuffer(std::uint32_t framebuffer)
{
    GLint format = GL_RGBA;
    GLint type = GL_UNSIGNED_BYTE;
    GLint alpha = 8;
    glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT, &format);
    glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_TYPE, &type);
    glGetFramebufferAttachmentParameteriv(GL_READ_FRAMEBUFFER, framebuffer == 0 ? GL_BACK_LEFT : GL_COLOR_ATTACHMENT0,
                                          GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha);
    bool const bytes = (format == GL_RGBA || format == GL_BGRA) &&
                       (type == GL_UNSIGNED_BYTE || type == GL_UNSIGNED_INT_8_8_8_8_REV);
    if (!bytes) {
        format = GL_RGBA;
        type = GL_UNSIGNED_BYTE;
    }
    return {alpha > 0 ? std::uint32_t(GL_RGBA8) : std::uint32_t(GL_RGB8), std::uint32_t(format), std::uint32_t(type)};
}

void GlRenderer::copy_within(FramePlan::Copy const& copy, std::uint32_t framebuffer)
{
    int const w = copy.to.size.width.value;
    int const h = copy.to.size.height.value;
    int const x = copy.to.origin.x.value;
    int const frame_height = drawable_size_.height.value;
    if (w <= 0 || h <= 0) {
        return;
    }
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    CopyLayout const layout = layout_of_read_framebuffer(framebuffer);
    if (!copy_texture_ || w > copy_size_.width.value || h > copy_size_.height.value || !(layout == copy_layout_)) {
        release_copy_texture();
        copy_size_ = {DevicePixels(std::max(w, copy_size_.width.value)), DevicePixels(std::max(h, copy_size_.height.value))};
        copy_layout_ = layout;
        // Storage given with the buffer's own pixel format and type, rather than immutable storage
        // of a bare internal format, so that the driver lays the texture out as the buffer is laid
        // out. Then both copies are copies of bytes: a software renderer otherwise converts the
        // channel order by running a shader over every pixel of the moved page, twice.
        glCreateTextures(GL_TEXTURE_2D, 1, &copy_texture_);
        glBindTexture(GL_TEXTURE_2D, copy_texture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(layout.internal_format), copy_size_.width.value, copy_size_.height.value, 0,
                     GLenum(layout.format), GLenum(layout.type), nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
        glCreateFramebuffers(1, &copy_framebuffer_);
        glNamedFramebufferTexture(copy_framebuffer_, GL_COLOR_ATTACHMENT0, copy_texture_, 0);
    }
    // GL counts rows from the bottom.
    int const to_row = frame_height - copy.to.origin.y.value - h;
    int const from_row = to_row + copy.dy;
    glCopyTextureSubImage2D(copy_texture_, 0, 0, 0, x, from_row, w, h);
    glBlitNamedFramebuffer(copy_framebuffer_, framebuffer, 0, 0, w, h, x, to_row, x + w, to_row + h,
                           GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

void GlRenderer::reclaim_finished_frames(bool wait)
{
    std::erase_if(in_flight_, [&](InFlight& frame) {
        auto sync = static_cast<GLsync>(frame.fence);
        GLenum status = glClientWaitSync(sync, GL_SYNC_FLUSH_COMMANDS_BIT, wait ? GLuint64(1'000'000'000) : 0);
        if (status == GL_TIMEOUT_EXPIRED) {
            return false;
        }
        glDeleteSync(sync);
        if (status != GL_WAIT_FAILED) {
            pool_->release(std::move(frame.buffer));
        }
        return true;
    });
}

void GlRenderer::draw(Scene const& scene, FramePlan const& plan, std::uint32_t framebuffer)
{
    if (auto result = render_plan(scene, framebuffer, plan); !result) {
        // What the surface holds is no longer known: the next frame draws everything.
        damage_.forget();
        util::log::error(log_targets::gl_renderer, "failed to render: {:#}", result.error());
    }
    // Mesa keeps the GLSL compiler's built-in functions, megabytes of them, from the first shader
    // compiled until the compiler is released; the programs built stay. A frame that built one
    // lets the compiler go, and a later first use of another kind builds it again.
    if (std::exchange(programs_->built_since_release, false)) {
        glReleaseShaderCompiler();
    }
}

util::Result<void> GlRenderer::render_frame(Scene const& scene, std::uint32_t framebuffer,
                                            std::optional<Bounds<DevicePixels>> only)
{
    reclaim_finished_frames(false);
    InstanceBufferWriter writer(pool_);
    ORLITH_TRY(encode_within(scene, writer, framebuffer, only, nullptr));
    fence_frame(writer);
    return {};
}

util::Result<void> GlRenderer::encode_within(Scene const& scene, InstanceBufferWriter& writer, std::uint32_t framebuffer,
                                             std::optional<Bounds<DevicePixels>> only, NearRecords const* near)
{
    only_ = only;
    set_scissor(only_);
    // A partial redraw hands over only the instances that reach what it redraws.
    std::optional<CulledScene> culled;
    if (only_ && *only_ != Bounds<DevicePixels>{{}, drawable_size_}) {
        if (near) {
            culled.emplace(*near, scaled(*only_));
        } else {
            culled.emplace(scene, scaled(*only_));
        }
    }
    auto encoded = encode(scene, writer, framebuffer, culled ? &*culled : nullptr);
    glDisable(GL_SCISSOR_TEST);
    // On failure the writer's buffers go with it: none returns to the pool, as the GPU may still
    // read them.
    return encoded;
}

void GlRenderer::fence_frame(InstanceBufferWriter& writer)
{
    GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    in_flight_.push_back({fence, writer.finish()});
}

void GlRenderer::draw_instances(int index, InstanceBinding const& binding, PrimitiveBatch const& batch)
{
    BuiltProgram const& p = (*programs_)[index];
    glUseProgram(p.name);
    glUniform2f(p.viewport, float(drawable_size_.width.value), float(drawable_size_.height.value));
    glUniform1i(p.base_instance, static_cast<GLint>(batch.start));
    glBindBufferRange(GL_SHADER_STORAGE_BUFFER, 1, binding.buffer->handle(), static_cast<GLintptr>(binding.offset),
                      static_cast<GLsizeiptr>(std::max<std::size_t>(binding.length, 4)));
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(batch.size()));
}

namespace {

void set_blending(bool premultiplied)
{
    glEnable(GL_BLEND);
    glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
    if (premultiplied) {
        glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

template <typename T>
std::span<std::byte const> bytes_of(std::vector<T> const& list)
{
    return std::as_bytes(std::span<T const>(list));
}

}  // namespace

util::Result<void> GlRenderer::encode(Scene const& scene, InstanceBufferWriter& writer, std::uint32_t framebuffer,
                                      CulledScene const* culled)
{
    InstanceBinding quads, shadows, underlines, monochrome, polychrome;
    {
        auto too_large = [&](util::Error e) {
            return std::unexpected(std::move(e).context(fmt::format(
                "scene too large: {} paths, {} shadows, {} quads, {} underlines, {} mono, {} poly, {} surfaces",
                scene.paths().size(), scene.shadows().size(), scene.quads().size(), scene.underlines().size(),
                scene.monochrome_sprites().size(), scene.polychrome_sprites().size(), scene.surfaces().size())));
        };
        std::vector<SurfaceBounds> surface_bounds;
        for (auto const& s : scene.surfaces()) {
            surface_bounds.push_back({s.bounds, s.content_mask});
        }
        std::pair<InstanceBinding*, std::span<std::byte const>> arrays[] = {
            {&quads, culled ? std::as_bytes(culled->quads()) : bytes_of(scene.quads())},
            {&shadows, culled ? std::as_bytes(culled->shadows()) : bytes_of(scene.shadows())},
            {&underlines, culled ? std::as_bytes(culled->underlines()) : bytes_of(scene.underlines())},
            {&monochrome, culled ? std::as_bytes(culled->monochrome_sprites()) : bytes_of(scene.monochrome_sprites())},
            {&polychrome, culled ? std::as_bytes(culled->polychrome_sprites()) : bytes_of(scene.polychrome_sprites())},
        };
        for (auto& [binding, bytes] : arrays) {
            auto written = writer.write(bytes);
            if (!written) {
                return too_large(std::move(written.error()));
            }
            *binding = *written;
        }
        if (auto written = writer.write(bytes_of(surface_bounds)); !written) {
            return too_large(std::move(written.error()));
        }
    }

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, drawable_size_.width.value, drawable_size_.height.value);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_MULTISAMPLE);
    for (int i = 0; i < 4; ++i) {
        glEnable(GL_CLIP_DISTANCE0 + i);
    }
    // Under an opaque quad that paints all of a partial redraw's rectangle, the clear's pixels are
    // painted over before anything blends with them. A software renderer clears part of a buffer
    // by drawing a quad of its own, setting the frame's state aside and back: a twentieth of what
    // drawing a caret's frame cost it.
    if (!culled || !culled->covered()) {
        glClearColor(0.0f, 0.0f, 0.0f, opaque_ ? 1.0f : 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindVertexArray(vertex_array_);

    auto draw_batch = [&](PrimitiveBatch const& batch) -> util::Result<void> {
        switch (batch.kind) {
        case PrimitiveKind::Shadow:
            set_blending(false);
            draw_instances(Shadows, shadows, batch);
            break;
        case PrimitiveKind::Quad:
            set_blending(false);
            draw_quads(culled ? culled->quads() : std::span<vorn::Quad const>(scene.quads()), quads, batch);
            break;
        case PrimitiveKind::Underline:
            set_blending(false);
            draw_instances(Underlines, underlines, batch);
            break;
        case PrimitiveKind::MonochromeSprite:
        case PrimitiveKind::PolychromeSprite: {
            auto texture = sprite_atlas_->texture(*batch.texture_id);
            if (!texture) {
                break;  // its tiles were removed meanwhile: nothing left to draw from
            }
            GlTextureHandle const* gl_texture = gl_texture_of(texture.get());
            int program = batch.kind == PrimitiveKind::MonochromeSprite ? MonochromeSprites : PolychromeSprites;
            set_blending(false);
            glUseProgram((*programs_)[program].name);
            glUniform2f((*programs_)[program].atlas_size, float(gl_texture->gl_size().width.value),
                        float(gl_texture->gl_size().height.value));
            glBindTextureUnit(4, gl_texture->gl_name());
            draw_instances(program, batch.kind == PrimitiveKind::MonochromeSprite ? monochrome : polychrome, batch);
            break;
        }
        case PrimitiveKind::SubpixelSprite: util::fatal("internal error: entered unreachable code");
        case PrimitiveKind::Path: return draw_paths(scene, batch, writer, framebuffer);
        case PrimitiveKind::Surface:
            if (!warned_surfaces_) {
                util::log::warn(log_targets::gl_renderer, "video surfaces are not drawn on this platform");
                warned_surfaces_ = true;
            }
            break;
        }
        return {};
    };
    if (culled) {
        for (PrimitiveBatch const& batch : culled->batches()) {
            ORLITH_TRY(draw_batch(batch));
        }
    } else {
        auto batches = scene.batches();
        while (auto batch = batches.next()) {
            ORLITH_TRY(draw_batch(*batch));
        }
    }
    glBindVertexArray(0);
    glUseProgram(0);
    return {};
}

namespace {

// A part no larger than a tile of a software renderer's draws each batch of quads as one.
constexpr int one_draw_side = 64;

// The narrowest quad program that draws the quad as the full one does (see the shader's variants).
int quad_program(vorn::Quad const& quad)
{
    if (quad.background.tag != vorn::Background::Tag::Solid) {
        return Quads;
    }
    auto const& w = quad.border_widths;
    auto const& r = quad.corner_radii;
    bool const unbordered = w.top.value == 0.0f && w.right.value == 0.0f && w.bottom.value == 0.0f && w.left.value == 0.0f;
    bool const square = r.top_left.value == 0.0f && r.top_right.value == 0.0f && r.bottom_right.value == 0.0f &&
                        r.bottom_left.value == 0.0f;
    if (unbordered && square) {
        return FlatQuads;
    }
    return quad.border_style == vorn::BorderStyle::Solid ? SolidQuads : Quads;
}

}  // namespace

void GlRenderer::draw_quads(std::span<vorn::Quad const> records, InstanceBinding const& binding,
                            PrimitiveBatch const& batch)
{
    // A software renderer draws each run of quads that a narrower program serves with that one. A
    // GPU runs the branches a fragment does not take for free but pays for every draw, so there
    // the batch stays one draw, with the narrowest program that serves all of it; so does a
    // software renderer within a part no larger than a tile (a caret's), where the draws' set-up,
    // not their few fragments, is what costs; a thin part as long as a scrollbar's thumb crosses
    // a dozen tiles.
    if (!software_ || (only_ && only_->size.width.value <= one_draw_side && only_->size.height.value <= one_draw_side)) {
        int program = FlatQuads;
        for (std::size_t i = batch.start; i < batch.end; ++i) {
            program = std::min(program, quad_program(records[i]));
        }
        draw_instances(program, binding, batch);
        return;
    }
    std::size_t start = batch.start;
    while (start < batch.end) {
        int const program = quad_program(records[start]);
        std::size_t end = start + 1;
        while (end < batch.end && quad_program(records[end]) == program) {
            ++end;
        }
        draw_instances(program, binding, PrimitiveBatch{PrimitiveKind::Quad, start, end, std::nullopt});
        start = end;
    }
}

util::Result<void> GlRenderer::draw_paths(Scene const& scene, PrimitiveBatch const& batch, InstanceBufferWriter& writer,
                                          std::uint32_t framebuffer)
{
    if (drawable_size_.width.value < 1 || drawable_size_.height.value < 1) {
        return util::fail("missing path intermediate texture");
    }
    auto paths = std::span(scene.paths()).subspan(batch.start, batch.size());
    auto clipped_bounds = [](Path<ScaledPixels> const& path) {
        Bounds<ScaledPixels> mask = path.content_mask.bounds;
        Point<ScaledPixels> origin = path.bounds.origin.max(mask.origin);
        Point<ScaledPixels> far = path.bounds.lower_right().min(mask.lower_right());
        return Bounds<ScaledPixels>{origin, {far.x - origin.x, far.y - origin.y}};
    };
    Bounds<ScaledPixels> all = clipped_bounds(paths.front());
    for (auto const& path : paths) {
        all = all.union_with(clipped_bounds(path));
    }
    // The pixels the batch can change: the intermediate textures hold just these, from their
    // bottom left corner up (GL's rows). Where the frame draws only part of itself, only that
    // part of them is rasterised; their place does not depend on it, so that every vertex lands
    // on the same samples whatever part is drawn.
    std::optional<Bounds<DevicePixels>> const region = covering_pixels(all, drawable_size_);
    if (!region || (only_ && region->intersect(*only_).is_empty())) {
        return {};
    }
    Bounds<DevicePixels> const drawn = only_ ? region->intersect(*only_) : *region;
    // A path's fragments lie within its clipped bounds: one that stays clear of what is drawn
    // changes none of its pixels, and its vertices are not shaded at all.
    auto rasterised = [&](Path<ScaledPixels> const& path) {
        if (!only_) {
            return true;
        }
        auto const pixels = covering_pixels(clipped_bounds(path), drawable_size_);
        return pixels && touches(*pixels, drawn);
    };
    std::size_t vertex_count = 0;
    for (auto const& path : paths) {
        vertex_count += rasterised(path) ? path.vertices.size() : 0;
    }
    std::vector<PathRasterizationVertex> vertices;
    vertices.reserve(vertex_count);
    for (auto const& path : paths) {
        if (!rasterised(path)) {
            continue;
        }
        Bounds<ScaledPixels> clipped = clipped_bounds(path);
        for (auto const& v : path.vertices) {
            vertices.push_back({v.xy_position, v.st_position, path.color, clipped});
        }
    }
    if (vertices.empty()) {
        return {};  // what is drawn holds none of the batch's paths: compositing them changes nothing
    }
    reserve_intermediate_textures(region->size);
    int const x = region->origin.x.value;
    int const y = region->origin.y.value;
    int const w = region->size.width.value;
    int const h = region->size.height.value;
    auto vertex_binding = writer.write(bytes_of(vertices));
    ORLITH_TRY(vertex_binding);

    // Rasterise into the multisampled texture, then resolve into the intermediate one. The
    // viewport keeps the frame's size and moves it so that the region lands at the texture's
    // corner: every vertex falls on the same samples as it would in a frame-sized texture.
    BuiltProgram const& raster = (*programs_)[PathRasterization];
    glBindFramebuffer(GL_FRAMEBUFFER, msaa_framebuffer_);
    glViewport(-x, y + h - drawable_size_.height.value, drawable_size_.width.value, drawable_size_.height.value);
    glEnable(GL_SCISSOR_TEST);
    glScissor(drawn.origin.x.value - x, y + h - drawn.origin.y.value - drawn.size.height.value, drawn.size.width.value,
              drawn.size.height.value);
    glEnable(GL_MULTISAMPLE);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    set_blending(true);
    glUseProgram(raster.name);
    glUniform2f(raster.viewport, float(drawable_size_.width.value), float(drawable_size_.height.value));
    // Fragment positions count from the texture's top left, which lies this far into the frame.
    glUniform2f(raster.frame_offset, float(x), float(y + h - intermediate_size_.height.value));
    glBindBufferRange(GL_SHADER_STORAGE_BUFFER, 0, vertex_binding->buffer->handle(),
                      static_cast<GLintptr>(vertex_binding->offset),
                      static_cast<GLsizeiptr>(std::max<std::size_t>(vertex_binding->length, 4)));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    glDisable(GL_MULTISAMPLE);
    glBlitNamedFramebuffer(msaa_framebuffer_, intermediate_framebuffer_, 0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT,
                           GL_NEAREST);  // within the scissor

    // Composite onto the frame: one sprite per path when they share a draw order, else one over all.
    std::vector<PathSprite> sprites;
    if (paths.front().order == paths.back().order) {
        for (auto const& path : paths) {
            sprites.push_back({clipped_bounds(path)});
        }
    } else {
        sprites.push_back({all});
    }
    auto sprite_binding = writer.write(bytes_of(sprites));
    ORLITH_TRY(sprite_binding);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, drawable_size_.width.value, drawable_size_.height.value);
    set_scissor(only_);
    BuiltProgram const& composite = (*programs_)[PathSprites];
    glUseProgram(composite.name);
    glUniform2i(composite.intermediate_origin, x, y + h - 1);
    glBindTextureUnit(4, intermediate_texture_);
    set_blending(true);
    PrimitiveBatch sprite_batch{PrimitiveKind::Path, 0, sprites.size(), std::nullopt};
    draw_instances(PathSprites, *sprite_binding, sprite_batch);
    return {};
}

}  // namespace vorn_linux
