// The writing texture's share of a sign-in frame at 1280×800: the painter's pass over every cell
// while the pointer pushes the text and two rings spread, with the card's mask, and the frame step
// that runs before it. The glyph set is indexed as the shaped one is.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <set>
#include <thread>

#include "api/bridge/on_main.h"
#include "auth/signed_in.h"
#include "bench/kit_screen.h"
#include "onboarding/flow/sign_in.h"
#include "onboarding/setup/view.h"
#include "onboarding/texture/motion.h"
#include "onboarding/texture/painter.h"

namespace {

using namespace onboarding::texture;

scene::Scene moving_scene()
{
    auto const stream = passages::Stream::of(passages::pick(0));
    scene::GlyphIndex index;
    for (char32_t const c : std::set<char32_t>(stream.chars.begin(), stream.chars.end())) {
        if (c != U' ') {
            index.emplace(c, static_cast<std::uint16_t>(index.size()));
        }
    }
    auto s = scene::Scene::create(stream, index, 8.8f, 1280, 800);
    s.time = 12.0f;
    for (int i = 0; i < 8; ++i) {
        float const x = 200.0f + 60.0f * static_cast<float>(i);
        s.pointer_moved({x - 60, 300}, {x, 320}, motion::velocity({x - 60, 300}, {x, 320}, 0.016));
    }
    motion::add_ripple(s, {300, 200});
    s.time += 0.4f;
    motion::add_ripple(s, {900, 600});
    return s;
}

void TextureFrame(benchmark::State& state)
{
    auto s = moving_scene();
    painter::Frame const frame{{0, 0}, 4096, 4.0f, painter::Bounds{448, 180, 384, 440}, {1280, 800}};
    std::size_t drawn = 0;
    for (auto _ : state) {
        motion::frame_step(s, 0.0333f);
        // Keep it moving: the benchmark measures a frame of a texture in motion, not a settled one.
        s.peak_push = std::max(s.peak_push, 1.0f);
        s.activity = 0.8f;
        if (s.ripples.size() < 2) {
            motion::add_ripple(s, {640, 400});
        }
        auto const glyphs = painter::plan(s, frame);
        drawn = glyphs.size();
        benchmark::DoNotOptimize(glyphs.data());
    }
    state.counters["glyphs"] = static_cast<double>(drawn);
}
BENCHMARK(TextureFrame)->Unit(benchmark::kMillisecond);

void TextureSceneBuild(benchmark::State& state)
{
    auto const stream = passages::Stream::of(passages::pick(0));
    scene::GlyphIndex index;
    for (char32_t const c : std::set<char32_t>(stream.chars.begin(), stream.chars.end())) {
        index.emplace(c, static_cast<std::uint16_t>(index.size()));
    }
    for (auto _ : state) {
        auto s = scene::Scene::create(stream, index, 8.8f, 1280, 800);
        benchmark::DoNotOptimize(s.cells.data());
    }
}
BENCHMARK(TextureSceneBuild)->Unit(benchmark::kMillisecond);

}  // namespace

// Whole frames at 1280×800 on the CPU, laid out, prepainted and painted into the scene: the sign-in
// entry screen while the pointer moves over the texture and a press spreads a ring, and the set-up's
// writing question. The clients point at a closed loopback port; nothing here waits on them.
namespace {

struct Clients {
    Clients()
        : runtime(api::IoRuntime::start(1)), http(api::http_client_builder().value().build(runtime).value()),
          client(api::Client::create(http, *api::Url::parse("https://127.0.0.1:9/api/v1/")).value()),
          firebase(auth::Firebase::with_endpoints(http, "bench-key", *api::Url::parse("https://127.0.0.1:9/identity/v1"),
                                                  *api::Url::parse("https://127.0.0.1:9/securetoken/v1/token"))
                       .value())
    {
    }
    api::IoRuntime runtime;
    api::HttpClient http;
    api::Client client;
    auth::Firebase firebase;
};

template <typename V>
struct Hosted {
    template <typename Make>
    Hosted(Clients& clients, Make make)
        : screen(
              [this](vorn::Window&, vorn::App&) {
                  return view ? vorn::into_any_element(vorn::div().size_full().child(vorn::AnyView(*view)))
                              : vorn::into_any_element(vorn::div());
              },
              {vorn::px(1280), vorn::px(800)})
    {
        screen.cx.update([&](vorn::App& app) { app.set_global(api::GlobalRuntime{clients.runtime}); });
        screen.with_window([&](vorn::Window& window, vorn::App& app) {
            view = app.new_entity<V>([&](vorn::Context<V>& cx) { return make(window, cx); });
        });
        screen.draw();
    }
    // Before the screen, whose first frame already asks for it.
    std::optional<vorn::Entity<V>> view;
    bench::Screen screen;
};

void SignInFrameWithTheTextureMoving(benchmark::State& state)
{
    Clients clients;
    Hosted<onboarding::SignIn> hosted(clients, [&](vorn::Window& window, vorn::Context<onboarding::SignIn>& cx) {
        return onboarding::SignIn(clients.firebase, clients.client, *util::url::Url::parse("https://127.0.0.1:9/auth/desktop"), window,
                                  cx, 0);
    });
    auto texture = hosted.screen.cx.read_entity(*hosted.view, [](onboarding::SignIn const& s, vorn::App&) { return s.texture(); });
    float x = 200.0f;
    int frame = 0;
    for (auto _ : state) {
        x = x > 1100.0f ? 200.0f : x + 12.0f;
        hosted.screen.cx.update_entity(texture, [&](onboarding::texture::WritingTexture& t, vorn::Context<onboarding::texture::WritingTexture>& cx) {
            t.pointer_moved({x, 300.0f + 40.0f * std::sin(x / 90.0f)}, cx);
            if (++frame % 30 == 0) {
                t.pressed({x, 320.0f}, cx);
            }
        });
        hosted.screen.with_window([](vorn::Window& window, vorn::App& app) { window.draw_and_present(app); });
    }
}
BENCHMARK(SignInFrameWithTheTextureMoving)->Unit(benchmark::kMillisecond);

void SetupFrame(benchmark::State& state)
{
    Clients clients;
    auto const session = auth::Session{"user_1", "token", "refresh", "ada@example.com",
                                       std::chrono::system_clock::now() + std::chrono::hours(1)};
    Hosted<onboarding::setup::SetupOnboarding> hosted(
        clients, [&](vorn::Window& window, vorn::Context<onboarding::setup::SetupOnboarding>& cx) {
            return onboarding::setup::SetupOnboarding(clients.client, auth::SignedIn::create(clients.firebase, session), window, cx);
        });
    // The read against the closed port fails at once; then the writing question is shown.
    auto busy = [&] {
        return hosted.screen.cx.read_entity(*hosted.view, [](onboarding::setup::SetupOnboarding const& v, vorn::App&) { return v.busy(); });
    };
    for (int turn = 0; turn < 5000 && busy(); ++turn) {
        hosted.screen.cx.run_until_parked();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    hosted.screen.with_window([&](vorn::Window& window, vorn::App& app) {
        app.update_entity(*hosted.view, [&](onboarding::setup::SetupOnboarding& v, vorn::Context<onboarding::setup::SetupOnboarding>& cx) {
            v.go_to(onboarding::setup::SetupStep::WritingType, window, cx);
            v.choose("Creative writing", cx);
        });
    });
    for (auto _ : state) {
        hosted.screen.cx.update_entity(*hosted.view,
                                       [](onboarding::setup::SetupOnboarding&, vorn::Context<onboarding::setup::SetupOnboarding>& cx) { cx.notify(); });
        hosted.screen.with_window([](vorn::Window& window, vorn::App& app) { window.draw_and_present(app); });
    }
}
BENCHMARK(SetupFrame)->Unit(benchmark::kMillisecond);

}  // namespace
