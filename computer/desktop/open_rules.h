#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "computer/desktop/open_app.h"
#include "computer/desktop/snapshot.h"

// Which of the display's windows make the open applications the companion is told of, in which
// order, and how much of them: pure rules over one reading of the server.
namespace computer::open {

inline constexpr std::size_t most_apps = 40;
inline constexpr std::size_t most_windows_per_app = 6;
inline constexpr std::size_t most_windows = 80;
inline constexpr std::size_t most_title_characters = 300;

// One running application with windows and the clients that make them, in the client list's
// order.
struct Candidate {
    std::int32_t pid = 0;
    std::string instance;
    std::string app_class;
    std::vector<Client> windows;
};

// The processes whose normal, listed windows another program shows, never this one: one candidate
// a pid, in the order their first window comes, then sorted by where their topmost shown window
// stands (top first; those with none follow in their own order).
std::vector<Candidate> candidates(Snapshot const& snapshot);

// The pids of the windows shown on this desktop, each once, top first: by the window manager's
// stacking list; else its client list led by the active window; else the active window first and
// the rest as the server lists them.
std::vector<std::int32_t> window_order(Snapshot const& snapshot);

// What names an application: its desktop id and the name in the writer's language.
struct Identity {
    std::string bundle_id;
    std::string name;
};
using Identify = std::function<Identity(Candidate const&)>;
// The documents the candidates' windows show: for each candidate, one a window, in order
// (monostate where none is known). Asked of all at once, so that they may be asked side by side.
using Documents = std::function<std::vector<std::vector<WindowDocument>>(std::vector<Candidate> const&)>;

// The open applications, with their names and documents, bounded for a request.
std::vector<OpenApp> open_apps_of(Snapshot const& snapshot, Identify const& identify, Documents const& documents);

// At most 40 applications and 80 windows in all, 6 of each application, windows without a title
// or a document dropped, titles cut to 300 characters.
void bound(std::vector<OpenApp>& apps);

// The document a window's address names: an http or https address up to 2,048 bytes as it
// stands; a file address decoded to an absolute path of valid UTF-8 up to 1,024 bytes
// ("file://localhost/" as "file:///"); else none.
WindowDocument document_of(std::string_view address);

}  // namespace computer::open
