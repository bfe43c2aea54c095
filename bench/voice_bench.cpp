// The Voice & Style section's frame targets, in the signed-in workspace over the stand-in once its
// reads have ended: a frame of the page with both feature cards drawn afresh, a frame after the
// page scrolled, a keystroke in the Vevuz Uvorad instructions to the next frame, and a keystroke in
// the model picker's filter over 200 models to the next frame.

#include <optional>
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "bench/signed_workspace.h"
#include "testing/service/model_catalog_area.h"
#include "vorn/element/view.h"
#include "vorn/window/window.h"
#include "workspace/navigation/place.h"
#include "workspace/settings/section.h"
#include "workspace/settings/settings.h"
#include "workspace/settings/voice/model_picker.h"
#include "workspace/settings/voice/voice.h"

namespace {

using Json = nlohmann::ordered_json;
using workspace::settings::voice::Voice;

// Both features, the caret's with `models` models.
std::string catalog(int models)
{
    Json published = standin::model_catalog();
    Json caret = published["features"][0];
    Json const model = caret["models"][0];
    caret["models"] = Json::array();
    for (int i = 0; i < models; ++i) {
        Json one = model;
        one["key"] = fmt::format("model-{}", i);
        one["display_name"] = fmt::format("Model {}", i);
        caret["models"].push_back(std::move(one));
    }
    // Names the first key the loop makes, so `models` has to be at least 1 for the default to be
    // in the list.
    caret["default_model_key"] = "model-0";
    // Copied after the models and the default are filled in, so the second feature offers the same
    // list and differs only in its id and label.
    Json page = caret;
    page["id"] = "dari-vuzar";
    page["label"] = "Dari Vuzar";
    return Json{{"features", Json::array({caret, page})}}.dump();
}

// As open(s) initialises voice, s must stay declared before it: members are built in the order of
// declaration, whatever the initialiser list says.
struct Page {
    bench::SignedWorkspace s;
    vorn::Entity<Voice> voice;

    explicit Page(int models)
        : s([models](standin::Service& service) {
              service.script("GET", "/api/v1/settings/models/catalog", standin::Script::respond(standin::Reply::json(200, catalog(models))));
          },
            {vorn::px(1100), vorn::px(900)}),
          voice(open(s))
    {
    }

    static vorn::Entity<Voice> open(bench::SignedWorkspace& s)
    {
        s.with_window([&](vorn::Window& window, vorn::App&) { window.set_root(vorn::AnyView(*s.entity)); });
        s.update([](workspace::Workspace& w, vorn::Window& window, vorn::Context<workspace::Workspace>& c) {
            w.navigate(workspace::navigation::Place::Settings{workspace::settings::byte_of(workspace::settings::SettingsSection::VoiceAndStyle)},
                       window, c);
        });
        auto settings = s.cx.read_entity(*s.entity, [](workspace::Workspace const& w, vorn::App&) { return *w.kept_settings(); });
        auto voice = s.cx.read_entity(settings, [](workspace::settings::Settings const& v, vorn::App&) { return v.voice(); });
        (void)s.cx.run_until([&] {
            // Three things must hold together: the catalog has arrived, the read of the recovery
            // copy has ended, and the section shows its loaded state. Stopping at the first alone
            // could leave work running into the measured frames.
            return s.cx.read_entity(voice, [](Voice const& v, vorn::App& app) {
                return v.catalog_state().catalog && !v.recovery_read_running() &&
                       std::holds_alternative<workspace::settings::voice::shown::Loaded>(v.shown(app));
            });
        }, 2'000'000);
        // Takes the first frame before any timing begins, so the loops measure a page that has
        // already been drawn.
        s.with_window([](vorn::Window& window, vorn::App& app) { window.draw_and_present(app); });
        return voice;
    }
    void draw()
    {
        s.with_window([](vorn::Window& window, vorn::App& app) { window.draw_and_present(app); });
    }
};

void page_frame(benchmark::State& state)
{
    // Two models are enough here, as the picker stays closed; only the picker's benchmark asks for
    // a long list.
    Page page(2);
    for (auto _ : state) {
        page.s.cx.update_entity(page.voice, [](Voice&, vorn::Context<Voice>& c) { c.notify(); });
        page.draw();
    }
}
BENCHMARK(page_frame)->Unit(benchmark::kMicrosecond);

// Only the scroll offset changes: the panes are not asked to render again.
void scrolled_frame(benchmark::State& state)
{
    Page page(2);
    auto settings = page.s.cx.read_entity(*page.s.entity, [](workspace::Workspace const& w, vorn::App&) { return *w.kept_settings(); });
    float y = 0;
    for (auto _ : state) {
        // Alternates between -240 and 0 from a start of 0, so no iteration sets the offset it
        // already has.
        y = y == 0 ? -240.0f : 0.0f;
        // Reading the entity, not updating it, gives the callback no context to notify through.
        // The offset can still be set although v is const, because `auto` makes handle a non-const
        // local.
        page.s.cx.read_entity(settings, [&](workspace::settings::Settings const& v, vorn::App&) {
            auto handle = v.scroll();
            handle.set_offset({vorn::px(0), vorn::px(y)});
        });
        page.draw();
    }
}
BENCHMARK(scrolled_frame)->Unit(benchmark::kMicrosecond);

void instructions_keystroke_to_frame(benchmark::State& state)
{
    Page page(2);
    // The text area is looked up once, before the loop, so the lookup is not timed and every
    // keystroke goes to the same entity.
    auto area = page.s.cx.read_entity(page.voice, [](Voice const& v, vorn::App&) {
        return v.instructions_of(workspace::ai_settings::Feature::VevuzUvorad).text_area;
    });
    int typed = 0;
    for (auto _ : state) {
        page.s.cx.update_entity(area, [](ui::text_area::TextArea& a, vorn::Context<ui::text_area::TextArea>& c) {
            auto const end = a.content.text.size();
            // An empty range at the end makes the replacement an insertion. Nothing is taken back,
            // so the text is one character longer at each iteration.
            a.content.replace(end, end, "w");
            // The content was changed directly, so the text area has to be told of the edit here,
            // before the frame is drawn.
            a.after_edit(c);
        });
        page.draw();
        // The recovery copy is written on a background thread in the application; here it would
        // run on the benchmark's own, so it runs outside the measurement.
        if (++typed % 64 == 0) {
            // Pausing the timer has a cost of its own, so it is done once in 64 keystrokes: after
            // the 64th, the 128th and so on.
            state.PauseTiming();
            page.s.cx.run_until_parked();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(instructions_keystroke_to_frame)->Unit(benchmark::kMicrosecond);

void picker_filter_keystroke_to_frame(benchmark::State& state)
{
    Page page(200);
    // open_choices needs the window as well as the entity's context, hence the update nested
    // inside with_window.
    page.s.with_window([&](vorn::Window& window, vorn::App& app) {
        app.update_entity(page.voice, [&](Voice& v, vorn::Context<Voice>& c) {
            v.open_choices({workspace::settings::voice::RowKind::Model, workspace::ai_settings::Feature::VevuzUvorad}, window, c);
        });
    });
    // The frame that first shows the menu is drawn here, outside the measurement.
    page.draw();
    auto picker = page.s.cx.read_entity(page.voice, [](Voice const& v, vorn::App&) {
        // The open menu's view is held without its type. Converting it to ModelPicker fits only
        // because the Model row was opened above; another row kind would need another type here.
        return vorn::Entity<workspace::settings::voice::model_picker::ModelPicker>(v.menu_slot().open->view.entity());
    });
    auto filter = page.s.cx.read_entity(picker, [](auto const& p, vorn::App&) { return p.filter(); });
    bool longer = false;
    for (auto _ : state) {
        longer = !longer;
        page.s.cx.update_entity(filter, [&](ui::text_field::TextField& f, vorn::Context<ui::text_field::TextField>& c) {
            // The text is set whole, so it does not grow, and it differs from the last one each
            // time, so the filter has a change to handle. Of the names Model 0 to Model 199, 111
            // start with "Model 1": 1, 10 to 19 and 100 to 199.
            f.set_text(longer ? "model 1" : "model ", c);
        });
        page.draw();
    }
}
BENCHMARK(picker_filter_keystroke_to_frame)->Unit(benchmark::kMicrosecond);

}  // namespace
