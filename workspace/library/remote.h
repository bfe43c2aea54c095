#pragma once

#include <string>
#include <variant>
#include <vector>

#include "vorn/app/app.h"

// What the library knows of a list the service holds (the writer's projects, or one project's
// pages), and the state of the latest request for it.
namespace workspace::library::remote {

// The latest request for a value. A running request's task is owned here: replacing or dropping
// this value cancels the task and aborts the service call it waits for.
class Asking {
public:
    struct Idle {};
    struct Running {
        vorn::Task<void> task;
    };
    struct Failed {
        std::string text;  // the writer's sentence for the failure
    };

    Asking() = default;
    static Asking running(vorn::Task<void> task) { return Asking(Running{std::move(task)}); }
    static Asking failed(std::string text) { return Asking(Failed{std::move(text)}); }

    bool idle() const { return std::holds_alternative<Idle>(value_); }
    bool is_running() const { return std::holds_alternative<Running>(value_); }
    // The failure's sentence, or null when the latest request did not fail.
    std::string const* failure() const
    {
        auto const* failed = std::get_if<Failed>(&value_);
        return failed ? &failed->text : nullptr;
    }

private:
    explicit Asking(std::variant<Idle, Running, Failed> value) : value_(std::move(value)) {}
    std::variant<Idle, Running, Failed> value_;
};

// `Unknown`: nothing known yet. `Cached`: a list kept on this computer (or noted from an earlier
// listing), shown until the service answers. `Fresh`: the service's answer since the workspace
// opened, or a list the library built itself. Never goes back to `Unknown`.
enum class State { Unknown, Cached, Fresh };

template <typename T>
struct Remote {
    State state = State::Unknown;
    std::vector<T> list;  // empty while `Unknown`
    Asking asking;

    // The known list, or null while nothing is known.
    std::vector<T> const* known() const { return state == State::Unknown ? nullptr : &list; }
    std::vector<T>* known() { return state == State::Unknown ? nullptr : &list; }

    void set(State kind, std::vector<T> value)
    {
        state = kind;
        list = std::move(value);
    }
};

}  // namespace workspace::library::remote
