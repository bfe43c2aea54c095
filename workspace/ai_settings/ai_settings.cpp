#include "workspace/ai_settings/ai_settings.h"

#include "api/json/writer.h"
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

std::string AiSettings::write() const
{
    api::json::Writer out(api::json::Writer::BadText::replace);
    out.begin_object().key("vevuzUvorad").begin_object();
    out.key("baseStyle").string(wire(vevuz_uvorad.base_style));
    out.key("lengthPreset").string(wire(vevuz_uvorad.length_preset));
    out.key("modelId").string(vevuz_uvorad.model_id);
    out.key("customInstructions").string(vevuz_uvorad.custom_instructions);
    out.end_object().key("dariVuzar").begin_object();
    out.key("modelId").string(dari_vuzar.model_id);
    out.key("baseStyle").string(wire(dari_vuzar.base_style));
    out.key("customInstructions").string(dari_vuzar.custom_instructions);
    out.key("characteristics").begin_object();
    auto const& traits_of = dari_vuzar.characteristics;
    for (auto const trait : {Trait::Description, Trait::Dialogue, Trait::Interiority, Trait::Pacing, Trait::ShowVsTell}) {
        out.key(key(trait)).string(wire(traits_of.of(trait)));
    }
    out.end_object().end_object().end_object();
    // Texts that came from the reader or a text field are UTF-8, so the replacing writer never
    // needs to replace; it only keeps `write` from failing.
    return std::move(out).finish().value_or(std::string{});
}

}  // namespace workspace::ai_settings
