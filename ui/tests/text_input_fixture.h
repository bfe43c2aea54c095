/*
 * Builds the input inside the window's root view, keeps it in a holder shared with that view, then
 * subscribes to its events and draws once. Tests read and change the input through update, and act
 * on it as a user would through the focus, typing and clipboard helpers. Focus has to come before
 * typing or any use of the input method, since the handler belongs to the focused input. Most
 * helpers that change something visible draw afterwards; after a bare update or a direct input
 * method call the test draws for itself.
 */
#pragma once

// A window showing one text input (a field or an area) inside a box the test sizes, with the
// kit's bindings in place, the input's events recorded, and the platform's input method and
// clipboard at hand. Every character of the test face is one em (14 px at the body size) wide.

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/init.h"
#include "ui/tests/kit_fixture.h"
#include "vorn/platform/platform.h"

namespace ui::testing {

// Shared between the fixture and the view builder. The base class takes the builder before the
// fixture's own members exist, so the builder cannot reach the input through them.
template <typename T>
struct InputHolder {
    // Empty until the root view is first built.
    std::optional<vorn::Entity<T>> input;
    std::function<void(T&)> configure;
    // Leaves the element unchanged unless the test supplies a box.
    std::function<vorn::Div(vorn::Div)> box = [](vorn::Div d) { return d; };
};

template <typename T, typename Event>
struct InputFixture : KitFixture {
    std::shared_ptr<InputHolder<T>> holder;
    std::vector<Event> events;
    vorn::Subscription subscription;

    explicit InputFixture(std::function<void(T&)> configure = {}, std::function<vorn::Div(vorn::Div)> box = {})
        : InputFixture(make_holder(std::move(configure), std::move(box)))
    {
    }
    // The builder captures its own copy of h, and only after the base is constructed is h moved
    // into the member, so both point to the same holder.
    explicit InputFixture(std::shared_ptr<InputHolder<T>> h)
        : KitFixture([h](vorn::Window&, vorn::App& app) {
              // Creates the input only once: a new one on a later build would lose the text, the
              // focus and the subscription.
              if (!h->input) {
                  h->input = app.new_entity<T>([&](vorn::Context<T>& cx) {
                      T input(util::SharedString("Name"), cx);
                      // Runs on the plain value, before the entity and the subscription exist, so
                      // nothing done here appears among the recorded events.
                      if (h->configure) {
                          h->configure(input);
                      }
                      return input;
                  });
              }
              return vorn::into_any_element(page().flex().flex_col().child(h->box(vorn::div().flex().flex_col().child(vorn::AnyView(*h->input)))));
          }),
          holder(std::move(h))
    {
        cx.update([&](vorn::App& app) {
            init(app);
            // The handler writes through this, so the fixture has to stay at its address while the
            // subscription lives.
            subscription = app.subscribe<Event>(*holder->input, [this](vorn::Entity<T> const&, Event const& e, vorn::App&) {
                events.push_back(e);
            });
        });
        draw();
    }
    static std::shared_ptr<InputHolder<T>> make_holder(std::function<void(T&)> configure, std::function<vorn::Div(vorn::Div)> box)
    {
        auto h = std::make_shared<InputHolder<T>>();
        h->configure = std::move(configure);
        if (box) {
            h->box = std::move(box);
        }
        return h;
    }

    vorn::Entity<T> const& input() const { return *holder->input; }
    template <typename F>
    decltype(auto) update(F&& f)
    {
        // The inner lambda returns by value, so what f hands out is a copy that outlasts the
        // update.
        return cx.update_entity(input(), [&](T& t, vorn::Context<T>& c) { return f(t, c); });
    }
    std::string text() { return update([](T& t, auto&) { return std::string(t.content.text.view()); }); }
    std::pair<std::size_t, std::size_t> selection()
    {
        return update([](T& t, auto&) { return std::pair{t.content.anchor, t.content.head}; });
    }
    void set_caret(std::size_t at)
    {
        update([&](T& t, vorn::Context<T>& c) {
            t.content.select(at, at);
            // select changes the content alone; this tells the input that its caret has moved.
            t.after_move(c);
        });
        draw();
    }
    void focus()
    {
        vorn::FocusHandle const handle = update([](T& t, auto&) { return t.focus_handle; });
        with_window([&](vorn::Window& window, vorn::App& app) { window.input()->focus(handle, app); });
        draw();
    }
    // What the platform's input method does, through the handler the focused input registered.
    vorn::PlatformInputHandler& ime()
    {
        EXPECT_TRUE(platform->input_handler) << "the focused input registered no input handler";
        return *platform->input_handler;
    }
    void type(std::string_view text)
    {
        // No range means the marked text if there is any, otherwise the selection. The whole
        // string goes in as one edit.
        ime().replace_text_in_range(std::nullopt, text);
        draw();
    }
    void set_clipboard(std::string text)
    {
        cx.update([&](vorn::App& app) {
            app.platform().write_to_clipboard(vorn::ClipboardItem{{vorn::ClipboardString{std::move(text), std::nullopt}}});
        });
    }
    std::optional<std::string> clipboard()
    {
        return cx.update([](vorn::App& app) {
            auto item = app.platform().read_from_clipboard();
            // Gives nothing both for an empty clipboard and for an item without text.
            return item ? item->text() : std::nullopt;
        });
    }
    std::size_t changes() const
    {
        return static_cast<std::size_t>(std::count(events.begin(), events.end(), Event::Changed));
    }
};

}  // namespace ui::testing
