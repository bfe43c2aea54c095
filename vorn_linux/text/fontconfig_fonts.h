#pragma once

// The installed fonts as fontconfig sees them: the families, the files of one family, and the
// file that should draw a character the requested font lacks.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/error.h"
#include "vorn/style/text_style.h"

typedef struct _FcConfig FcConfig;

namespace vorn_linux {

struct FontFile {
    std::string path;
    int index = 0;
    friend bool operator==(FontFile const&, FontFile const&) = default;
};

class FontconfigFonts {
public:
    // The configuration of the user's desktop.
    static util::Result<FontconfigFonts> system();
    // A configuration of its own, read from one file (tests use one that lists only known faces).
    static util::Result<FontconfigFonts> from_file(std::string const& path);

    FontconfigFonts(FontconfigFonts&& other) noexcept;
    FontconfigFonts& operator=(FontconfigFonts&& other) noexcept;
    ~FontconfigFonts();

    std::vector<std::string> families() const;
    // The files of the family, in a stable order; empty when no installed font has that family.
    std::vector<FontFile> family_files(std::string_view family) const;
    // The best file that has `c`, near the requested family, weight and style; `color` asks for
    // a colour (emoji) face first.
    std::optional<FontFile> file_for_char(char32_t c, std::string_view family, vorn::FontWeight weight,
                                          vorn::FontStyle style, bool color) const;

private:
    explicit FontconfigFonts(FcConfig* config) : config_(config) {}
    FcConfig* config_ = nullptr;
};

}  // namespace vorn_linux
