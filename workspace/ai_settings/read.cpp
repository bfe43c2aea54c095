#include <fmt/format.h>

#include "util/json.h"
#include "util/utf8.h"
#include "workspace/ai_settings/ai_settings.h"

// The strict reading of a stored "aiSettings" value. Each record is an object of its own keys
// (aliases counting as their key) or an array of its values in written order; anything else, an
// unknown key or a repeated one fails the whole value, so no half-read record is ever used.
namespace workspace::ai_settings {

namespace {

using util::json::Value;

// What went wrong, in the reader's own words.
using Fault = std::string;
using Outcome = std::optional<Fault>;

std::string_view kind_of(Value const& value)
{
    switch (value.type) {
    case Value::Type::Null:
        return "null";
    case Value::Type::Bool:
        return "a boolean";
    case Value::Type::Number:
        return "a number";
    case Value::Type::String:
        return "a string";
    case Value::Type::Array:
        return "an array";
    case Value::Type::Object:
        break;
    }
    return "an object";
}

// One key of a record with up to two other names it is accepted under.
struct Key {
    std::string_view name;
    std::array<std::string_view, 2> aliases{};

    bool names(std::string_view given) const
    {
        return given == name || (!aliases[0].empty() && given == aliases[0]) || (!aliases[1].empty() && given == aliases[1]);
    }
};

// Reads `value` as the record `name` whose keys, in written order, are `keys`; `field` reads the
// value of the key at an index into the record.
template <std::size_t N, typename Field>
Outcome read_record(Value const& value, std::string_view name, std::array<Key, N> const& keys, Field&& field)
{
    if (value.type == Value::Type::Array) {
        if (value.items.size() > N) {
            return fmt::format("invalid length {}, expected {} with {} elements", value.items.size(), name, N);
        }
        for (std::size_t i = 0; i < value.items.size(); ++i) {
            if (auto fault = field(i, value.items[i])) {
                return fault;
            }
        }
        return std::nullopt;
    }
    if (value.type != Value::Type::Object) {
        return fmt::format("invalid type: {}, expected {}", kind_of(value), name);
    }
    std::array<bool, N> seen{};
    for (auto const& member : value.members) {
        std::size_t i = 0;
        while (i < N && !keys[i].names(member.key)) {
            ++i;
        }
        if (i == N) {
            return fmt::format("unknown field `{}` in {}", member.key, name);
        }
        if (seen[i]) {
            return fmt::format("duplicate field `{}` in {}", keys[i].name, name);
        }
        seen[i] = true;
        if (auto fault = field(i, member.value)) {
            return fault;
        }
    }
    return std::nullopt;
}

Outcome read_string(Value const& value, std::string& out)
{
    if (value.type != Value::Type::String) {
        return fmt::format("invalid type: {}, expected a string", kind_of(value));
    }
    out = value.text;
    return std::nullopt;
}

// A wire string, or a one-key object naming it with a null value.
template <typename E, std::size_t N>
Outcome read_choice(Value const& value, std::array<E, N> const& choices, E& out)
{
    std::string_view given;
    if (value.type == Value::Type::String) {
        given = value.text;
    } else if (value.type == Value::Type::Object && value.members.size() == 1 &&
               value.members[0].value.type == Value::Type::Null) {
        given = value.members[0].key;
    } else {
        return fmt::format("invalid type: {}, expected an enumeration", kind_of(value));
    }
    for (auto const choice : choices) {
        if (wire(choice) == given) {
            out = choice;
            return std::nullopt;
        }
    }
    return fmt::format("unknown variant `{}`", given);
}

// By written order.
constexpr std::array<Key, 5> characteristic_keys{
    Key{"description"}, Key{"dialogue"}, Key{"interiority"}, Key{"pacing"}, Key{"showVsTell", {"show-vs-tell", "show_vs_tell"}}};
constexpr std::array<Trait, 5> characteristic_traits{Trait::Description, Trait::Dialogue, Trait::Interiority, Trait::Pacing,
                                                     Trait::ShowVsTell};

Outcome read_characteristics(Value const& value, Characteristics& out)
{
    return read_record(value, "struct Characteristics", characteristic_keys, [&](std::size_t i, Value const& field) {
        return read_choice(field, leanings, out.of(characteristic_traits[i]));
    });
}

constexpr std::array<Key, 4> vevuz_uvorad_keys{Key{"baseStyle"}, Key{"lengthPreset", {"length", "length_preset"}},
                                               Key{"modelId"}, Key{"customInstructions"}};

Outcome read_vevuz_uvorad(Value const& value, VevuzUvoradSettings& out)
{
    return read_record(value, "struct VevuzUvoradSettings", vevuz_uvorad_keys, [&](std::size_t i, Value const& field) -> Outcome {
        switch (i) {
        case 0:
            return read_choice(field, base_styles, out.base_style);
        case 1:
            return read_choice(field, length_presets, out.length_preset);
        case 2:
            return read_string(field, out.model_id);
        default:
            return read_string(field, out.custom_instructions);
        }
    });
}

constexpr std::array<Key, 4> dari_vuzar_keys{Key{"modelId"}, Key{"baseStyle"}, Key{"customInstructions"}, Key{"characteristics"}};

Outcome read_dari_vuzar(Value const& value, DariVuzarSettings& out)
{
    return read_record(value, "struct DariVuzarSettings", dari_vuzar_keys, [&](std::size_t i, Value const& field) -> Outcome {
        switch (i) {
        case 0:
            return read_string(field, out.model_id);
        case 1:
            return read_choice(field, base_styles, out.base_style);
        case 2:
            return read_string(field, out.custom_instructions);
        default:
            return read_characteristics(field, out.characteristics);
        }
    });
}

constexpr std::array<Key, 2> settings_keys{Key{"vevuzUvorad"}, Key{"dariVuzar"}};

}  // namespace

std::expected<AiSettings, Unreadable> AiSettings::read(std::optional<std::string_view> json)
{
    AiSettings settings;
    if (!json) {
        return settings;
    }
    auto document = util::json::parse(*json);
    if (!document) {
        return std::unexpected(Unreadable{util::json::message(document.error(), *json)});
    }
    auto fault = read_record(document->root(), "struct AiSettings", settings_keys, [&](std::size_t i, Value const& field) {
        return i == 0 ? read_vevuz_uvorad(field, settings.vevuz_uvorad) : read_dari_vuzar(field, settings.dari_vuzar);
    });
    if (fault) {
        return std::unexpected(Unreadable{std::move(*fault)});
    }
    // Only the model ids are normalised: a key pasted with blanks names the same model, while blanks
    // in instructions may be what the writer meant.
    for (auto* id : {&settings.vevuz_uvorad.model_id, &settings.dari_vuzar.model_id}) {
        *id = std::string(util::utf8::trim_white_space(*id));
    }
    return settings;
}

}  // namespace workspace::ai_settings
