#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace runtime {

namespace detail {

// The full name of a type, read from the compiler's own spelling of this function's signature
// ("... [with T = ui::text_field::TextField; ...]"), so no run-time type information is needed.
template <typename T>
consteval std::string_view type_name_of()
{
    std::string_view signature = __PRETTY_FUNCTION__;
    std::string_view const marker = "T = ";
    auto start = signature.find(marker) + marker.size();
    auto end = signature.find_first_of(";]", start);
    return signature.substr(start, end - start);
}

struct TypeInfo {
    std::string_view name;
};

template <typename T>
struct TypeInfoOf {
    static constexpr TypeInfo info{type_name_of<T>()};
};

}  // namespace detail

// The identity of a type: the address of a per-type static, with the type's full name for
// messages. Equal for one type across every library of the program.
class TypeId {
public:
    template <typename T>
    static constexpr TypeId of() noexcept
    {
        return TypeId(&detail::TypeInfoOf<T>::info);
    }

    std::string_view name() const noexcept { return info_->name; }
    std::size_t hash() const noexcept { return std::hash<void const*>{}(info_); }

    friend bool operator==(TypeId, TypeId) = default;
    friend auto operator<=>(TypeId a, TypeId b) { return std::compare_three_way{}(a.info_, b.info_); }

private:
    constexpr explicit TypeId(detail::TypeInfo const* info) noexcept : info_(info) {}
    detail::TypeInfo const* info_;
};

template <typename T>
constexpr std::string_view type_name() noexcept
{
    return detail::TypeInfoOf<T>::info.name;
}

}  // namespace runtime

template <>
struct std::hash<runtime::TypeId> {
    std::size_t operator()(runtime::TypeId id) const noexcept { return id.hash(); }
};
