// The figure's movement step, once per frame in each window: its entrance, where the rig goes
// and how (a flight, a snap, or the element's own glide), the rig's time, and the images of the
// figure and the smoke, painted again only when what they show has changed. While the figure
// moves, the step asks for frames of the figure's layer alone.

#include <algorithm>
#include <cmath>
#include <vector>

#include "presence/puff.h"
#include "vorn/app/app.h"
#include "vorn/scene/image.h"
#include "vorn/window/window.h"
#include "companion/presence/presence.h"

namespace workspace::vael::presence {

namespace movement {

namespace figure = ::presence;

// The figure grows from nothing after 0.11 s, overshoots to 116 %, dips to 95 % and settles.
std::vector<figure::puff::Key> const& pop_keys()
{
    static std::vector<figure::puff::Key> const keys{
        {{0.2, 0.9, 0.35, 1.0}, 0, 0, 0, 0},
        {{0.45, 0, 0.55, 1}, 0, 0, 0.48, 1.16},
        {{0.45, 0, 0.55, 1}, 0, 0, 0.74, 0.95},
        {{0, 0, 1, 1}, 0, 0, 1.0, 1.0},
    };
    return keys;
}

// A clock that ran backwards counts as no time.
vorn::Duration since(vorn::Instant later, vorn::Instant earlier) { return std::max(later - earlier, vorn::Duration::zero()); }

double seconds(vorn::Duration d) { return std::chrono::duration<double>(d).count(); }

figure::Point point(vorn::Point<vorn::Pixels> p) { return {p.x.value, p.y.value}; }

vorn::Bounds<vorn::Pixels> logical(figure::Box box, float scale)
{
    return {{vorn::px(float(box.left) / scale), vorn::px(float(box.top) / scale)},
            {vorn::px(float(box.width) / scale), vorn::px(float(box.height) / scale)}};
}

void send(figure::rig::Rig& rig, bool snap, figure::Point spot) { rig.move_to(snap, float(spot.x), float(spot.y)); }

// The first frame in this window.
kept::Kept arriving(Step const& step, vorn::Window& window, vorn::App& app)
{
    entrance::Stage stage = entrance::Present{};
    if (!step.visible) {
        stage = entrance::Absent{};
    } else if (!step.reduce_motion && !step.arrived_moved) {
        // A figure arriving from another window shows at once; a new one waits its two seconds.
        stage = entrance::Waiting{entrance::wake_after(window, app), step.tick + entrance::wait};
    }
    kept::Kept kept{{std::move(stage), nullptr}, step.now, {}, figure::rig::Rig(), point(step.spot), std::nullopt};
    send(kept.rig, true, point(step.spot));
    return kept;
}

void next_stage(kept::Kept& kept, Step const& step)
{
    entrance::Stage& stage = kept.entrance.stage;
    if (step.held && std::holds_alternative<entrance::Popping>(stage)) {
        // Grabbed while popping: the pop is cut short.
        stage = entrance::Present{};
    }
    if (!step.visible) {
        stage = entrance::Absent{};
    } else if (std::holds_alternative<entrance::Present>(stage)) {
    } else if (step.reduce_motion) {
        stage = entrance::Present{};
    } else if (auto* waiting = std::get_if<entrance::Waiting>(&stage)) {
        if (step.tick >= waiting->until) {
            stage = entrance::popping(step.tick);
        }
    } else if (auto* popping = std::get_if<entrance::Popping>(&stage)) {
        if (step.tick - popping->since >= entrance::ended) {
            stage = entrance::Present{};
        }
    } else {
        stage = entrance::popping(step.tick);
    }
}

// Tracks the spot on a critically damped spring (324 = 18², 36 = 2 × 18); whether it still moves.
bool glide(kept::Kept& kept, Step const& step)
{
    kept::Glide& g = kept.glide;
    figure::Point const spot = point(step.spot);
    if (!g.last_step) {
        figure::rig::Rig const& rig = kept.rig;
        g.position = rig.moving() && rig.landed() ? rig.destination() : rig.position();
        g.velocity = {};
        g.last_step = step.now;
    }
    if (step.reduce_motion) {
        g.position = spot;
        g.velocity = {};
    } else {
        double const dt = std::min(seconds(since(step.now, *g.last_step)), 1.0 / 30);
        g.last_step = step.now;
        figure::Point const acceleration{324 * (spot.x - g.position.x) - 36 * g.velocity.x,
                                         324 * (spot.y - g.position.y) - 36 * g.velocity.y};
        g.velocity = {g.velocity.x + acceleration.x * dt, g.velocity.y + acceleration.y * dt};
        g.position = {g.position.x + g.velocity.x * dt, g.position.y + g.velocity.y * dt};
    }
    kept.sent_spot = spot;
    send(kept.rig, true, g.position);
    return std::hypot(spot.x - g.position.x, spot.y - g.position.y) > 0.5 || std::hypot(g.velocity.x, g.velocity.y) > 1;
}

void idle_glide(kept::Kept& kept, Step const& step, bool snap_rig)
{
    kept.glide.last_step.reset();
    kept.sent_spot = point(step.spot);
    if (snap_rig) {
        send(kept.rig, true, kept.sent_spot);
    }
}

// Replaces (or drops, with none) the kept figure image; the old one leaves every atlas.
void keep_image(kept::Kept& kept, std::optional<kept::Painted> painted, vorn::Window& window, vorn::App& app)
{
    if (kept.image) {
        forget_image(kept.image->image, window, app);
    }
    kept.image = std::move(painted);
}

// Draws another frame soon with the figure's motion notified: its layer reads it, so the frame
// draws that layer alone and copies the rest of the window's output.
void next_motion(kept::Kept const& kept, vorn::Window& window)
{
    window.on_next_frame([motion = kept.motion->entity_id()](vorn::Window&, vorn::App& app) { app.notify(motion); });
    window.invalidator().wake_platform();
}

void paint_figure(kept::Kept& kept, Step const& step, vorn::Window& window, vorn::App& app)
{
    figure::rig::Frame const frame = kept.rig.frame();
    std::optional<figure::Box> const box = frame.covered(step.scale_factor, step.device_width, step.device_height);
    if (!box) {
        keep_image(kept, std::nullopt, window, app);
        return;
    }
    bool const same = kept.image && kept.image->frame == frame && kept.image->box == *box &&
                      kept.image->scale == step.scale_factor;
    if (!same) {
        auto image = as_image(frame.paint(*box, step.scale_factor), *box, "workspace::vael::presence::kept",
                              "Vael's pixels didn't fill the box they were drawn for");
        keep_image(kept, image ? std::optional(kept::Painted{image, frame, *box, step.scale_factor}) : std::nullopt,
                   window, app);
    }
}

void paint_smoke(kept::Kept& kept, Step const& step, Moved& moved, vorn::Window& window, vorn::App& app)
{
    entrance::Entrance& e = kept.entrance;
    auto const* popping = std::get_if<entrance::Popping>(&e.stage);
    if (!popping) {
        forget_image(std::exchange(e.smoke_image, nullptr), window, app);
        return;
    }
    // The burst centres on the figure's box.
    figure::puff::cloud::Cloud const cloud =
        popping->puff.cloud(moved.anchor.x.value + 9.5f, moved.anchor.y.value + 7.0f, since(step.tick, popping->since));
    if (std::optional<figure::Box> const box = cloud.covered(step.scale_factor, step.device_width, step.device_height)) {
        auto image = as_image(cloud.paint(step.light, *box, step.scale_factor), *box, "workspace::vael::presence::entrance",
                              "Vael's smoke didn't fill the box it was drawn for");
        if (image) {
            forget_image(std::exchange(e.smoke_image, image), window, app);
            moved.smoke_box = logical(*box, step.scale_factor);
        }
    }
    moved.smoke_image = e.smoke_image;
}

}  // namespace movement

Moved Presence::moved(vorn::GlobalElementId const& id, Step const& step, vorn::Window& window, vorn::App& app)
{
    return window.with_element_state<kept::Kept>(id, [&](std::optional<kept::Kept> previous, vorn::Window&) {
        kept::Kept kept = previous ? std::move(*previous) : movement::arriving(step, window, app);
        ::presence::rig::Rig& rig = kept.rig;
        rig.set_reduced_motion(step.reduce_motion);
        if (rig.light != step.light) {
            rig.palettes = ::presence::rig::colors(step.light);
            rig.light = step.light;
        }
        rig.set_state(step.look);
        movement::next_stage(kept, step);

        Moved moved;
        bool glide_moving = false;
        entrance::Stage const& stage = kept.entrance.stage;
        auto const* popping = std::get_if<entrance::Popping>(&stage);
        if (std::holds_alternative<entrance::Waiting>(stage) || std::holds_alternative<entrance::Absent>(stage)) {
            movement::idle_glide(kept, step, true);
            moved.phase = Moved::Hidden;
        } else if (popping && movement::since(step.tick, popping->since) < entrance::grown) {
            double const t = movement::seconds(movement::since(step.tick, popping->since));
            moved.pop_scale = float(::presence::puff::along(0.11, 0.48, t, movement::pop_keys()).level);
            moved.phase = Moved::Popping;
        } else {
            moved.phase = Moved::Placed;
            moved.moving = false;
            if (step.held) {
                movement::idle_glide(kept, step, true);
            } else if (!step.spring) {
                kept.glide.last_step.reset();
                ::presence::Point const spot = movement::point(step.spot);
                if (std::hypot(spot.x - kept.sent_spot.x, spot.y - kept.sent_spot.y) >= 3) {
                    kept.sent_spot = spot;
                    movement::send(rig, false, spot);
                }
            } else {
                glide_moving = movement::glide(kept, step);
                moved.moving = glide_moving;
            }
        }

        rig.advance(movement::since(step.now, kept.last_frame));
        kept.last_frame = step.now;
        if (!kept.motion) {
            kept.motion = app.new_entity<kept::Motion>([](vorn::Context<kept::Motion>&) { return kept::Motion{}; });
        }
        // The layer reads its motion, so that each frame of it steps again.
        (void)app.read_entity(*kept.motion);
        if (moved.phase != Moved::Hidden && (glide_moving || popping || rig.moving() || rig.needs_frames())) {
            movement::next_motion(kept, window);
        }

        // Once the flight first reaches its destination, the pointer and the caption stay there
        // while the figure settles past it and back.
        bool const settling = rig.moving() && rig.landed();
        ::presence::Point const anchor = settling ? rig.destination() : rig.position();
        moved.anchor = {vorn::px(float(anchor.x)), vorn::px(float(anchor.y))};
        if (moved.phase == Moved::Placed && rig.moving() && !rig.landed()) {
            moved.moving = true;
        }

        if (moved.phase == Moved::Hidden) {
            movement::keep_image(kept, std::nullopt, window, app);
        } else {
            movement::paint_figure(kept, step, window, app);
        }
        if (kept.image) {
            moved.figure_image = kept.image->image;
            moved.figure_box = movement::logical(kept.image->box, step.scale_factor);
        }
        movement::paint_smoke(kept, step, moved, window, app);
        return std::pair(std::move(moved), std::move(kept));
    });
}

}  // namespace workspace::vael::presence
