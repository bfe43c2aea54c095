// The event listeners the registry lists, and whether an event is heard.

#include "vorn_linux/a11y/atspi_listeners.h"

#include <algorithm>

#include <systemd/sd-bus.h>

namespace vorn_linux::atspi {

namespace {

// Text-Changed and text_changed both give textchanged. A lone * gives the empty part, which
// part_matches takes as any.
std::string fold(std::string_view part)
{
    std::string folded;
    for (char c : part) {
        if (c == '-' || c == '_') {
            continue;
        }
        folded += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return folded == "*" ? std::string() : folded;
}

bool part_matches(std::string const& listened, std::string const& sent) { return listened.empty() || listened == sent; }

bool matches(EventType const& listened, EventType const& sent)
{
    // A listener without a class hears everything.
    return part_matches(listened.klass, sent.klass) && part_matches(listened.major, sent.major) &&
           part_matches(listened.minor, sent.minor);
}

// Compared in folded spelling, the form that type_of builds.
bool keeps_caches(EventType const& type)
{
    return type.klass == "object" &&
           (type.major == "childrenchanged" || type.major == "propertychange" || type.major == "statechanged");
}

}  // namespace

// object:state-changed:focused gives object, statechanged and focused; window alone gives window
// and two empty parts, which in a listener take anything. What follows a third colon is dropped.
EventType EventType::parse(std::string_view type)
{
    EventType parsed;
    std::string* parts[] = {&parsed.klass, &parsed.major, &parsed.minor};
    for (std::string* part : parts) {
        // With no colon left, substr takes the whole rest as the last part.
        std::size_t const colon = type.find(':');
        *part = fold(type.substr(0, colon));
        if (colon == std::string_view::npos) {
            break;
        }
        type.remove_prefix(colon + 1);
    }
    return parsed;
}

// Every part comes out folded, as EventType::parse folds a listener's, so want can compare the two
// directly.
EventType type_of(Event const& event)
{
    using Kind = Event::Kind;
    switch (event.kind) {
    case Kind::StateChanged: return {"object", "statechanged", fold(event.detail)};
    case Kind::Focus: return {"focus", "focus", ""};
    case Kind::ChildrenChanged: return {"object", "childrenchanged", fold(event.detail)};
    case Kind::PropertyChange: return {"object", "propertychange", fold(event.detail)};
    case Kind::TextChanged: return {"object", "textchanged", fold(event.detail)};
    case Kind::TextCaretMoved: return {"object", "textcaretmoved", ""};
    case Kind::TextSelectionChanged: return {"object", "textselectionchanged", ""};
    }
    // Reached just for a value outside the enumerators.
    return {"object", "", ""};
}

EventType window_type(bool activated) { return {"window", activated ? "activate" : "deactivate", ""}; }

bool EventListeners::read(sd_bus_message* reply)
{
    if (sd_bus_message_enter_container(reply, 'a', "(ss)") < 0) {
        return false;
    }
    // Gathered apart from the held list, so a read that fails midway leaves that list as it was.
    std::vector<std::pair<std::string, std::string>> listeners;
    for (;;) {
        char const *bus = nullptr, *type = nullptr;
        int const r = sd_bus_message_read(reply, "(ss)", &bus, &type);
        if (r < 0) {
            return false;
        }
        if (r == 0) {
            break;
        }
        listeners.emplace_back(bus, type);
    }
    replace(listeners);
    return true;
}

void EventListeners::replace(std::vector<std::pair<std::string, std::string>> const& listeners)
{
    // Makes the list known even when it holds nobody; from then on want stops sending everything
    // and lets through just the cache events and what a listener matches.
    listeners_.emplace();
    for (auto const& [bus, type] : listeners) {
        listeners_->push_back({bus, EventType::parse(type)});
    }
}

void EventListeners::add(std::string_view bus, std::string_view type)
{
    // A registration that arrives before the list is heard is in the list when it comes.
    if (listeners_) {
        listeners_->push_back({std::string(bus), EventType::parse(type)});
    }
}

void EventListeners::remove(std::string_view bus, std::string_view type)
{
    if (!listeners_) {
        return;
    }
    if (type.empty()) {
        std::erase_if(*listeners_, [&](Listener const& l) { return l.bus == bus; });
        return;
    }
    // Compared folded and part for part, with no wildcard meaning here. One entry goes for each
    // call, so a client that registered the same type twice stays listed once.
    EventType const parsed = EventType::parse(type);
    auto const found = std::ranges::find_if(*listeners_, [&](Listener const& l) { return l.bus == bus && l.type == parsed; });
    if (found != listeners_->end()) {
        listeners_->erase(found);
    }
}

bool EventListeners::want(EventType const& type) const
{
    if (!listeners_ || keeps_caches(type)) {
        return true;
    }
    // The bus name plays no part here: one matching listener of any client is enough.
    return std::ranges::any_of(*listeners_, [&](Listener const& l) { return matches(l.type, type); });
}

}  // namespace vorn_linux::atspi
