#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "storage/sqlite.h"
#include "testing/service/collab_room.h"
#include "testing/service/identity_area.h"
#include "testing/service/library.h"
#include "testing/service/service.h"

// The demo account of the stand-in program: one writer who signs in with a password and has
// finished the set-up, holding the seeded library. Its projects and pages, and its password, live
// in one SQLite file, so that what the writer wrote is still there after the program restarts.
namespace standin::demo {

inline constexpr char const* email = "demo@example.com";

class DemoFile {
public:
    // Opens the file, creating it with a new random password on the first start. The error names
    // the file and the database's complaint.
    [[nodiscard]] static std::expected<DemoFile, std::string> open(std::filesystem::path const& path);

    std::string const& password() const { return password_; }

    // The library the last run kept, or none before the first keep.
    [[nodiscard]] std::expected<std::optional<Library>, std::string> kept_library();

    // Writes the library when it changed since the last keep (or the read); the caller holds the
    // service's lock. Long pages still to be made are made first, so the file holds every page.
    [[nodiscard]] std::expected<void, std::string> keep(Library& library);

    // Puts back the identity service's sessions the last run kept, so that a restart signs nobody
    // out; nothing changes before the first keep. The caller holds the service's lock, and seats
    // the demo afterwards.
    [[nodiscard]] std::expected<void, std::string> restore_sessions(IdentityArea& identity);
    // Writes the sessions when they changed since the last keep; the caller holds the lock.
    [[nodiscard]] std::expected<void, std::string> keep_sessions(IdentityArea& identity);

    // Puts back the collaboration rooms of live pages the last run kept, before any writer joins
    // one; nothing changes before the first keep.
    [[nodiscard]] std::expected<void, std::string> restore_rooms(CollabRoomArea& rooms);
    // Writes the rooms when one changed since the last keep.
    [[nodiscard]] std::expected<void, std::string> keep_rooms(CollabRoomArea const& rooms);

private:
    DemoFile(storage::sqlite::Connection db, std::string password)
        : db_(std::move(db)), password_(std::move(password))
    {
    }

    storage::sqlite::Connection db_;
    std::string password_;
    std::string kept_fingerprint_;
    std::string kept_sessions_;
    std::uint64_t kept_room_changes_ = 0;
};

// Seats the demo in a started service: the identity account with `password`, the account area's
// profile and finished set-up, and `kept` (when given) in place of the seeded library.
void seat(Service& service, std::string const& password, std::optional<Library> kept);

// The library the service's areas share.
Library& library_of(Service& service);

// A password of 16 letters and digits from the system's random source, with at least one digit so
// that the identity service's policy takes it.
std::string random_password();

}  // namespace standin::demo
