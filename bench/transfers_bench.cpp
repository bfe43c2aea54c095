// The export and import dialogs' frames.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <span>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "api/document_transfers/operations.h"
#include "bench/headless_window.h"
#include "bench/signed_in_service.h"
#include "vorn/window/window.h"
#include "workspace/transfers/export/export.h"
#include "workspace/transfers/import/import.h"

namespace {

// The export dialog over a window, its pages choice open on a project of 200 pages.
struct Service {
    bench::SignedInService signed_in;
};

// Service stands before HeadlessWindow because bases are constructed in the order they are listed:
// the lambda given to the window reads signed_in.runtime, which must exist by then. Destruction
// runs the other way, so the service outlives the window.
struct ExportWindow : Service, bench::HeadlessWindow {
    // Optional because the dialog can only be made in the constructor's body, once the window base
    // is there to make it in.
    std::optional<vorn::Entity<workspace::transfers::export_::ExportDialog>> dialog;

    ExportWindow()
        : HeadlessWindow({vorn::px(1440), vorn::px(900)}, [this](vorn::App& app) { app.set_global(api::GlobalRuntime{*signed_in.runtime}); })
    {
        using namespace workspace::transfers::export_;
        std::vector<ExportPage> pages;
        for (std::size_t number = 1; number <= 200; ++number) {
            pages.push_back({fmt::format("page-{}", number), fmt::format("Chapter {}: The tide at the harbour wall", number), number});
        }
        dialog = with_window([&](vorn::Window& window, vorn::App& app) {
            auto made = app.new_entity<ExportDialog>([&](vorn::Context<ExportDialog>& c) {
                // The pages are moved into the subject, so this builder can hand over the full
                // list only once.
                return ExportDialog(ExportSubject{"project-salt-road", std::move(pages), std::nullopt, std::nullopt}, signed_in.connect(), c);
            });
            // The scope is chosen on the finished entity, before the first draw, so that both
            // export benchmarks measure the dialog with its page list showing.
            app.update_entity(made, [](ExportDialog& d, vorn::Context<ExportDialog>& c) {
                d.choose_scope(api::document_transfers::operations::TransferScope::SelectedPages, c);
            });
            window.set_root(vorn::AnyView(made));
            return made;
        });
        // Two frames are drawn here so that first-time work stays out of the timed loops.
        draw();
        draw();
    }
};

void export_dialog_frame(benchmark::State& state)
{
    ExportWindow window;
    for (auto _ : state) {
        // Notifying marks the dialog as changed, so that the draw below renders it again.
        window.cx.update_entity(*window.dialog, [](auto&, auto& c) { c.notify(); });
        window.draw();
    }
}

// The wheel over the listed pages, each frame a step down and back at the ends.
void export_dialog_scrolled(benchmark::State& state)
{
    ExportWindow window;
    vorn::Point<vorn::Pixels> const over{vorn::px(720), vorn::px(450)};
    // The pointer is put at the middle of the 1440 x 900 window first, the same point the wheel
    // events carry.
    window.platform->simulate_input(vorn::MouseMoveEvent{over, std::nullopt, {}});
    int step = 0;
    for (auto _ : state) {
        // The direction turns after 40 frames: steps 0 to 39 send -12 px and steps 40 to 79 send
        // +12, so the wheel goes 480 px down and the same way back before step 80 starts again.
        float const delta = (step++ / 40) % 2 == 0 ? -12.0f : 12.0f;
        window.platform->simulate_input(vorn::ScrollWheelEvent{over, vorn::ScrollDelta::in_pixels({vorn::px(0), vorn::px(delta)}), {}});
        window.draw();
    }
}

// The import dialog over a window with as many files as it takes (ten), each uploaded to the
// stand-in and ready to import.
struct ImportWindow : Service, bench::HeadlessWindow {
    std::optional<vorn::Entity<workspace::transfers::import_::ImportDialog>> dialog;
    // The destructor removes this folder with all it holds, so nothing else may be kept under this
    // name.
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "orlith-bench-import";
    // Stays false if the uploads do not finish; the benchmark reads it before timing anything.
    bool ready = false;

    ImportWindow()
        : HeadlessWindow({vorn::px(1440), vorn::px(900)}, [this](vorn::App& app) { app.set_global(api::GlobalRuntime{*signed_in.runtime}); })
    {
        using namespace workspace::transfers::import_;
        std::filesystem::create_directories(folder);
        std::vector<std::filesystem::path> paths;
        for (int number = 1; number <= 10; ++number) {
            paths.push_back(folder / fmt::format("Chapter {} of The Salt Road.md", number));
            // The stream is a temporary, so the file is flushed and closed at the end of this
            // statement, before the dialog is given its path.
            std::ofstream(paths.back(), std::ios::binary) << fmt::format("# Chapter {}\n\nThe tide came in over the flats.\n", number);
        }
        dialog = with_window([&](vorn::Window& window, vorn::App& app) {
            auto made = app.new_entity<ImportDialog>([&](vorn::Context<ImportDialog>& c) {
                return ImportDialog(api::document_transfers::operations::NewProject{}, signed_in.connect(), ImportDialog::Limits{},
                                    std::nullopt, c);
            });
            window.set_root(vorn::AnyView(made));
            return made;
        });
        cx.update_entity(*dialog, [&](ImportDialog& d, vorn::Context<ImportDialog>& c) { d.add_files(paths, c); });
        ready = cx.run_until([&] {
            auto const& files = bench::state_of(cx, *dialog).files();
            // The count is checked as well because all_of is true for an empty list, which would
            // end the wait before any file was added.
            return files.size() == 10 &&
                   std::ranges::all_of(files, [](ImportFile const& file) { return std::holds_alternative<stage::Uploaded>(file.stage); });
        });
        draw();
        draw();
    }
    ~ImportWindow()
    {
        // The handle to the dialog is dropped before its files are deleted. The window and the
        // service are bases, so they go only after this body has run.
        dialog.reset();
        std::filesystem::remove_all(folder);
    }
};

void import_dialog_frame(benchmark::State& state)
{
    ImportWindow window;
    if (!window.ready) {
        // SkipWithError only marks the run as failed and does not leave the function, hence the
        // return. Without the check, the figure would be for a dialog still uploading.
        state.SkipWithError("the ten files were not uploaded");
        return;
    }
    for (auto _ : state) {
        window.cx.update_entity(*window.dialog, [](auto&, auto& c) { c.notify(); });
        window.draw();
    }
}

}  // namespace

BENCHMARK(import_dialog_frame)->Unit(benchmark::kMicrosecond);
BENCHMARK(export_dialog_frame)->Unit(benchmark::kMicrosecond);
BENCHMARK(export_dialog_scrolled)->Unit(benchmark::kMicrosecond);
