// Choosing what fills the window under the overlays.

#include "workspace/shell/content.h"

namespace workspace::shell {

// Returns at the first fact that holds. A null `unopened` is skipped before matches() is called,
// and a matching one is split by its variant: Project gives the project screen, anything else the
// page screen.
Content choose_content(ContentFacts const& facts)
{
    if (facts.writing_record) {
        return Content::WritingRecord;
    }
    if (facts.recovering_page) {
        return Content::RecoveringPage;
    }
    if (facts.unopened && facts.unopened->matches(facts.opening)) {
        return std::holds_alternative<unopened::Unopened::Project>(facts.unopened->value) ? Content::ProjectUnopened
                                                                                          : Content::PageUnopened;
    }
    return Content::Frame;
}

}  // namespace workspace::shell
