/*
 * Keeps the custom-instruction fields in step with the loaded settings and with a local recovery
 * store. A field starts disabled; fill_fields gives it its first text and enables it once the
 * settings are loaded and the recovery read is over. Each edit goes to the recovery store in the
 * background and starts a timer, at whose end save_instructions passes the text to change.
 */
#include "util/log.h"
#include "workspace/local/background.h"
#include "workspace/settings/voice/actions.h"
#include "workspace/settings/voice/voice.h"

// The custom-instruction fields: their first text, the debounced save and the recovery copies.
namespace workspace::settings::voice {

namespace {

using ai_settings::Feature;
using ui::text_area::TextArea;

std::string text_of(vorn::Entity<TextArea> const& area, vorn::App& app)
{
    return std::string(app.read_entity(area).content.text.view());
}

}  // namespace

Instructions instructions_field(Feature feature, vorn::Context<Voice>& cx)
{
    bool const caret = feature == Feature::VevuzUvorad;
    auto area = cx.new_entity<TextArea>([caret](vorn::Context<TextArea>& c) {
        TextArea made(util::SharedString::from_static(caret ? "Vevuz Uvorad custom instructions" : "Dari Vuzar custom instructions"), c);
        made.placeholder = util::SharedString::from_static(
            caret ? "e.g. Keep sentences short. Prefer active voice. Never use semicolons. Match the tone of whatever I'm already writing."
                  : "e.g. Write in close third-person, past tense. The narrator is unreliable and darkly funny. Avoid adverbs. Pages "
                    "should end on tension.");
        made.fill = ui::text_area::TextAreaFill::Clear;
        // Nothing may be typed before the field holds its first text.
        made.set_disabled(true, c);
        return made;
    });
    // The closing false means not filled yet, which lets fill_fields put in the first text.
    return Instructions{std::nullopt, std::nullopt, std::move(area), false};
}

void Voice::instructions_edited(Feature feature, vorn::Context<Voice>& cx)
{
    Instructions& field = instructions_of(feature);
    std::string text = text_of(field.text_area, cx);
    // The generation is taken here, in the order of the edits, since the background tasks may
    // finish in another order.
    auto const generation = recovery.edited(feature);
    local::in_background(cx.background_executor(), [recovery = recovery, feature, text, generation] {
        recovery.keep(feature, text, generation);
    }).detach();
    // Kept in the field, not detached: a new edit replaces the waiting task, so two quick edits
    // lead to one save, a full delay after the second.
    field.pending_save = cx.spawn([feature](vorn::WeakEntity<Voice> self, vorn::AsyncApp cx) -> vorn::Task<void> {
        co_await cx.background_executor().timer(instructions_debounce);
        auto alive = self.update(cx, [&](Voice& voice, vorn::Context<Voice>& cx) { voice.save_instructions(feature, cx); });
        if (!alive) {
            util::log::debug(target, "the settings closed before the instructions were saved");
        }
    });
}

void Voice::save_instructions(Feature feature, vorn::Context<Voice>& cx)
{
    Instructions& field = instructions_of(feature);
    field.pending_save.reset();
    // The text is read now, not when the timer began, so the save carries the latest typing.
    change(ai_settings::changes::Instructions{feature, text_of(field.text_area, cx)}, cx);
}

void Voice::read_recovery_copies(vorn::Context<Voice>& cx)
{
    // The store is captured by copy, so the background work does not touch a Voice that may be
    // gone.
    auto read = local::in_background(cx.background_executor(), [recovery = recovery] { return recovery.read(); });
    recovery_read = cx.spawn([read = std::move(read)](vorn::WeakEntity<Voice> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto copies = co_await std::move(read);
        auto alive = self.update(cx, [&](Voice& voice, vorn::Context<Voice>& cx) {
            // Cleared before recovered runs, because fill_fields takes a set recovery_read for a
            // read still under way.
            voice.recovery_read.reset();
            voice.recovered(std::move(copies), cx);
        });
        if (!alive) {
            util::log::debug(target, "the settings closed while the instructions' copies were read");
        }
    });
}

void Voice::recovered(recovery::Recovered copies, vorn::Context<Voice>& cx)
{
    for (auto const feature : ai_settings::features) {
        // The copies are only stored here; fill_fields turns them into text.
        instructions_of(feature).recovery_copy = std::move(copies.of(feature));
    }
    sync(cx);
}

void Voice::fill_fields(vorn::Context<Voice>& cx)
{
    // Both conditions matter: filling before the read is over would set filled, and a copy
    // arriving later would not be used.
    bool const present = !recovery_read && std::holds_alternative<shown::Loaded>(shown(cx));
    std::optional<ai_settings::AiSettings> settings;
    if (present) {
        settings = std::get<shown::Loaded>(shown(cx)).settings;
    }
    for (auto const feature : ai_settings::features) {
        Instructions& field = instructions_of(feature);
        bool recovered_copy = false;
        if (present && !field.filled) {
            // Set once, so later calls leave what the user has typed alone.
            field.filled = true;
            std::string first = settings->custom_instructions(feature);
            // A recovery copy wins over the loaded text, and the exchange empties it so that it is
            // used once.
            if (auto copy = std::exchange(field.recovery_copy, std::nullopt)) {
                first = std::move(*copy);
                recovered_copy = true;
            }
            field.text_area.update(cx, [&](TextArea& area, vorn::Context<TextArea>& c) {
                area.content.replace(0, area.content.text.size(), first);
                area.content.select(0, 0);
                c.notify();
            });
        }
        field.text_area.update(cx, [&](TextArea& area, vorn::Context<TextArea>& c) {
            // Equality means the state is wrong either way: disabled with settings present, or
            // enabled without them.
            if (area.disabled() == present) {
                area.set_disabled(!present, c);
            }
        });
        if (recovered_copy) {
            // What was typed and never confirmed goes to the service again, and its copy stays
            // until it is.
            instructions_edited(feature, cx);
        }
    }
}

void Voice::forget_recovery_copy(ai_settings::changes::Instructions const& saved, vorn::Context<Voice>& cx) const
{
    local::in_background(cx.background_executor(), [recovery = recovery, saved] { recovery.saved(saved.feature, saved.text); }).detach();
}

void Voice::choose_length(ChooseLength const& action, vorn::Context<Voice>& cx)
{
    change(ai_settings::changes::Length{action.preset}, cx);
}

void Voice::choose_base_style(ChooseBaseStyle const& action, vorn::Context<Voice>& cx)
{
    change(ai_settings::changes::BaseStyle{action.style, action.feature}, cx);
}

}  // namespace workspace::settings::voice
