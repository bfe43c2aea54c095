// The recipe registry over any guidance (variants of any bytes, broken UTF-8 included) and either
// project flag: never a crash, every step present, Search empty and at most the tour's fourteen
// steps; a Voice & Style variant names a control of that pane only when it is one of a feature's.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/require.h"
#include "companion/guidance/demonstration/recipes/recipes.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    using namespace workspace::vael::guidance::demonstration;
    if (size < 2) {
        return 0;
    }
    api::vael::context::Guidance guidance;
    guidance.capability = static_cast<api::vael::context::Capability>(data[0] % 29);
    std::uint8_t const flags = data[1];
    if (flags & 1) {
        guidance.variant = std::string(reinterpret_cast<char const*>(data + 2), size - 2);
    }
    if (flags & 2) {
        guidance.format = static_cast<api::vael::command::ExportFormat>((flags >> 5) % 4);
    }
    if (flags & 4) {
        guidance.scope = static_cast<api::vael::command::ExportScope>((flags >> 7) % 2);
    }
    if (flags & 8) {
        guidance.field = api::vael::context::ProfileField::name;
    }
    if (flags & 16) {
        guidance.target = static_cast<api::vael::run::Renamed>((flags >> 6) % 2);
    }
    bool const in_project = (flags & 64) != 0;
    if (auto const recipe = recipes::steps(guidance, in_project)) {
        require(recipe->size() <= 14);
        require(guidance.capability != api::vael::context::Capability::search || recipe->empty());
        for (auto const& step : *recipe) {
            require(step != nullptr);
        }
    }
    if (auto const control = recipes::voice_style_control(guidance.variant)) {
        std::string_view const variant = *guidance.variant;
        require(variant.starts_with("caret") || variant.starts_with("page_draft"));
        require(control->first.starts_with("settings.voice.") && !control->second.empty());
    }
    return 0;
}
