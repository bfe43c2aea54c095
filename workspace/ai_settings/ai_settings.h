#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// The writer's settings of the two AI writing features, Vevuz Uvorad (continuation at the caret)
// and Dari Vuzar (page generation), as kept under "aiSettings" in the UI state of the preferences
// document. The record is read all or nothing: a value this reader does not fully understand is
// never half applied, and the pane refuses to write over it, so a newer client's settings survive.
namespace workspace::ai_settings {

// The ordinals every change, action, id and menu of the writing settings names a feature by.
enum class Feature : std::uint8_t { VevuzUvorad = 0, DariVuzar = 1 };
inline constexpr std::array<Feature, 2> features{Feature::VevuzUvorad, Feature::DariVuzar};
// "vevuz-uvorad" or "dari-vuzar": the word of ids and store keys.
std::string_view word(Feature feature);

enum class BaseStyle : std::uint8_t { Default = 0, Literary = 1, Commercial = 2, Lyrical = 3, Minimalist = 4 };
enum class LengthPreset : std::uint8_t { Short = 0, Default = 1, Long = 2 };
enum class Leaning : std::uint8_t { More = 0, Default = 1, Less = 2 };

// A characteristic of dari vuzaring, by the ordinal a change carries. The ordinals follow the
// order the pane lists them in, not the order the record is written in.
enum class Trait : std::uint8_t { ShowVsTell = 0, Pacing = 1, Dialogue = 2, Interiority = 3, Description = 4 };

inline constexpr std::array<BaseStyle, 5> base_styles{BaseStyle::Default, BaseStyle::Literary, BaseStyle::Commercial,
                                                      BaseStyle::Lyrical, BaseStyle::Minimalist};
inline constexpr std::array<LengthPreset, 3> length_presets{LengthPreset::Short, LengthPreset::Default, LengthPreset::Long};
inline constexpr std::array<Leaning, 3> leanings{Leaning::More, Leaning::Default, Leaning::Less};
inline constexpr std::array<Trait, 5> traits{Trait::ShowVsTell, Trait::Pacing, Trait::Dialogue, Trait::Interiority,
                                             Trait::Description};

// The service's names of the choices, and the labels the pane shows them by.
std::string_view wire(BaseStyle style);
std::string_view wire(LengthPreset length);
std::string_view wire(Leaning leaning);
std::string_view label(BaseStyle style);
std::string_view label(LengthPreset length);
std::string_view label(Leaning leaning);
std::string_view label(Trait trait);
// The record's key of the characteristic ("showVsTell").
std::string_view key(Trait trait);

// Five leanings, in the order the record is written.
struct Characteristics {
    Leaning description = Leaning::Default;
    Leaning dialogue = Leaning::Default;
    Leaning interiority = Leaning::Default;
    Leaning pacing = Leaning::Default;
    Leaning show_vs_tell = Leaning::Default;

    Leaning& of(Trait trait);
    Leaning of(Trait trait) const;

    bool operator==(Characteristics const&) const = default;
};

struct VevuzUvoradSettings {
    BaseStyle base_style = BaseStyle::Default;
    LengthPreset length_preset = LengthPreset::Default;
    // Empty when the writer chose none.
    std::string model_id;
    // As the writer typed them, blanks around included.
    std::string custom_instructions;

    bool operator==(VevuzUvoradSettings const&) const = default;
};

struct DariVuzarSettings {
    std::string model_id;
    BaseStyle base_style = BaseStyle::Default;
    std::string custom_instructions;
    Characteristics characteristics;

    bool operator==(DariVuzarSettings const&) const = default;
};

// One change of the record, as the pane queues it and writes it over the stored value.
namespace changes {
struct Model {
    Feature feature = Feature::VevuzUvorad;
    std::string key;
    bool operator==(Model const&) const = default;
};
struct BaseStyle {
    ai_settings::BaseStyle style = ai_settings::BaseStyle::Default;
    Feature feature = Feature::VevuzUvorad;
    bool operator==(BaseStyle const&) const = default;
};
struct Instructions {
    Feature feature = Feature::VevuzUvorad;
    std::string text;
    bool operator==(Instructions const&) const = default;
};
struct Length {
    LengthPreset preset = LengthPreset::Default;
    bool operator==(Length const&) const = default;
};
struct Characteristic {
    Trait trait = Trait::ShowVsTell;
    Leaning leaning = Leaning::Default;
    bool operator==(Characteristic const&) const = default;
};
}  // namespace changes

using AiChange = std::variant<changes::Model, changes::BaseStyle, changes::Instructions, changes::Length, changes::Characteristic>;

// A stored value that breaks the reading rules. `reason` is the reader's own account, which logs
// show after `text` and a colon.
struct Unreadable {
    static constexpr std::string_view text = "the saved writing settings could not be read";
    std::string reason;

    bool operator==(Unreadable const&) const = default;
};

struct AiSettings {
    VevuzUvoradSettings vevuz_uvorad;
    DariVuzarSettings dari_vuzar;

    // The value stored under "aiSettings" as JSON text, or none when the document has no such key
    // (which gives the defaults). Model ids come back trimmed; nothing else is changed.
    [[nodiscard]] static std::expected<AiSettings, Unreadable> read(std::optional<std::string_view> json);

    // Never fails; a change naming a feature touches that feature only.
    void apply(AiChange const& change);

    // The whole record as compact JSON: every key, in the written order, no aliases.
    [[nodiscard]] std::string write() const;

    // The feature's model id and instructions, which both features have.
    std::string const& model_id(Feature feature) const;
    std::string const& custom_instructions(Feature feature) const;
    BaseStyle base_style(Feature feature) const;

    bool operator==(AiSettings const&) const = default;
};

}  // namespace workspace::ai_settings
