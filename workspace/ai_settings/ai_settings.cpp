// Reading, changing and writing the AI writing features' settings.

#include "workspace/ai_settings/ai_settings.h"

#include <tuple>

#include "api/json/record.h"
#include "util/json.h"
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

// The record's table. Each record is an object of its own keys (aliases counting as their key) or
// an array of its values in written order, every key optional; an unknown key or a repeated one
// fails the whole value, so no half-read record is ever used. Every key is written, in order,
// without aliases.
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
    using Choice = StrictName<ais::Leaning>;
    static constexpr std::string_view name = "Characteristics";
    static constexpr bool closed = true;
    static constexpr auto fields = std::tuple{
        defaulted<Choice>("description", &R::description), defaulted<Choice>("dialogue", &R::dialogue),
        defaulted<Choice>("interiority", &R::interiority), defaulted<Choice>("pacing", &R::pacing),
        also(defaulted<Choice>("showVsTell", &R::show_vs_tell), "show-vs-tell", "show_vs_tell")};
};

template <>
struct Schema<ais::VevuzUvoradSettings> {
    using R = ais::VevuzUvoradSettings;
    static constexpr std::string_view name = "VevuzUvoradSettings";
    static constexpr bool closed = true;
    static constexpr auto fields = std::tuple{
        defaulted<StrictName<ais::BaseStyle>>("baseStyle", &R::base_style),
        also(defaulted<StrictName<ais::LengthPreset>>("lengthPreset", &R::length_preset), "length", "length_preset"),
        defaulted("modelId", &R::model_id), defaulted("customInstructions", &R::custom_instructions)};
};

template <>
struct Schema<ais::DariVuzarSettings> {
    using R = ais::DariVuzarSettings;
    static constexpr std::string_view name = "DariVuzarSettings";
    static constexpr bool closed = true;
    static constexpr auto fields =
        std::tuple{defaulted("modelId", &R::model_id), defaulted<StrictName<ais::BaseStyle>>("baseStyle", &R::base_style),
                   defaulted("customInstructions", &R::custom_instructions), defaulted("characteristics", &R::characteristics)};
};

template <>
struct Schema<ais::AiSettings> {
    static constexpr std::string_view name = "AiSettings";
    static constexpr bool closed = true;
    static constexpr auto fields = std::tuple{defaulted("vevuzUvorad", &ais::AiSettings::vevuz_uvorad),
                                              defaulted("dariVuzar", &ais::AiSettings::dari_vuzar)};
};

}  // namespace util::json

namespace workspace::ai_settings {

std::expected<AiSettings, Unreadable> AiSettings::read(std::optional<std::string_view> json)
{
    if (!json) {
        return AiSettings{};
    }
    auto document = util::json::parse(*json);
    if (!document) {
        return std::unexpected(Unreadable{util::json::message(document.error(), *json)});
    }
    auto settings = api::json::read_record<AiSettings>(document->root(), {});
    if (!settings) {
        return std::unexpected(Unreadable{std::move(settings.error().message)});
    }
    // Only the model ids are normalised: a key pasted with blanks names the same model, while blanks
    // in instructions may be what the writer meant.
    for (auto* id : {&settings->vevuz_uvorad.model_id, &settings->dari_vuzar.model_id}) {
        *id = std::string(util::utf8::trim_white_space(*id));
    }
    return std::move(*settings);
}

std::string AiSettings::write() const
{
    // Texts that came from the reader or a text field are UTF-8, so the replacing writer never
    // needs to replace; it only keeps `write` from failing.
    api::json::Writer out(api::json::Writer::BadText::replace);
    api::json::write_record(out, *this);
    return std::move(out).finish().value_or(std::string{});
}

}  // namespace workspace::ai_settings

