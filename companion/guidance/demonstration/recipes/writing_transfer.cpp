// The import and export recipes: the window opened through the page's Options, the export's
// format and pages chosen as the writer asked, and the Export button pointed at, never pressed.

#include <fmt/format.h>

#include "companion/guidance/demonstration/recipes/acting.h"
#include "companion/guidance/demonstration/recipes/writing.h"

namespace workspace::vael::guidance::demonstration::recipes::writing {

namespace {

using api::vael::command::ExportFormat;
using api::vael::command::ExportScope;

// All three views point at string literals, so a row can be copied and kept across a co_await
// without owning any text.
struct FormatRow {
    std::string_view label;
    std::string_view option;
    std::string_view sentence;
};

FormatRow format_row(ExportFormat format)
{
    // There is no default case, so a compiler that warns about unhandled enumerators can point
    // here when a format is added. A value outside the four falls through to a row of empty views.
    switch (format) {
    case ExportFormat::pdf:
        return {"PDF (.pdf)", "export.format.option.pdf", "PDF keeps a fixed layout for reading and printing."};
    case ExportFormat::docx:
        return {"Word (.docx)", "export.format.option.docx", "Word gives you a document you can keep editing."};
    case ExportFormat::md:
        return {"Markdown (.md)", "export.format.option.md", "Markdown keeps simple formatting in a plain file."};
    case ExportFormat::txt:
        return {"Plain text (.txt)", "export.format.option.txt", "Plain text keeps only the words."};
    }
    return {};
}

struct ScopeRow {
    std::string_view label;
    // The same words as the label, in the form that fits the middle of a sentence; pages_asked
    // uses both.
    std::string_view lowered;
    std::string_view option;
};

ScopeRow scope_row(ExportScope scope)
{
    // Only current_page is tested; every other scope value gets the whole manuscript row.
    if (scope == ExportScope::current_page) {
        return {"Current page", "current page", "export.pages.option.current_page"};
    }
    return {"Whole manuscript", "whole manuscript", "export.pages.option.all"};
}

namespace transfer_said {
constexpr std::string_view import = "Import brings an existing document into your project. I\u2019ll open the import window.";
constexpr std::string_view export_ = "Export creates a file from your writing. I\u2019ll open the format and page choices.";
constexpr std::string_view import_file = "Choose a DOCX, PDF, Markdown, or plain-text file here, or drop it onto this area. You "
                                         "choose which local file to share with the app.";
constexpr std::string_view import_review = "After upload, review the listed files and press Import to add their content. The "
                                           "import status shows progress and any file errors. I\u2019ll leave file selection "
                                           "to you.";
// Formatted through fmt::runtime, so the placeholders are not checked at compile time. A
// placeholder without an argument throws when the step runs, so keep their number and order in
// line with the call.
constexpr std::string_view format_asked = "First choose the file format. You asked for {}, so I\u2019ll open the list and pick it.";
constexpr std::string_view format_open =
    "First choose the file format. I\u2019ll open the list so you can compare the available types.";
constexpr std::string_view formats = "Choose Word for an editable document, PDF for a fixed layout, or Markdown and plain text "
                                     "for simpler files.";
constexpr std::string_view pages_asked = "Next choose how much to export. You asked for the {}, so I\u2019ll choose {}.";
constexpr std::string_view pages_open = "Next choose how much of the project to export. I\u2019ll show the page choices.";
constexpr std::string_view page_chosen = "{} is selected. Your writing is unchanged by these choices.";
constexpr std::string_view pages = "You can export the manuscript or select particular pages. In the editor you can also export "
                                   "the current page. Your writing is unchanged by these choices.";
constexpr std::string_view create_asked = "Your choices are set to {}. Press Export when you want the file; the app prepares it "
                                          "and gives you a download. I haven\u2019t created it.";
constexpr std::string_view create = "When the format and page selection are right, press Export. The app prepares your file and "
                                    "gives you a download when it\u2019s ready.";
}  // namespace transfer_said

// Serves the captions put together at run time. The caption is passed as an owned string, while
// the target goes through from_static and must therefore be static text: a literal or the option
// of a row, never an id formatted on the spot.
Acted showing(Flow const& flow, std::string_view target, std::string caption)
{
    return flow.show(util::SharedString::from_static(target), util::SharedString(caption));
}

Acted opening_transfer(Flow flow, bool exporting, RecipeStep open_options)
{
    // One control stands for each window: the format field for export, the file area for import.
    // If it is already there, the step ends without touching the menu, so a window the writer
    // opened is simply used.
    auto open = flow.has(exporting ? "export.format" : "import.file");
    if (!open || *open) {
        co_return ended(open);
    }
    // Runs another recipe's step inside this one. The pointer is dereferenced unchecked, so the
    // caller has to pass a real step; the call takes its own copy of the flow and starts a fresh
    // task.
    if (auto opened = co_await (*open_options)(flow); !opened) {
        co_return opened;
    }
    std::string_view const entry = exporting ? "editor.export" : "editor.import";
    if (auto shown = co_await show(flow, entry, exporting ? transfer_said::export_ : transfer_said::import); !shown) {
        co_return shown;
    }
    co_return co_await press(flow, entry, Wanted::any);
}

Acted import_file(Flow flow) { co_return co_await show(flow, "import.file", transfer_said::import_file); }

// Points at the same file area as import_file and changes only the caption. Neither step presses
// anything, which keeps the promise to leave file selection to the writer.
Acted import_review(Flow flow) { co_return co_await show(flow, "import.file", transfer_said::import_review); }

Acted export_format(Flow flow, std::optional<ExportFormat> format)
{
    // Whether a row exists decides the whole step. With docx, the caption names "Word (.docx)",
    // the list opens, and export.format.option.docx is shown and pressed. With no format, the list
    // is shown as a whole and closed again.
    auto const row = format ? std::optional(format_row(*format)) : std::nullopt;
    std::string caption = row ? fmt::format(fmt::runtime(transfer_said::format_asked), row->label) : std::string(transfer_said::format_open);
    if (auto shown = co_await showing(flow, "export.format", std::move(caption)); !shown) {
        co_return shown;
    }
    if (auto opened = co_await press(flow, "export.format", Wanted::on); !opened) {
        co_return opened;
    }
    if (!row) {
        if (auto shown = co_await show(flow, "export.format.options", transfer_said::formats); !shown) {
            co_return shown;
        }
        // Closes the list with no option pressed, so the format stays as it was and the list is
        // not left open when export_pages begins.
        co_return co_await press(flow, "export.format", Wanted::off);
    }
    if (auto shown = co_await show(flow, row->option, row->sentence); !shown) {
        co_return shown;
    }
    co_return co_await press(flow, row->option, Wanted::any);
}

// Follows the same path as export_format: a scope that was asked for is shown and pressed, a
// missing one only has its choices shown. The two are independent, so a format can be picked while
// the pages are merely explained, and the other way round.
Acted export_pages(Flow flow, std::optional<ExportScope> scope)
{
    auto const row = scope ? std::optional(scope_row(*scope)) : std::nullopt;
    std::string caption =
        row ? fmt::format(fmt::runtime(transfer_said::pages_asked), row->lowered, row->label) : std::string(transfer_said::pages_open);
    if (auto shown = co_await showing(flow, "export.pages", std::move(caption)); !shown) {
        co_return shown;
    }
    if (auto opened = co_await press(flow, "export.pages", Wanted::on); !opened) {
        co_return opened;
    }
    if (!row) {
        if (auto shown = co_await show(flow, "export.pages.options", transfer_said::pages); !shown) {
            co_return shown;
        }
        co_return co_await press(flow, "export.pages", Wanted::off);
    }
    if (auto shown = co_await showing(flow, row->option, fmt::format(fmt::runtime(transfer_said::page_chosen), row->label)); !shown) {
        co_return shown;
    }
    co_return co_await press(flow, row->option, Wanted::any);
}

// Pointed at only: the writer exports when ready.
Acted export_create(Flow flow, std::optional<ExportFormat> format)
{
    // Only the format is named here, even when a scope was chosen too; the page choice was already
    // confirmed by page_chosen in the step before.
    std::string caption = format ? fmt::format(fmt::runtime(transfer_said::create_asked), format_row(*format).label)
                                 : std::string(transfer_said::create);
    co_return co_await showing(flow, "export.create", std::move(caption));
}

}  // namespace

Recipe transfer(bool exporting, std::optional<ExportFormat> format, std::optional<ExportScope> scope, RecipeStep open_options)
{
    // The first step is shared by both recipes and tells them apart by `exporting`, which it holds
    // along with the menu step moved into it.
    auto first = step(opening_transfer, exporting, std::move(open_options));
    // An import has no use for `format` and `scope`, so they are dropped here. Its recipe has
    // three steps, the export's four.
    if (!exporting) {
        return {first, step(import_file), step(import_review)};
    }
    // Opening comes first because the later steps point at controls inside the window, and
    // export_create comes last because its caption speaks of choices already made.
    return {first, step(export_format, format), step(export_pages, scope), step(export_create, format)};
}

}  // namespace workspace::vael::guidance::demonstration::recipes::writing
