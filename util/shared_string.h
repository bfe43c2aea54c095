#pragma once

#include <atomic>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace util {

// The UI string: immutable text used for every label, element id and name. It is held in one of
// three forms, and copying is cheap in each:
//  - inline: up to 23 bytes stored in the value itself;
//  - static: a string literal, referred to without copying;
//  - shared: a reference-counted heap block for longer text.
// Equality, ordering and hashing depend on the text alone, never on the form.
class SharedString {
public:
    static constexpr std::size_t inline_capacity = 23;

    constexpr SharedString() noexcept : form_(Form::Static), static_{"", 0} {}

    // String literals are kept as static text. `consteval` makes a non-literal char array a
    // compile error rather than a dangling reference; such text goes through string_view.
    template <std::size_t N>
    consteval SharedString(char const (&literal)[N]) noexcept : form_(Form::Static), static_{literal, N - 1}
    {
    }

    SharedString(std::string_view text) { assign(text); }
    SharedString(std::string const& text) : SharedString(std::string_view(text)) {}

    // Static text from outside a literal (a table with program lifetime).
    static SharedString from_static(std::string_view text) noexcept
    {
        SharedString s;
        s.static_ = {text.data(), text.size()};
        return s;
    }

    SharedString(SharedString const& other) noexcept { copy_from(other); }
    SharedString(SharedString&& other) noexcept { move_from(other); }
    SharedString& operator=(SharedString const& other) noexcept
    {
        if (this != &other) {
            release();
            copy_from(other);
        }
        return *this;
    }
    SharedString& operator=(SharedString&& other) noexcept
    {
        if (this != &other) {
            release();
            move_from(other);
        }
        return *this;
    }
    constexpr ~SharedString()
    {
        if !consteval {
            release();
        }
    }

    // GCC 12 cannot always follow which member of the union the form selects once this is inlined,
    // and warns of a read of an unset inline size; only the selected member is read.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
    std::string_view view() const noexcept
    {
        switch (form_) {
        case Form::Inline: return {inline_.bytes, inline_.size};
        case Form::Static: return {static_.data, static_.size};
        case Form::Shared: return {shared_->bytes(), shared_->size};
        }
        return {};
    }
#pragma GCC diagnostic pop
    operator std::string_view() const noexcept { return view(); }
    std::string str() const { return std::string(view()); }
    char const* data() const noexcept { return view().data(); }
    std::size_t size() const noexcept { return view().size(); }
    bool empty() const noexcept { return size() == 0; }

    bool is_inline() const noexcept { return form_ == Form::Inline; }
    bool is_static() const noexcept { return form_ == Form::Static; }
    bool is_shared() const noexcept { return form_ == Form::Shared; }

    friend bool operator==(SharedString const& a, SharedString const& b) noexcept { return a.view() == b.view(); }
    friend bool operator==(SharedString const& a, std::string_view b) noexcept { return a.view() == b; }
    friend bool operator==(SharedString const& a, std::string const& b) noexcept { return a.view() == b; }
    friend bool operator==(SharedString const& a, char const* b) noexcept { return a.view() == b; }
    friend std::strong_ordering operator<=>(SharedString const& a, SharedString const& b) noexcept
    {
        return a.view() <=> b.view();
    }
    friend std::strong_ordering operator<=>(SharedString const& a, std::string_view b) noexcept
    {
        return a.view() <=> b;
    }

private:
    enum class Form : std::uint8_t { Inline, Static, Shared };

    struct Block {
        std::atomic<std::size_t> count;
        std::size_t size;
        char* bytes() noexcept { return reinterpret_cast<char*>(this + 1); }
    };

    struct InlineText {
        char bytes[inline_capacity];
        std::uint8_t size;
    };
    struct StaticText {
        char const* data;
        std::size_t size;
    };

    void assign(std::string_view text);
    void copy_from(SharedString const& other) noexcept;
    void move_from(SharedString& other) noexcept;
    void release() noexcept;

    Form form_;
    union {
        InlineText inline_;
        StaticText static_;
        Block* shared_;
    };
};

}  // namespace util

template <>
struct std::hash<util::SharedString> {
    std::size_t operator()(util::SharedString const& s) const noexcept { return std::hash<std::string_view>{}(s.view()); }
};

template <>
struct fmt::formatter<util::SharedString> : fmt::formatter<std::string_view> {
    template <typename FormatContext>
    auto format(util::SharedString const& s, FormatContext& ctx) const
    {
        return fmt::formatter<std::string_view>::format(s.view(), ctx);
    }
};
