// Installing the editor's globals at start-up.

#include "editor/init.h"

#include <vector>

#include "editor/actions.h"
#include "editor/appearance.h"
#include "editor/typography.h"
#include "vorn/app/app.h"
#include "vorn/text/text_system.h"

namespace editor {

// Resolves the editor's fonts against the names the text system reports, installs the appearance
// and binds the editor's keys.
void init(vorn::App& app)
{
    // Without a text system the list is empty, so the fonts are resolved against no names.
    std::vector<util::SharedString> const available =
        app.text_system() ? app.text_system()->all_font_names() : std::vector<util::SharedString>{};
    app.set_global(typography::EditorFonts::resolve(available));
    appearance::install(app);
    app.bind_keys(actions::key_bindings());
}

void register_actions()
{
    appearance::register_actions();
    actions::register_actions();
}

}  // namespace editor
