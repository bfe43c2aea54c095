#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "computer/driver/naming.h"
#include "computer/driver/outcome.h"
#include "computer/driver/sessions.h"

// Apps' accessibility trees over AT-SPI: a window's elements, their actions, text and values.
// Every call to an app waits 2 seconds at most.
namespace computer::driver {

inline constexpr std::size_t deepest_element = 32;
inline constexpr std::size_t most_elements = 2000;

class Accessibility {
public:
    // The desktop's accessibility bus; none when it has none.
    static std::unique_ptr<Accessibility> open();
    ~Accessibility();

    // A window's elements, depth first, each with its line: role, name, states, and its value or
    // up to 200 characters of its text. None when the app offers no tree or no frame of it
    // matches the window (by title, else by extents).
    struct Read {
        std::vector<Element> elements;
        std::vector<std::string> lines;
    };
    [[nodiscard]] std::expected<std::optional<Read>, Failure> read(std::int32_t pid, Window const& window) const;

    // Carries out the element's "click", "press" or "activate" action; false when it has none, a
    // failure when the app refuses it.
    [[nodiscard]] std::expected<bool, Failure> press(Element const& element) const;
    // Where the element lies on the screen; none when it does not say.
    [[nodiscard]] std::expected<std::optional<Geometry>, Failure> extents(Element const& element) const;
    // Inserts the text at the element's caret; false when its text cannot be edited or the app refuses.
    [[nodiscard]] std::expected<bool, Failure> insert_text(Element const& element, std::string const& text) const;
    // The element's Value for a number, its editable text's contents for text; false when it has
    // neither that fits.
    [[nodiscard]] std::expected<bool, Failure> set_value(Element const& element, util::json::Value const& value) const;
    // The focused element of the window whose text can be edited; none when there is none.
    [[nodiscard]] std::expected<std::optional<Element>, Failure> focused_editable(std::int32_t pid, Window const& window) const;
    // Each menu item of the path by its name, opened by its action.
    [[nodiscard]] std::expected<void, Failure> invoke_menu(std::int32_t pid, Window const& window,
                                                           std::vector<std::string> const& path) const;

private:
    Accessibility() = default;
};

}  // namespace computer::driver
