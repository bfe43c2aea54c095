#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "util/shared_string.h"

namespace assist::host {

// One model of the catalog as the assist features show and send it.
struct CatalogModel {
    // The model key sent to the service.
    util::SharedString key;
    util::SharedString display_name;
    util::SharedString short_name;

    bool operator==(CatalogModel const&) const = default;
};

// The writer's settings for continuations at the caret, each the service's name of the choice.
struct CaretSettings {
    // "short", "default" or "long".
    util::SharedString length = "default";
    // "default", "literary", "commercial", "lyrical" or "minimalist".
    util::SharedString style = "default";
    // As the writer typed them.
    util::SharedString instructions;

    bool operator==(CaretSettings const&) const = default;
};

enum class SettingsState : std::uint8_t {
    NotRead = 0,
    Read = 1,
    Failed = 2,
};

// One per workspace: the writer's AI writing settings and the catalog's model lists reach the
// assist features here, and the features send what only the workspace serves as `HostRequest`
// events of this entity. The workspace's writing settings are its only writer.
struct AssistHost {
    // The catalog feature "vevuz-uvorad"'s models: none until a catalog read has finished, empty
    // when it failed or the catalog has no such feature.
    std::optional<std::vector<CatalogModel>> writing_models;
    // The catalog feature "chat"'s models, on the same terms.
    std::optional<std::vector<CatalogModel>> chat_models;
    // The model for continuations and Instruct rewrites when the writer picks none; may be empty.
    util::SharedString writing_model;
    // The defaults while the settings are not read or failed.
    CaretSettings caret;
    // The model for Ask when the writer picks none; may be empty.
    util::SharedString chat_model;
    SettingsState settings = SettingsState::NotRead;

    bool operator==(AssistHost const&) const = default;
};

}  // namespace assist::host
