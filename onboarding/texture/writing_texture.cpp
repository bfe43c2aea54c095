// The writing texture entity behind the sign-in screens and its frame loop.

#include "onboarding/texture/writing_texture.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>
#include <string>

#include "onboarding/texture/field.h"
#include "onboarding/texture/motion.h"
#include "theme/easing.h"
#include "theme/faces.h"
#include "theme/theme.h"
#include "ui/icon/icon.h"
#include "ui/type_styled.h"
#include "vorn/elements/text.h"
#include "util/log.h"
#include "util/utf8.h"
#include "vorn/elements/animation.h"
#include "vorn/elements/canvas.h"

namespace onboarding::texture {

namespace {

// Shapes each distinct character of the picked passages once, lays the passages out as a scene of
// cells, and paints that scene on every render. Pointer events change the scene and call tick,
// which keeps at most one frame loop going until motion::frame_step finds nothing moving. A
// separate wait, begun anew when the pointer strays, ends in dwell, which sets the caption and the
// highlight. Glyph numbers handed to the scene are positions in glyphs_, so shaping has to come
// before a scene is created.
constexpr std::string_view target = "onboarding::texture";
// 33.333 ms between steps, about 30 steps a second.
constexpr auto frame_interval = std::chrono::nanoseconds(33'333'000);
// The pointer has to stay near one spot for 4.2 s before its passage is named.
constexpr auto rest = std::chrono::seconds(4) + std::chrono::nanoseconds(200'000'000);
constexpr theme::TypeStyle caption_type{0.8125f, 400.0f, 1.3847f, 0.0f, theme::Face::Sans};

vorn::Hsla const ink{0.0f, 0.0f, 0.180392f, 1.0f};

std::string utf8_of(std::u32string_view text)
{
    std::string out;
    for (char32_t c : text) {
        util::utf8::append(out, c);
    }
    return out;
}

painter::Viewport viewport_of(vorn::Window const& window)
{
    auto const size = window.viewport_size();
    return {size.width.value, size.height.value};
}

}  // namespace

WritingTexture::WritingTexture(std::uint32_t seed, vorn::Window& window, vorn::Context<WritingTexture>& cx)
    : stream_(passages::Stream::of(passages::pick(seed)))
{
    viewport_ = viewport_of(window);
    // An application without a text system (a headless test) has a texture without glyphs.
    if (cx->text_system()) {
        shape(window, cx);
    }
    // Follows shape because it needs the glyph index and the cell width; without a text system the
    // index is empty and the width stays at 8.8.
    scene_ = scene::Scene::create(stream_, glyph_index_, cell_width_, viewport_.width, viewport_.height);
    // The weak handle keeps this observer from holding the texture alive; the answer turns false
    // once the entity is gone.
    bounds_ = window.observe_bounds([self = cx.weak_entity()](vorn::Window& window, vorn::App& app) {
        return self.update(app, [&](WritingTexture& texture, vorn::Context<WritingTexture>& cx) { texture.resized(window, cx); })
            .has_value();
    });
}

void WritingTexture::shape(vorn::Window& window, vorn::App& app)
{
    std::vector<util::SharedString> const names = app.text_system()->all_font_names();
    vorn::Font const font = theme::resolve_font_stack(font_stack, names);
    vorn::Pixels const size = vorn::px(font_size_);
    auto shape = [&](std::string const& text) {
        vorn::TextRun run;
        run.len = text.size();
        run.font = font;
        run.color = ink;
        vorn::TextRun const runs[] = {run};
        return window.window_text_system().layout_line(text, size, runs);
    };
    // A cell is the advance of "M" plus 1.6 px, so 7.2 gives 8.8. The baseline lies half of ascent
    // minus descent below the line's middle: 12 and 3 give 4.5. If shaping fails, the members keep
    // their defaults.
    if (auto m = shape("M")) {
        cell_width_ = m->width.value + 1.6f;
        baseline_ = (m->ascent.value - m->descent.value) / 2;
    }
    // The set drops repeats, so a character used a thousand times is shaped once. Spaces are left
    // out and get no entry in the index.
    std::set<char32_t> const set(stream_.chars.begin(), stream_.chars.end());
    std::u32string characters;
    for (char32_t c : set) {
        if (c != U' ') {
            characters.push_back(c);
        }
    }
    std::string const text = utf8_of(characters);
    if (auto shaped = shape(text)) {
        for (auto const& run : shaped->runs) {
            for (auto const& glyph : run.glyphs) {
                // Glyph numbers are 16 bits wide, so 65535 is the last that fits. The break leaves
                // one run, and the same test then stops each later run at its first glyph.
                if (glyphs_.size() >= 65536) {
                    break;
                }
                // The glyph's index is a byte offset into the UTF-8 text, which leads back to its
                // character even when the line was split into several runs.
                char32_t const c = util::utf8::decode_lossy(text, glyph.index).c;
                // The size before push_back is the new glyph's position, so these two lines must
                // keep their order. When a character yields several glyphs, the first stays in the
                // index.
                glyph_index_.try_emplace(c, static_cast<std::uint16_t>(glyphs_.size()));
                glyphs_.push_back({run.font_id, glyph.id});
            }
        }
    }
}

void WritingTexture::pointer_moved(scene::Point p, vorn::Context<WritingTexture>& cx)
{
    // Small movements within the radius leave the wait running. A finished wait still occupies
    // dwell_, so a caption stays up, and a spot without a passage is not tried again, until the
    // pointer leaves the radius.
    if (!dwell_ || std::hypot(p.x - rest_point_.x, p.y - rest_point_.y) > motion::dwell_radius) {
        forget_dwell(cx);
        wait_to_dwell(p, cx);
    }
    if (cx->reduced_motion) {
        cx.notify();
        return;
    }
    runtime::Instant const now = cx.background_executor().now();
    // The first move has no predecessor, so its path is a single point with zero velocity.
    scene::Point from = p;
    scene::Point velocity{0, 0};
    if (last_move_) {
        from = last_move_->first;
        std::optional<double> elapsed;
        // A clock reading earlier than the last one leaves the elapsed time empty instead of
        // passing on a negative duration.
        if (now >= last_move_->second) {
            elapsed = std::chrono::duration<double>(now - last_move_->second).count();
        }
        velocity = motion::velocity(from, p, elapsed);
    }
    scene_.pointer_moved(from, p, velocity);
    last_move_ = {p, now};
    tick(cx);
}

void WritingTexture::pressed(scene::Point p, vorn::Context<WritingTexture>& cx)
{
    // A press takes down the caption and starts the full wait again, even if the pointer has not
    // moved.
    forget_dwell(cx);
    wait_to_dwell(p, cx);
    if (!cx->reduced_motion) {
        motion::add_ripple(scene_, p);
        tick(cx);
    }
    cx.notify();
}

void WritingTexture::tick(vorn::Context<WritingTexture>& cx)
{
    // A held task means a loop is already stepping the scene; a second one would advance it twice
    // per interval.
    if (frames_ || cx->reduced_motion) {
        return;
    }
    frames_ = cx.spawn([](vorn::WeakEntity<WritingTexture> self, vorn::AsyncApp cx) -> vorn::Task<void> {
        runtime::Instant last = cx.background_executor().now();
        for (;;) {
            co_await cx.background_executor().timer(frame_interval);
            runtime::Instant const now = cx.background_executor().now();
            // The step is the time really passed, since a timer may fire late; a clock that went
            // backwards counts as 0.
            float const dt = now >= last ? std::chrono::duration<float>(now - last).count() : 0.0f;
            last = now;
            auto moving = self.update(cx, [&](WritingTexture& texture, vorn::Context<WritingTexture>& cx) {
                return texture.frame_step(dt, cx);
            });
            // The loop ends either because the texture is gone or because its last step found
            // nothing moving.
            if (!moving || !*moving) {
                co_return;
            }
        }
    });
}

bool WritingTexture::frame_step(float dt, vorn::Context<WritingTexture>& cx)
{
    bool const moving = motion::frame_step(scene_, dt);
    // Also asked for on the last step, so that the state in which the scene came to rest is drawn.
    cx.notify();
    if (!moving) {
        // The loop's own task ends right after this answer; dropping it here would free the
        // coroutine while it runs, so it is detached first.
        if (frames_) {
            // Emptying frames_ also lets the next tick start a new loop; left filled, it would
            // make tick return early for good.
            std::exchange(frames_, std::nullopt)->detach();
        }
    }
    return moving;
}

void WritingTexture::wait_to_dwell(scene::Point p, vorn::Context<WritingTexture>& cx)
{
    // Later moves are measured from here and not from the previous move, so a slow drift adds up
    // and in the end restarts the wait.
    rest_point_ = p;
    dwell_ = cx.spawn([p](vorn::WeakEntity<WritingTexture> self, vorn::AsyncApp cx) -> vorn::Task<void> {
        co_await cx.background_executor().timer(std::chrono::duration_cast<runtime::Duration>(rest));
        auto alive = self.update(cx, [&](WritingTexture& texture, vorn::Context<WritingTexture>& cx) { texture.dwell(p, cx); });
        if (!alive) {
            util::log::debug(target, "the sign-in screen closed while the pointer rested");
        }
    });
}

void WritingTexture::forget_dwell(vorn::Context<WritingTexture>& cx)
{
    dwell_.reset();
    if (caption_) {
        caption_.reset();
        scene_.highlight.active = false;
        // With reduced motion tick starts no loop that could fade the highlight, so its strength
        // drops to 0 here. The redraw is left to the caller.
        if (cx->reduced_motion) {
            scene_.highlight.strength = 0;
        } else {
            tick(cx);
        }
    }
}

void WritingTexture::dwell(scene::Point p, vorn::Context<WritingTexture>& cx)
{
    auto const cell = painter::dwell_cell(scene_, p, card_, viewport_);
    if (!cell) {
        return;
    }
    scene::Cell const& taken = scene_.cells[*cell];
    // The passage number comes from the cell, so it is checked before it is used as an index into
    // picked.
    if (taken.passage >= stream_.picked.size()) {
        return;
    }
    passages::Passage const& passage = *stream_.picked[taken.passage];
    auto const drift = field::ambient_offset(taken.word_center.x, taken.word_center.y, scene_.time);
    caption_ = Caption{passage.title, {taken.word_center.x + drift.x, taken.word_center.y + drift.y}, passage.page};
    scene_.highlight.active = true;
    scene_.highlight.passage = taken.passage;
    // No frame loop raises the strength with reduced motion, so the highlight appears at full
    // strength at once.
    if (cx->reduced_motion) {
        scene_.highlight.strength = 1;
    }
    tick(cx);
    cx.notify();
}

void WritingTexture::resized(vorn::Window& window, vorn::Context<WritingTexture>& cx)
{
    viewport_ = viewport_of(window);
    // Read before the scene is replaced, so that drift computed from the time carries on without a
    // jump. Pushes, ripples and the highlight do start afresh.
    float const time = scene_.time;
    scene_ = scene::Scene::create(stream_, glyph_index_, cell_width_, viewport_.width, viewport_.height);
    scene_.time = time;
    // A caption's anchor belongs to the old layout, so neither it nor a running wait may survive
    // the resize.
    forget_dwell(cx);
    cx.notify();
}

void WritingTexture::set_card(painter::Bounds bounds, vorn::Context<WritingTexture>& cx)
{
    // card_probe reports the bounds on each layout pass; notifying without a change would make
    // every drawing ask for another.
    if (card_ != bounds) {
        card_ = bounds;
        cx.notify();
    }
}

void WritingTexture::paint(vorn::Bounds<vorn::Pixels> bounds, vorn::Window& window) const
{
    painter::Frame const frame{{bounds.origin.x.value, bounds.origin.y.value}, glyphs_.size(), baseline_, card_, viewport_};
    bool failed = false;
    for (painter::GlyphDraw const& draw : painter::plan(scene_, frame)) {
        // The index is not checked here: plan gets the glyph count in the frame and must return
        // only numbers below it.
        Glyph const& glyph = glyphs_[draw.glyph];
        vorn::Hsla colour = ink;
        colour.a = draw.alpha;
        if (!window.paint_glyph({vorn::px(draw.x), vorn::px(draw.y)}, glyph.font_id, glyph.glyph_id, vorn::px(font_size_), colour)) {
            failed = true;
        }
    }
    // A failed glyph does not stop the others, and a whole paint logs one line however many
    // failed.
    if (failed) {
        util::log::debug(target, "a texture glyph could not be painted");
    }
}

vorn::AnyElement WritingTexture::render(vorn::Window& window, vorn::Context<WritingTexture>& cx)
{
    auto self = cx.entity();
    vorn::Div root = vorn::div().absolute().inset(vorn::px(0)).child(
        vorn::canvas([](vorn::Bounds<vorn::Pixels>, vorn::Window&, vorn::App&) { return 0; },
                     [self](vorn::Bounds<vorn::Pixels> bounds, int, vorn::Window& window, vorn::App& app) {
                         self.read(app).paint(bounds, window);
                     })
            .absolute()
            .inset(vorn::px(0)));
    // Added after the canvas, so the caption lies over the glyphs.
    if (caption_) {
        root = std::move(root).child(render_caption(*caption_, window, cx));
    }
    return vorn::into_any_element(std::move(root));
}

vorn::AnyElement WritingTexture::render_caption(Caption const& caption, vorn::Window& window, vorn::App& app) const
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    theme::Palette const& light = theme.light;
    auto const drift = field::ambient_offset(caption.anchor.x, caption.anchor.y, scene_.time);
    auto const size = window.viewport_size();
    // Keeps the 240 px box inside the window: at a width of 1000, x stays within 120 to 880. The
    // inner max matters below 240 px, where the upper bound would otherwise fall under the lower
    // one, which std::clamp does not allow.
    float const x = std::clamp(caption.anchor.x + drift.x, 120.0f, std::max(size.width.value - 120.0f, 120.0f));
    // Measured up from the window's lower edge. A point nearer the top than 56 px counts as 56,
    // which leaves room for the pill above it: in a height of 800 the offset is at most 744.
    float const bottom = size.height.value - std::max(caption.anchor.y + drift.y, 56.0f);
    std::string const text = std::string(caption.title) + ", p. " + std::to_string(caption.page);
    auto pill = [&] {
        return ui::type_style(vorn::div()
                                        .p_y(vorn::rems(0.25f))
                                        .p_x(vorn::rems(0.625f))
                                        .rounded(vorn::rems(0.375f))
                                        .bg(light.tooltip_background)
                                        .text_color(light.tooltip_text)
                                        .whitespace_nowrap(),
                                    caption_type, theme)
            .child(util::SharedString(text));
    };
    auto place = [x](float bottom) {
        return vorn::div().absolute().w(vorn::px(240)).left(vorn::px(x - 120)).bottom(vorn::px(bottom)).flex().flex_col().items_center();
    };
    auto build = [&](float at) {
        return place(at).child(pill()).child(ui::icon::Icon{ui::icon::IconName::PointerDown, 0.5f, light.tooltip_background});
    };
    if (app.reduced_motion) {
        return vorn::into_any_element(build(bottom));
    }
    theme::Easing const easing{0.2f, 0.0f, 0.0f, 1.0f};
    auto animation = vorn::Animation::make(std::chrono::milliseconds(180)).with_easing([easing](float t) { return easing.ease(t); });
    return vorn::into_any_element(vorn::with_animation(build(bottom), "texture-caption", std::move(animation), [bottom](vorn::Div caption, float p) {
        // The caption starts transparent and 4 px low, and reaches its place as p goes from 0 to
        // 1.
        return std::move(caption).opacity(p).bottom(vorn::px(bottom - 4.0f * (1.0f - p)));
    }));
}

// The canvas fills its parent, so its own bounds are the card's. They are reported from the first
// callback, before painting, and nothing is drawn; the weak handle makes a report to a vanished
// texture do nothing.
vorn::AnyElement card_probe(vorn::Entity<WritingTexture> const& texture)
{
    auto weak = texture.downgrade();
    return vorn::into_any_element(vorn::canvas(
                                      [weak](vorn::Bounds<vorn::Pixels> bounds, vorn::Window&, vorn::App& app) {
                                          (void)weak.update(app, [&](WritingTexture& t, vorn::Context<WritingTexture>& tcx) {
                                              t.set_card({bounds.origin.x.value, bounds.origin.y.value, bounds.size.width.value,
                                                          bounds.size.height.value},
                                                         tcx);
                                          });
                                          return 0;
                                      },
                                      [](vorn::Bounds<vorn::Pixels>, int, vorn::Window&, vorn::App&) {})
                                      .absolute()
                                      .inset(vorn::px(0)));
}

}  // namespace onboarding::texture
