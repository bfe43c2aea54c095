// A heavy window: 10,000 quads, 50,000 glyph sprites and 100 paths. Measures the CPU side (pushing,
// ordering, sorting, batching and copying the instance data), what a frame changed since the one
// before, and the whole offscreen frame on the GL renderer (llvmpipe when there is no GPU). The
// records are made once, as the paths are: making them (colour conversions, tessellation) is the
// painting elements' work, not the scene's. Then a caret's frame over a large scene: what a blink
// costs the renderer, from comparing the frames to the finished draw of its small rectangle, and
// what presenting it in software adds (reading the rectangle back); a typed character on a page of
// text (a glyph past the line's end, the caret moved past it), drawn and read back; a step of the
// scrollbar's fade (a tall thin thumb); and a wheel step on a page of text, with the move made in
// the buffer drawn into or left to the window.

#include <chrono>
#include <cmath>
#include <thread>

#include <benchmark/benchmark.h>

#include "vorn/scene/frame_damage.h"
#include "vorn/scene/path_builder.h"
#include "vorn/scene/scene.h"
#include "vorn_linux/gpu/egl_context.h"
#include "vorn_linux/gpu/gl.h"
#include "vorn_linux/gpu/gl_renderer.h"
#include "vorn_linux/gpu/offscreen_target.h"

namespace {

using namespace vorn;

constexpr int width = 1600;
constexpr int height = 1000;

Bounds<ScaledPixels> rect(float x, float y, float w, float h)
{
    return {{ScaledPixels(x), ScaledPixels(y)}, {ScaledPixels(w), ScaledPixels(h)}};
}

struct Content {
    std::vector<Quad> quads;
    std::vector<MonochromeSprite> glyphs;
    std::vector<Path<ScaledPixels>> paths;
};

Content make_content(std::vector<AtlasTile> const& tiles)
{
    Content c;
    ContentMask<ScaledPixels> mask{rect(0, 0, width, height)};
    // Cards and rows: 10,000 quads, many overlapping their neighbours.
    for (int i = 0; i < 10'000; ++i) {
        Quad q;
        float x = float(i % 100) * 16, y = float(i / 100) * 10;
        q.bounds = rect(x, y, 20, 12);
        q.content_mask = mask;
        q.background = solid_background(hsla(float(i % 7) / 7.0f, 0.5f, 0.5f, 1.0f));
        q.corner_radii = Corners<ScaledPixels>::all(ScaledPixels(i % 3 == 0 ? 4.0f : 0.0f));
        q.border_widths = Edges<ScaledPixels>::all(ScaledPixels(i % 5 == 0 ? 1.0f : 0.0f));
        q.border_color = rgb(0x000000);
        c.quads.push_back(q);
    }
    // Text: 50,000 glyphs in 157 lines of 320 over the cards; glyphs of one line touch, lines do not.
    for (int i = 0; i < 50'000; ++i) {
        MonochromeSprite s;
        float x = float(i % 320) * 5, y = float(i / 320) * 6;
        s.bounds = rect(x, y, 5, 5);
        s.content_mask = mask;
        s.color = rgb(0x101010);
        s.tile = tiles[std::size_t(i) % tiles.size()];
        c.glyphs.push_back(s);
    }
    for (int i = 0; i < 100; ++i) {
        auto b = PathBuilder::stroke(px(2));
        float x = float(i % 10) * 160, y = float(i / 10) * 100;
        b.move_to({px(x), px(y + 50)});
        b.cubic_bezier_to({px(x + 40), px(y)}, {px(x + 80), px(y + 100)}, {px(x + 150), px(y + 50)});
        auto built = std::move(b).build();
        Path<ScaledPixels> path = built->scale(1.0f);
        path.content_mask = {rect(0, 0, width, height)};
        path.color = solid_background(rgb(0x3366cc));
        c.paths.push_back(std::move(path));
    }
    return c;
}

void fill(Scene& scene, Content const& content)
{
    for (auto const& quad : content.quads) {
        scene.push_primitive(quad);
    }
    for (auto const& glyph : content.glyphs) {
        scene.push_primitive(glyph);
    }
    for (auto const& path : content.paths) {
        scene.push_primitive(path);
    }
    scene.finish();
}

std::vector<AtlasTile> fake_glyphs()
{
    std::vector<AtlasTile> tiles;
    for (std::uint32_t i = 0; i < 96; ++i) {
        tiles.push_back({{0, AtlasTextureKind::Monochrome}, {i}, 0, {{DevicePixels(std::int32_t(i) * 8), {}}, {DevicePixels(7), DevicePixels(10)}}});
    }
    return tiles;
}

void BM_SceneBatchAndEncode(benchmark::State& state)
{
    Content content = make_content(fake_glyphs());
    auto pool = std::make_shared<vorn_linux::InstanceBufferPool>(vorn_linux::make_memory_instance_buffer);
    Scene scene;
    std::size_t batches = 0;
    for (auto _ : state) {
        scene.clear();
        fill(scene, content);
        batches = 0;
        auto it = scene.batches();
        while (it.next()) {
            ++batches;
        }
        vorn_linux::InstanceBufferWriter writer(pool);
        benchmark::DoNotOptimize(writer.write(std::as_bytes(std::span(scene.quads()))));
        benchmark::DoNotOptimize(writer.write(std::as_bytes(std::span(scene.monochrome_sprites()))));
        std::size_t vertex_count = 0;
        for (auto const& p : scene.paths()) {
            vertex_count += p.vertices.size();
        }
        std::vector<PathRasterizationVertex> vertices;
        vertices.reserve(vertex_count);
        for (auto const& p : scene.paths()) {
            for (auto const& v : p.vertices) {
                vertices.push_back({v.xy_position, v.st_position, p.color, p.bounds});
            }
        }
        benchmark::DoNotOptimize(writer.write(std::as_bytes(std::span(vertices))));
        pool->release(writer.finish());
    }
    state.counters["batches"] = double(batches);
    state.counters["primitives"] = double(scene.primitive_count());
}
BENCHMARK(BM_SceneBatchAndEncode)->Unit(benchmark::kMillisecond);

// What a window's renderer compares each frame: the heavy window drawn again with one change, in
// turn with and without it. Case 0: a caret on top of everything fades (its colour changes, as a
// pulse's opacity does); case 1: a glyph in the middle of the text becomes another (a typed letter).
void BM_FrameDamage(benchmark::State& state)
{
    Content content = make_content(fake_glyphs());
    std::vector<AtlasTile> const tiles = fake_glyphs();
    Scene scenes[2];
    for (int i = 0; i < 2; ++i) {
        Content changed = content;
        if (state.range(0) == 0) {
            Quad caret;
            caret.bounds = rect(800, 500, 2, 18);
            caret.content_mask = {rect(0, 0, width, height)};
            caret.background = solid_background(hsla(0.52f, 0.86f, 0.53f, i == 0 ? 1.0f : 0.5f));
            changed.quads.push_back(caret);
        } else {
            changed.glyphs[changed.glyphs.size() / 2].tile = tiles[std::size_t(i) * 7 % tiles.size()];
        }
        fill(scenes[i], changed);
    }
    FrameDamage damage;
    Bounds<ScaledPixels> const everything = rect(0, 0, width, height);
    (void)damage.record(scenes[1], everything);
    std::size_t frame = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(damage.record(scenes[frame++ % 2], everything));
    }
    state.counters["primitives"] = double(scenes[0].primitive_count());
}
BENCHMARK(BM_FrameDamage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// 96 glyphs of 7 x 10 in the renderer's atlas.
std::vector<AtlasTile> atlas_glyphs(vorn_linux::GlRenderer& renderer)
{
    std::vector<AtlasTile> glyphs;
    for (std::uint64_t i = 0; i < 96; ++i) {
        AtlasKey key{SvgAtlasKey{util::SharedString(fmt::format("glyph-{}", i)), {DevicePixels(7), DevicePixels(10)}}};
        auto tile = renderer.sprite_atlas()->get_or_insert_with(key, [] {
            return util::Result<std::optional<AtlasContent>>(
                AtlasContent{{DevicePixels(7), DevicePixels(10)}, std::vector<std::uint8_t>(7 * 10, 200)});
        });
        glyphs.push_back(**tile);
    }
    return glyphs;
}

void BM_OffscreenFrame(benchmark::State& state)
{
    auto context = vorn_linux::EglContext::create_offscreen();
    if (!context) {
        state.SkipWithError(context.error().chain_text().c_str());
        return;
    }
    {
        vorn_linux::GlRenderer renderer(vorn_linux::make_gl_instance_buffer_pool(), false);
        Content content = make_content(atlas_glyphs(renderer));
        Scene scene;
        fill(scene, content);
        vorn_linux::OffscreenTarget target({DevicePixels(width), DevicePixels(height)});
        renderer.update_drawable_size(target.size());
        for (auto _ : state) {
            auto result = renderer.render_frame(scene, target.framebuffer());
            if (!result) {
                state.SkipWithError(result.error().chain_text().c_str());
                break;
            }
            renderer.wait_until_complete();
        }
        state.SetLabel((*context)->describe());
    }
}
BENCHMARK(BM_OffscreenFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// A screen of a long page: the window's ground, the page's panel with its rounded border, 44 lines
// of 120 glyphs on it, a few spelling underlines, and a 4 x 26 caret after the middle line's last
// glyph, at the opacity given.
Content make_page(std::vector<AtlasTile> const& tiles, float caret_alpha)
{
    Content c;
    ContentMask<ScaledPixels> const mask{rect(0, 0, width, height)};
    auto quad = [&](Bounds<ScaledPixels> bounds, Hsla colour, float radius, float border) {
        Quad q;
        q.bounds = bounds;
        q.content_mask = mask;
        q.background = solid_background(colour);
        q.corner_radii = Corners<ScaledPixels>::all(ScaledPixels(radius));
        q.border_widths = Edges<ScaledPixels>::all(ScaledPixels(border));
        q.border_color = rgb(0xd0d0d0);
        c.quads.push_back(q);
    };
    quad(rect(0, 0, width, height), rgb(0xf4f2ee), 0, 0);
    quad(rect(0, 0, width, 48), rgb(0xeae8e4), 0, 0);
    quad(rect(300, 64, 1000, 2000), rgb(0xffffff), 8, 1);
    for (int line = 0; line < 44; ++line) {
        for (int i = 0; i < 120; ++i) {
            MonochromeSprite s;
            s.bounds = rect(340 + float(i) * 7.5f, 96 + float(line) * 20.0f, 7, 10);
            s.content_mask = mask;
            s.color = rgb(0x202020);
            s.tile = tiles[std::size_t(line * 120 + i) % tiles.size()];
            c.glyphs.push_back(s);
        }
    }
    quad(rect(340 + 120 * 7.5f, 96 + 22 * 20.0f - 8, 4, 26), hsla(0.52f, 0.86f, 0.53f, caret_alpha), 0, 0);
    return c;
}

// A renderer and two frames (a caret at two opacities, a page at two scroll offsets), `content`
// giving each frame by its number; the first frame is drawn whole into a buffer that keeps it, and
// each after it, the two in turn, draws only what changed from the other.
struct TwoFrames {
    template <typename MakeContent>
    explicit TwoFrames(MakeContent const& content, bool moves_in_buffer = true)
    {
        std::vector<AtlasTile> const glyphs = atlas_glyphs(renderer);
        for (int i = 0; i < 2; ++i) {
            fill(scenes[i], content(glyphs, i));
        }
        renderer.set_moves_in_buffer(moves_in_buffer);
        renderer.update_drawable_size(target.size());
        renderer.draw(scenes[1], renderer.plan_frame(scenes[1], 0), target.framebuffer());
        renderer.wait_until_complete();
    }
    // Plans and draws the next frame, the two in turn.
    vorn_linux::FramePlan draw_next()
    {
        Scene const& scene = scenes[frame++ % 2];
        vorn_linux::FramePlan plan = renderer.plan_frame(scene, 1);
        renderer.draw(scene, plan, target.framebuffer());
        return plan;
    }

    vorn_linux::GlRenderer renderer{vorn_linux::make_gl_instance_buffer_pool(), false};
    vorn_linux::OffscreenTarget target{{DevicePixels(width), DevicePixels(height)}};
    Scene scenes[2];
    std::size_t frame = 0;
};

// One blink of the caret over a large scene: its opacity changes, so the renderer compares the
// frame with the one before, plans the redraw of the caret's rectangle and draws it into a
// buffer that keeps the frame before. Case 0: the page of text above; case 1: the heavy window
// with the caret over its middle. Counts the whole process's CPU (a software renderer draws on
// the calling thread or on its own).
void BM_CaretFrame(benchmark::State& state)
{
    auto context = vorn_linux::EglContext::create_offscreen();
    if (!context) {
        state.SkipWithError(context.error().chain_text().c_str());
        return;
    }
    TwoFrames blinking([heavy = state.range(0) == 1](std::vector<AtlasTile> const& glyphs, int frame) {
        float const alpha = frame == 0 ? 1.0f : 0.4f;
        Content content = make_page(glyphs, alpha);
        if (heavy) {
            content = make_content(glyphs);
            Quad caret = make_page(glyphs, alpha).quads.back();
            caret.bounds = rect(800, 500, 4, 26);
            content.quads.push_back(caret);
        }
        return content;
    });
    long redrawn = 0;
    for (auto _ : state) {
        vorn_linux::FramePlan const plan = blinking.draw_next();
        blinking.renderer.wait_until_complete();
        redrawn = plan.changed ? long(plan.changed->size.width.value) * plan.changed->size.height.value : 0;
    }
    state.counters["primitives"] = double(blinking.scenes[0].primitive_count());
    state.counters["redrawn_pixels"] = double(redrawn);
    state.SetLabel((*context)->describe());
}
BENCHMARK(BM_CaretFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// Reads `parts` of `target` back, as a window presenting in software sends them to the server;
// the pixels read.
long read_back(vorn_linux::OffscreenTarget const& target, std::vector<Bounds<DevicePixels>> const& parts,
               std::vector<std::byte>& pixels)
{
    long read = 0;
    for (auto const& r : parts) {
        pixels.resize(std::size_t(r.size.width.value) * std::size_t(r.size.height.value) * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer());
        glReadPixels(r.origin.x.value, height - r.origin.y.value - r.size.height.value, r.size.width.value,
                     r.size.height.value, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        read += long(r.size.width.value) * r.size.height.value;
    }
    return read;
}

// Each iteration draws the next of the two frames and reads back what it changed, as a window
// presenting in software sends it to the server; `apart`, the frames come 50 ms apart, as a
// pulse or a fade draws them, when the caches have gone cold between frames (the sleep's own
// wake-up is counted too, as the process pays for it).
void present_in_turn(benchmark::State& state, TwoFrames& frames, bool apart)
{
    std::vector<std::byte> pixels;
    long presented = 0;
    for (auto _ : state) {
        vorn_linux::FramePlan const plan = frames.draw_next();
        presented = read_back(frames.target, plan.changed_parts, pixels);
        if (apart) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    frames.renderer.wait_until_complete();
    state.counters["presented_pixels"] = double(presented);
}

// A caret's blink on the page of text as a window presenting in software pays for it: the frame
// planned and drawn, then its rectangle read back for the server (which waits for the drawing).
// The caret is the editor's, two pixels wide with rounded ends, just past the line's last glyph.
// Case 0: frames back to back; case 1: 50 ms apart, as the pulse draws them.
void BM_CaretPresent(benchmark::State& state)
{
    auto context = vorn_linux::EglContext::create_offscreen();
    if (!context) {
        state.SkipWithError(context.error().chain_text().c_str());
        return;
    }
    TwoFrames blinking([](std::vector<AtlasTile> const& glyphs, int frame) {
        Content content = make_page(glyphs, frame == 0 ? 1.0f : 0.4f);
        Quad& caret = content.quads.back();
        caret.bounds = rect(340 + 120 * 7.5f, 96 + 22 * 20.0f - 8, 2, 26);
        caret.corner_radii = Corners<ScaledPixels>::all(ScaledPixels(1));
        return content;
    });
    present_in_turn(state, blinking, state.range(0) == 1);
    state.SetLabel((*context)->describe());
}
BENCHMARK(BM_CaretPresent)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->Iterations(100);

// A typed character on the page of text as a window presenting in software pays for it: the
// middle line gains a glyph past its end and the caret moves past it, a glyph's advance on; the
// frame is planned and drawn, then its rectangles read back for the server. The two frames in
// turn type the glyph and take it back. Case 1: the letter begins a word, and the word count in
// the bar above the page gains a digit, which puts every glyph of the page (whose lines repeat
// their glyphs every few lines) one place further along the list.
void BM_TypedCharacterFrame(benchmark::State& state)
{
    auto context = vorn_linux::EglContext::create_offscreen();
    if (!context) {
        state.SkipWithError(context.error().chain_text().c_str());
        return;
    }
    TwoFrames typing([counted = state.range(0) == 1](std::vector<AtlasTile> const& glyphs, int frame) {
        Content content = make_page(glyphs, 1.0f);
        Quad& caret = content.quads.back();
        caret.bounds.size.width = ScaledPixels(2.0f);
        if (counted) {
            for (int digit = 0; digit < 3 + frame; ++digit) {
                MonochromeSprite count = content.glyphs[std::size_t(digit)];
                count.bounds.origin = {ScaledPixels(1400 + 7.5f * float(digit)), ScaledPixels(20)};
                content.glyphs.insert(content.glyphs.begin() + digit, count);
            }
        }
        if (frame == 1) {
            MonochromeSprite typed = content.glyphs[22 * 120 + 119];
            typed.bounds.origin.x = typed.bounds.origin.x + ScaledPixels(7.5f);
            content.glyphs.push_back(typed);
            caret.bounds.origin.x = caret.bounds.origin.x + ScaledPixels(7.5f);
        }
        return content;
    });
    std::vector<std::byte> pixels;
    long presented = 0;
    std::size_t rectangles = 0;
    for (auto _ : state) {
        vorn_linux::FramePlan const plan = typing.draw_next();
        presented = read_back(typing.target, plan.redraw, pixels);
        rectangles = plan.redraw.size();
    }
    typing.renderer.wait_until_complete();
    state.counters["presented_pixels"] = double(presented);
    state.counters["rectangles"] = double(rectangles);
    state.SetLabel((*context)->describe());
}
BENCHMARK(BM_TypedCharacterFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->Iterations(400);

// A step of the scrollbar's fade on the page of text as a window presenting in software pays for
// it: the thumb, four pixels wide with round ends, three pixels in from the panel's right side
// (within its rounded corners' reach) over most of its height, is drawn at two opacities in turn,
// nothing else changing; the frame is planned and drawn, then its rectangles read back for the
// server. Case 0: frames back to back; case 1: 50 ms apart, as the fade's steps come.
void BM_FadeStepFrame(benchmark::State& state)
{
    auto context = vorn_linux::EglContext::create_offscreen();
    if (!context) {
        state.SkipWithError(context.error().chain_text().c_str());
        return;
    }
    TwoFrames fading([](std::vector<AtlasTile> const& glyphs, int frame) {
        Content content = make_page(glyphs, 1.0f);
        Quad& thumb = content.quads.back();
        thumb.bounds = rect(1293, 80, 4, 764);
        thumb.corner_radii = Corners<ScaledPixels>::all(ScaledPixels(2));
        thumb.background = solid_background(hsla(0, 0, 0.3f, frame == 0 ? 0.5f : 0.25f));
        return content;
    });
    present_in_turn(state, fading, state.range(0) == 1);
    state.SetLabel((*context)->describe());
}
BENCHMARK(BM_FadeStepFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->Iterations(100);

// A wheel step on the page of text: its lines move 32 pixels within the page's panel, down and
// back up in turn. The renderer finds the move, moves what stays in view and draws the uncovered
// band, and the parts drawn are read back for the server. Case 0: the move made in the buffer
// drawn into too, as a window surface needs; case 1: left to the window, as a window presented in
// software does, whose buffer need hold only what each frame drew.
void BM_ScrollFrame(benchmark::State& state)
{
    auto context = vorn_linux::EglContext::create_offscreen();
    if (!context) {
        state.SkipWithError(context.error().chain_text().c_str());
        return;
    }
    TwoFrames scrolling(
        [](std::vector<AtlasTile> const& glyphs, int frame) {
            Content content = make_page(glyphs, 1.0f);
            ContentMask<ScaledPixels> const view{rect(300, 64, 1000, 900)};
            for (std::size_t k = 0; k < content.glyphs.size(); ++k) {
                MonochromeSprite& glyph = content.glyphs[k];
                glyph.bounds.origin.y = glyph.bounds.origin.y - ScaledPixels(32.0f * float(frame));
                glyph.content_mask = view;
                // No two lines alike, as in prose: a move is found by the records it moved.
                glyph.tile = glyphs[(k / 120 * 53 + k % 120 * 7) % glyphs.size()];
            }
            content.quads.pop_back();  // no caret
            // The panel as the page draws it: its ground, and its rounded border over a clear fill.
            Quad border = content.quads[2];
            border.background = solid_background(hsla(0, 0, 0, 0));
            content.quads[2].border_widths = Edges<ScaledPixels>::all(ScaledPixels(0));
            content.quads.push_back(border);
            return content;
        },
        state.range(0) == 0);
    std::vector<std::byte> pixels;
    long presented = 0;
    bool copied = true;
    for (auto _ : state) {
        vorn_linux::FramePlan const plan = scrolling.draw_next();
        copied = copied && plan.copy.has_value();
        presented = read_back(scrolling.target, plan.redraw, pixels);
    }
    scrolling.renderer.wait_until_complete();
    if (!copied) {
        state.SkipWithError("a wheel step was drawn, not copied");
    }
    state.counters["presented_pixels"] = double(presented);
    state.SetLabel((*context)->describe());
}
BENCHMARK(BM_ScrollFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->Iterations(200);

}  // namespace
