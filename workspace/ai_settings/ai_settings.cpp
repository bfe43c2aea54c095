// Reading, changing and writing the AI writing features' settings.

#include "workspace/ai_settings/ai_settings.h"

#include <tuple>

#include "api/json/record.h"
#include "util/overloaded.h"
#include "util/utf8.h"

namespace workspace::ai_settings {

namespace {

constexpr std::array<std::string_view, 5> base_style_wires{"default", "literary", "commercial", "lyrical", "minimalist"};
constexpr std::array<std::string_view, 5> base_style_labels{"Default", "Literary", "Commercial", "Lyrical", "Minimalist"};
constexpr std::array<std::string_view, 3> length_wires{"short", "default", "long"};
constexpr std::array<std::string_view, 3> length_labels{"Short", "Default", "Long"};
constexpr std::array<std::string_view, 3> leaning_wires{"more", "default", "less"};
constexpr std::array<std::string_view, 3> leaning_labels{"More", "Default", "Less"};

// By `Trait` ordinal.
constexpr std::array<std::string_view, 5> trait_keys{"showVsTell", "pacing", "dialogue", "interiority", "description"};
constexpr std::array<std::string_view, 5> trait_labels{"Show vs. Tell", "Pacing", "Dialogue", "Interiority", "Description"};

template <typename E, std::size_t N>
std::string_view name_in(std::array<std::string_view, N> const& names, E value)
{
    return names[static_cast<std::size_t>(value)];
}

}  // namespace

std::string_view word(Feature feature)
{
    return feature == Feature::VevuzUvorad ? "vevuz-uvorad" : "dari-vuzar";
}

std::string_view wire(BaseStyle style) { return name_in(base_style_wires, style); }
std::string_view wire(LengthPreset length) { return name_in(length_wires, length); }
std::string_view wire(Leaning leaning) { return name_in(leaning_wires, leaning); }
std::string_view label(BaseStyle style) { return name_in(base_style_labels, style); }
std::string_view label(LengthPreset length) { return name_in(length_labels, length); }
std::string_view label(Leaning leaning) { return name_in(leaning_labels, leaning); }
std::string_view label(Trait trait) { return name_in(trait_labels, trait); }
std::string_view key(Trait trait) { return name_in(trait_keys, trait); }

Leaning& Characteristics::of(Trait trait)
{
    switch (trait) {
    case Trait::ShowVsTell:
        return show_vs_tell;
    case Trait::Pacing:
        return pacing;
    case Trait::Dialogue:
        return dialogue;
    case Trait::Interiority:
        return interiority;
    case Trait::Description:
        break;
    }
    return description;
}

Leaning Characteristics::of(Trait trait) const
{
    return const_cast<Characteristics&>(*this).of(trait);
}

std::string const& AiSettings::model_id(Feature feature) const
{
    return feature == Feature::VevuzUvorad ? vevuz_uvorad.model_id : dari_vuzar.model_id;
}

std::string const& AiSettings::custom_instructions(Feature feature) const
{
    return feature == Feature::VevuzUvorad ? vevuz_uvorad.custom_instructions : dari_vuzar.custom_instructions;
}

BaseStyle AiSettings::base_style(Feature feature) const
{
    return feature == Feature::VevuzUvorad ? vevuz_uvorad.base_style : dari_vuzar.base_style;
}

void AiSettings::apply(AiChange const& change)
{
    std::visit(util::Overloaded{
                   [&](changes::Model const& model) {
                       auto& id = model.feature == Feature::VevuzUvorad ? vevuz_uvorad.model_id : dari_vuzar.model_id;
                       id = util::utf8::trim_white_space(model.key);
                   },
                   [&](changes::BaseStyle const& style) {
                       auto& base = style.feature == Feature::VevuzUvorad ? vevuz_uvorad.base_style : dari_vuzar.base_style;
                       base = style.style;
                   },
                   [&](changes::Instructions const& instructions) {
                       auto& text = instructions.feature == Feature::VevuzUvorad ? vevuz_uvorad.custom_instructions
                                                                                 : dari_vuzar.custom_instructions;
                       text = instructions.text;
                   },
                   [&](changes::Length const& length) { vevuz_uvorad.length_preset = length.preset; },
                   [&](changes::Characteristic const& characteristic) {
                       dari_vuzar.characteristics.of(characteristic.trait) = characteristic.leaning;
                   },
               },
               change);
}

}  // namespace workspace::ai_settings

// The record's table, for writing it (its reader accepts aliases and refuses unknown keys, which a
// table does not say).
namespace util::json {

namespace ais = workspace::ai_settings;

template <>
struct Names<ais::BaseStyle> {
    static constexpr auto const& list = ais::base_style_wires;
};
template <>
struct Names<ais::LengthPreset> {
    static constexpr auto const& list = ais::length_wires;
};
template <>
struct Names<ais::Leaning> {
    static constexpr auto const& list = ais::leaning_wires;
};

template <>
struct Schema<ais::Characteristics> {
    using R = ais::Characteristics;
    static constexpr std::string_view name = "Characteristics";
    static constexpr auto fields = std::tuple{required("description", &R::description), required("dialogue", &R::dialogue),
                                              required("interiority", &R::interiority), required("pacing", &R::pacing),
                                              required("showVsTell", &R::show_vs_tell)};
};

template <>
struct Schema<ais::VevuzUvoradSettings> {
    using R = ais::VevuzUvoradSettings;
    static constexpr std::string_view name = "VevuzUvoradSettings";
    static constexpr auto fields =
        std::tuple{required("baseStyle", &R::base_style), required("lengthPreset", &R::length_preset),
                   required("modelId", &R::model_id), required("customInstructions", &R::custom_instructions)};
};

template <>
struct Schema<ais::DariVuzarSettings> {
    using R = ais::DariVuzarSettings;
    static constexpr std::string_view name = "DariVuzarSettings";
    static constexpr auto fields =
        std::tuple{required("modelId", &R::model_id), required("baseStyle", &R::base_style),
                   required("customInstructions", &R::custom_instructions), required("characteristics", &R::characteristics)};
};

template <>
struct Schema<ais::AiSettings> {
    static constexpr std::string_view name = "AiSettings";
    static constexpr auto fields = std::tuple{required("vevuzUvorad", &ais::AiSettings::vevuz_uvorad),
                                              required("dariVuzar", &ais::AiSettings::dari_vuzar)};
};

}  // namespace util::json

namespace workspace::ai_settings {

std::string AiSettings::write() const
{
    // Texts that came from the reader or a text field are UTF-8, so the replacing writer never
    // needs to replace; it only keeps `write` from failing.
    api::json::Writer out(api::json::Writer::BadText::replace);
    api::json::write_record(out, *this);
    return std::move(out).finish().value_or(std::string{});
}

}  // namespace workspace::ai_settings

