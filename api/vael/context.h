#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "api/ids.h"
#include "util/json_record.h"
#include "api/vael/command.h"
#include "api/vael/vocabulary.h"

// The request context: where the writer is in the application, sent with every companion request
// and inside the result of every action the application carries out, and read back in results the
// service returns.
namespace api::vael::context {

enum class Host : std::uint8_t { web, desktop };

// One text block of the open page; positions count as the document model counts them.
struct Block {
    std::string id;
    std::string kind;
    std::uint32_t from = 0;
    std::uint32_t to = 0;
    std::string text;
    bool operator==(Block const&) const = default;
};

// One control on screen the companion may point at; `ready` is false when its id was drawn twice.
struct Target {
    std::string id;
    std::string label;
    bool ready = false;
    bool operator==(Target const&) const = default;
};

// The page open in the writing view.
struct Document {
    api::pages::PageId page_id;
    std::optional<std::string> title;
    std::optional<std::uint32_t> page_number;
    std::string revision;
    std::string text;
    std::uint32_t selection_from = 0;
    std::uint32_t selection_to = 0;
    bool dirty = false;
    std::optional<std::uint32_t> end;
    std::vector<Block> blocks;
    bool operator==(Document const&) const = default;
};

enum class GuidanceStatus : std::uint8_t { running, paused, complete };
enum class ProfileField : std::uint8_t { name };
enum class Capability : std::uint8_t {
    rewrite, caret, page_draft, checks, settings, project, scene_draft, voice_style, library, search, page, canvas,
    canvas_card, chat, import, export_, appearance, theme, minimal_mode, navigation, rename, canvas_link, tour,
    delete_page, move_page, scene_edit, scene_move, scene_delete, card_edit,
};

// The state of a walkthrough, sent by the service in a run and back by the application in a
// context.
struct Guidance {
    Capability capability = Capability::rewrite;
    std::optional<command::Teaching> mode;
    std::optional<GuidanceStatus> status;
    std::optional<std::string> instruction;
    std::optional<command::ExportFormat> format;
    std::optional<command::ExportScope> scope;
    std::optional<ProfileField> field;
    std::optional<std::string> variant;
    std::optional<run::Renamed> target;
    bool operator==(Guidance const&) const = default;
};

struct Context {
    std::string route;
    std::optional<Host> host;
    std::optional<api::projects::ProjectId> project_id;
    std::optional<std::string> project_title;
    std::optional<Document> document;
    std::vector<Target> targets;
    std::optional<Guidance> guidance;
    bool operator==(Context const&) const = default;
};

}  // namespace api::vael::context

namespace util::json {

namespace vx = api::vael::context;

template <>
struct Names<vx::Host> {
    static constexpr std::array<std::string_view, 2> list{"web", "desktop"};
};
template <>
struct Names<vx::GuidanceStatus> {
    static constexpr std::array<std::string_view, 3> list{"running", "paused", "complete"};
};
template <>
struct Names<vx::ProfileField> {
    static constexpr std::array<std::string_view, 1> list{"name"};
};
template <>
struct Names<vx::Capability> {
    static constexpr std::array<std::string_view, 29> list{
        "rewrite", "caret", "page_draft", "checks", "settings", "project", "scene_draft", "voice_style",
        "library", "search", "page", "canvas", "canvas_card", "chat", "import", "export", "appearance", "theme",
        "minimal_mode", "navigation", "rename", "canvas_link", "tour", "delete_page", "move_page", "scene_edit",
        "scene_move", "scene_delete", "card_edit"};
};

template <>
struct Schema<vx::Block> {
    static constexpr std::string_view name = "Block";
    static constexpr auto fields =
        std::tuple{required("id", &vx::Block::id), required("kind", &vx::Block::kind),
                   required("from", &vx::Block::from), required("to", &vx::Block::to), required("text", &vx::Block::text)};
};
template <>
struct Schema<vx::Target> {
    static constexpr std::string_view name = "Target";
    static constexpr auto fields = std::tuple{required("id", &vx::Target::id), required("label", &vx::Target::label),
                                              required("ready", &vx::Target::ready)};
};
// "end" and "blocks" may be left off the end of the array form.
template <>
struct Schema<vx::Document> {
    static constexpr std::string_view name = "Document";
    static constexpr auto fields = std::tuple{
        required("page_id", &vx::Document::page_id), optional("title", &vx::Document::title),
        optional("page_number", &vx::Document::page_number), required("revision", &vx::Document::revision),
        required("text", &vx::Document::text), required("selection_from", &vx::Document::selection_from),
        required("selection_to", &vx::Document::selection_to), required("dirty", &vx::Document::dirty),
        defaulted("end", &vx::Document::end), defaulted("blocks", &vx::Document::blocks)};
};
// Only the capability is required; the array form may end after any element from the first.
template <>
struct Schema<vx::Guidance> {
    static constexpr std::string_view name = "Guidance";
    static constexpr auto fields = std::tuple{
        required("capability", &vx::Guidance::capability), defaulted("mode", &vx::Guidance::mode),
        defaulted("status", &vx::Guidance::status), defaulted("instruction", &vx::Guidance::instruction),
        defaulted("format", &vx::Guidance::format), defaulted("scope", &vx::Guidance::scope),
        defaulted("field", &vx::Guidance::field), defaulted("variant", &vx::Guidance::variant),
        defaulted("target", &vx::Guidance::target)};
};
template <>
struct Schema<vx::Context> {
    static constexpr std::string_view name = "Context";
    static constexpr auto fields = std::tuple{
        required("route", &vx::Context::route), optional("host", &vx::Context::host),
        optional("project_id", &vx::Context::project_id), optional("project_title", &vx::Context::project_title),
        optional("document", &vx::Context::document), required("targets", &vx::Context::targets),
        defaulted("guidance", &vx::Context::guidance)};
};

}  // namespace util::json
