// The cards' recorded paint, kept from frame to frame.

#include "workspace/canvas/kept_cards.h"

#include <cmath>

#include <fmt/format.h>

#include "document/card_body.h"
#include "util/utf8.h"
#include "vorn/window/window.h"
#include "workspace/canvas/card.h"

namespace workspace::canvas::painted {

using vorn::px;

namespace {

// The room around a card on its recording's plane, for its ring and the shadow under its panel.
constexpr double margin = 64;
// A wheel step is a tenth; a card scaled from its recording by more than this is painted afresh.
constexpr double largest_scaling = 1.25;

bool same_look(Look const& a, Look const& b)
{
    return a.title_font == b.title_font && a.body_font == b.body_font && a.act_font == b.act_font && a.card_text == b.card_text &&
           a.muted_text == b.muted_text && a.act_strip == b.act_strip && a.selection_ring == b.selection_ring &&
           a.writing_ring == b.writing_ring && a.shadows == b.shadows && a.rem == b.rem;
}

// The texts a frame takes from `KeptCards::texts` are the very strings kept: equal by address.
bool same_text(util::SharedString const& a, util::SharedString const& b)
{
    return (a.data() == b.data() && a.size() == b.size()) || a == b;
}

// Whether two cards show the same, wherever they lie.
bool same_face(CardPaint const& a, CardPaint const& b)
{
    return a.card == b.card && a.panel == b.panel && same_text(a.title, b.title) && same_text(a.body, b.body) &&
           a.body_colour == b.body_colour && a.act_label == b.act_label && a.ring == b.ring && a.writing == b.writing;
}

// Whether `b`'s parts are `a`'s scaled by `k` about the card's corner, to within a thousandth of
// a pixel. Scaled, the act badge may differ in width: its label is shaped at each size, whose
// width is not quite in proportion.
bool same_shape(Parts const& a, Parts const& b, double k)
{
    auto near = [&](double x, double y) { return std::abs(x * k - y) <= 1e-3; };
    auto same = [&](camera::Area const& p, camera::Area const& q, bool any_width = false) {
        return near(p.x - a.card.x, q.x - b.card.x) && near(p.y - a.card.y, q.y - b.card.y) && (any_width || near(p.width, q.width)) &&
               near(p.height, q.height);
    };
    bool const badges = a.badge.has_value() == b.badge.has_value() && (!a.badge || same(*a.badge, *b.badge, k != 1.0));
    bool const strips = a.strip.has_value() == b.strip.has_value() && (!a.strip || same(*a.strip, *b.strip));
    return same(a.card, b.card) && same(a.title, b.title) && same(a.panel, b.panel) && same(a.body, b.body) && strips && badges;
}

bool whole(double v) { return std::abs(v - std::round(v)) < 1e-3; }

}  // namespace

void KeptCards::begin_frame(Look const& look, vorn::Window& window)
{
    ++frame_;
    counts_ = {};
    parts_.clear();
    placed_.clear();
    float const scale = window.scale_factor();
    if (!look_ || !same_look(*look_, look) || scale_factor_ != scale) {
        cards_.clear();
        held_ = 0;
    }
    zooming_ = last_zoom_ && *last_zoom_ != look.zoom;
    look_ = look;
    scale_factor_ = scale;
}

void KeptCards::paint(CardPaint const& each, vorn::Point<vorn::Pixels> origin, Paint const& fresh, vorn::Window& window)
{
    double const s = scale_factor_;
    double const zoom = look_->zoom;
    // The card's corner on the window, in logical pixels.
    double const at_x = origin.x.value + each.parts.card.x;
    double const at_y = origin.y.value + each.parts.card.y;
    if (cards_.size() <= each.slot) {
        cards_.resize(each.slot + 1);
    }
    std::optional<Card>& kept = cards_[each.slot];
    if (kept && kept->shown.id == each.id && same_face(kept->shown, each)) {
        Card& card = *kept;
        double const k = zoom / card.zoom;
        bool const same_zoom = k == 1.0;
        if (same_shape(card.shown.parts, each.parts, k)) {
            double const offset_x = s * at_x - s * card.corner.x.value * k;
            double const offset_y = s * at_y - s * card.corner.y.value * k;
            // Moved by whole device pixels the recording is what a fresh paint would push; moved
            // by part of one, its text would fall between pixels, so the card is painted afresh.
            if (same_zoom && whole(offset_x) && whole(offset_y)) {
                place(each.slot, {{vorn::ScaledPixels(static_cast<float>(std::round(offset_x))),
                                   vorn::ScaledPixels(static_cast<float>(std::round(offset_y)))},
                                  1.0f});
                card.frame = frame_;
                ++counts_.replayed;
                ++painted_;
                return;
            }
            if (!same_zoom && zooming_ && k <= largest_scaling && k >= 1 / largest_scaling) {
                place(each.slot, {{vorn::ScaledPixels(static_cast<float>(offset_x)), vorn::ScaledPixels(static_cast<float>(offset_y))},
                                  static_cast<float>(k)});
                card.frame = frame_;
                ++counts_.scaled;
                ++painted_;
                return;
            }
        }
    }
    Card const& card = record(each, {px(static_cast<float>(at_x)), px(static_cast<float>(at_y))}, fresh, window);
    place(each.slot, {{vorn::ScaledPixels(static_cast<float>(std::round(s * at_x - s * card.corner.x.value))),
                       vorn::ScaledPixels(static_cast<float>(std::round(s * at_y - s * card.corner.y.value)))},
                      1.0f});
    ++counts_.recorded;
    ++painted_;
}

KeptCards::Card& KeptCards::record(CardPaint const& each, vorn::Point<vorn::Pixels> at, Paint const& fresh, vorn::Window& window)
{
    double const s = scale_factor_;
    // The corner lies a margin in on the plane, at the same fraction of a device pixel as on the
    // window: moved there by whole device pixels, every edge and glyph snaps as it would have.
    double const inset = std::ceil(margin * s);
    auto place = [&](double window_at) {
        double const device = s * window_at;
        return px(static_cast<float>((inset + (device - std::floor(device))) / s));
    };
    vorn::Point<vorn::Pixels> const corner{place(at.x.value), place(at.y.value)};
    vorn::Point<vorn::Pixels> const origin{corner.x - px(static_cast<float>(each.parts.card.x)),
                                           corner.y - px(static_cast<float>(each.parts.card.y))};
    vorn::Size<vorn::Pixels> const extent{px(static_cast<float>(each.parts.card.width + 2 * margin + 1)),
                                          px(static_cast<float>(each.parts.card.height + 2 * margin + 1))};
    Card card;
    card.shown = each;
    card.zoom = look_->zoom;
    card.corner = corner;
    card.recording = recorder_.record(window, extent, [&](vorn::PaintPrimitives& target) { fresh(each, origin, target); });
    card.made = ++made_;
    card.frame = frame_;
    std::optional<Card>& kept = cards_[each.slot];
    held_ += kept ? 0 : 1;
    return kept.emplace(std::move(card));
}

KeptCards::Texts const& KeptCards::texts(std::size_t slot, api::canvas::Card const& card, std::uint64_t revision)
{
    if (texts_.size() <= slot) {
        texts_.resize(slot + 1);
    }
    std::optional<Stored>& kept = texts_[slot];
    if (kept && (kept->revision == revision || (kept->title == card.title && kept->body == card.body &&
                                                kept->kind == card.card_type && kept->act == card.act_number))) {
        kept->revision = revision;
        return kept->texts;
    }
    Texts made;
    made.title = util::SharedString(card.title);
    made.label = card.title.empty() ? util::SharedString("Untitled canvas card") : made.title;
    made.placeholder = util::utf8::trim_white_space(card.body).empty();
    made.body = made.placeholder ? util::SharedString::from_static(card::placeholder(card.card_type))
                                 : util::SharedString(document::card_body::read(card.body));
    if (card.card_type == api::canvas::CardKind::Plot) {
        made.act_label = card.act_number ? util::SharedString(fmt::format("Act {}", *card.act_number)) : util::SharedString("Act");
    }
    kept = Stored{card.title, card.body, card.card_type, card.act_number, std::move(made), std::nullopt, revision};
    return kept->texts;
}

double KeptCards::act_label_width(std::size_t slot, Look const& look, vorn::Window& window)
{
    Stored& kept = *texts_[slot];
    if (!kept.texts.act_label) {
        return 0;
    }
    if (!kept.act_label || kept.act_label->zoom != look.zoom || kept.act_label->rem != look.rem || !(kept.act_label->font == look.act_font)) {
        kept.act_label = Measured{look.zoom, look.rem, look.act_font, label_width(*kept.texts.act_label, look, window)};
    }
    return kept.act_label->width;
}

void KeptCards::place(std::size_t slot, vorn::SceneScale const& move)
{
    Card const& card = *cards_[slot];
    parts_.push_back({card.recording.operations, move});
    placed_.push_back({card.made, move, slot});
}

void KeptCards::push_alone(std::size_t at, vorn::Window& window)
{
    Card& card = *cards_[placed_[at].slot];
    std::span<vorn::BlockPart const> const part(&parts_[at], 1);
    if (!card.alone && card.alone_frame + 1 == frame_) {
        card.alone = vorn::BlockOrders::of(part);
    }
    card.alone_frame = frame_;
    if (card.alone) {
        vorn::replay(part, *card.alone, window);
    } else {
        vorn::replay(part, window);
    }
}

void KeptCards::find_runs()
{
    runs_.clear();
    // How the card at `i` moved since the frame before, if it is the same recording at the same
    // place in order: the scale that takes where it lay to where it lies.
    auto moved = [&](std::size_t i) -> std::optional<vorn::SceneScale> {
        if (i >= last_placed_.size() || last_placed_[i].made != placed_[i].made) {
            return std::nullopt;
        }
        return vorn::SceneScale::between(last_placed_[i].move, placed_[i].move);
    };
    // Moved alike: scaled by the very same factor, and moved within what the scene's orders of a
    // block take in.
    auto alike = [](std::optional<vorn::SceneScale> const& a, vorn::SceneScale const& b) {
        return a && a->factor == b.factor && std::abs(a->offset.x.value - b.offset.x.value) <= vorn::block_tolerance &&
               std::abs(a->offset.y.value - b.offset.y.value) <= vorn::block_tolerance;
    };
    for (std::size_t i = 0; i < placed_.size();) {
        std::size_t end = i + 1;
        if (auto const by = moved(i)) {
            while (end < placed_.size() && alike(moved(end), *by)) {
                ++end;
            }
        }
        runs_.push_back({i, end - i, std::nullopt});
        i = end;
    }
}

void KeptCards::end_frame(vorn::Window& window)
{
    find_runs();
    std::span<vorn::BlockPart const> const parts(parts_);
    auto last = last_runs_.begin();
    for (Run& run : runs_) {
        auto const these = parts.subspan(run.start, run.length);
        while (last != last_runs_.end() && last->start < run.start) {
            ++last;
        }
        // A run of one card is no block; a run new this frame may last no longer (a card
        // dragged over others), so it waits a frame before its orders are made.
        if (run.length > 1 && last != last_runs_.end() && last->start == run.start && last->length == run.length) {
            run.orders = last->orders && last->orders->onto(these) ? std::move(last->orders) : vorn::BlockOrders::of(these);
        }
        if (run.orders) {
            vorn::replay(these, *run.orders, window);
        } else if (run.length == 1) {
            push_alone(run.start, window);
        } else {
            vorn::replay(these, window);
        }
    }
    last_runs_.swap(runs_);
    last_placed_.swap(placed_);
    parts_.clear();
    placed_.clear();
    if (counts_.scaled > 0) {
        window.request_animation_frame();
    }
    last_zoom_ = look_ ? std::optional(look_->zoom) : std::nullopt;
    // Cards out of view keep their recordings for when they come back, as long as the kept ones
    // stay within a few times what a frame paints.
    if (held_ > 4 * painted_ + 256) {
        for (auto& card : cards_) {
            if (card && card->frame != frame_) {
                card.reset();
                --held_;
            }
        }
    }
    painted_ = 0;
}

}  // namespace workspace::canvas::painted
