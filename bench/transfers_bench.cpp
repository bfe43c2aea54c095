#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "api/document_transfers/operations.h"
#include "bench/headless_window.h"
#include "bench/signed_in_service.h"
#include "testing/service/conversions/manuscript.h"
#include "vorn/window/window.h"
#include "workspace/transfers/export/export.h"

namespace {

namespace conversions = standin::conversions;
using conversions::Format;

// A novel's chapters: a heading each, then twelve paragraphs with a bold and an italic run; a
// chapter is about 3 KB of text.
conversions::Manuscript manuscript_of(std::size_t chapters)
{
    conversions::Manuscript manuscript;
    for (std::size_t chapter = 1; chapter <= chapters; ++chapter) {
        manuscript.blocks.push_back({conversions::Block::Kind::Heading, 1, {{fmt::format("Chapter {}", chapter)}}});
        for (int paragraph = 0; paragraph < 12; ++paragraph) {
            conversions::Block block;
            block.runs = {{fmt::format("The tide came in over the flats for the {}th time that year, ", paragraph + chapter)},
                          {"and the keeper", true},
                          {" counted the boats by their lamps until ", false, true},
                          {"the last one turned for the harbour and the gulls went quiet along the quay."}};
            manuscript.blocks.push_back(std::move(block));
        }
    }
    return manuscript;
}

// The manuscript of about a megabyte of text in `format`; as a PDF, the most chapters an import
// takes (it refuses more than 200 pages).
std::string file_of(Format format)
{
    return conversions::write(format, manuscript_of(format == Format::Pdf ? 150 : 340));
}

std::filesystem::path written(Format format, std::string const& bytes)
{
    auto path = std::filesystem::temp_directory_path() / fmt::format("orlith-bench-manuscript.{}", conversions::name(format));
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

void prepare(benchmark::State& state, Format format)
{
    std::string const bytes = file_of(format);
    auto const path = written(format, bytes);
    for (auto _ : state) {
        std::ifstream file(path, std::ios::binary);
        std::vector<std::uint8_t> read((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        auto upload = api::document_transfers::operations::upload_file(path, std::move(read));
        benchmark::DoNotOptimize(api::document_transfers::operations::multipart_body("orlith-boundary", upload.name, upload.bytes));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
    std::filesystem::remove(path);
}

void convert_in(benchmark::State& state, Format format)
{
    std::string const bytes = file_of(format);
    std::span<std::uint8_t const> const view(reinterpret_cast<std::uint8_t const*>(bytes.data()), bytes.size());
    for (auto _ : state) {
        auto read = conversions::read(format, view);
        if (!read) {
            state.SkipWithError(read.error().message.c_str());
            return;
        }
        benchmark::DoNotOptimize(conversions::pages_of(*read, "Manuscript"));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}

void convert_out(benchmark::State& state, Format format)
{
    auto const manuscript = manuscript_of(format == Format::Pdf ? 150 : 340);
    for (auto _ : state) {
        benchmark::DoNotOptimize(conversions::write(format, manuscript));
    }
}

// The export dialog over a window, its pages choice open on a project of 200 pages.
struct Service {
    bench::SignedInService signed_in;
};

struct ExportWindow : Service, bench::HeadlessWindow {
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
                return ExportDialog(ExportSubject{"project-salt-road", std::move(pages), std::nullopt, std::nullopt}, signed_in.connect(), c);
            });
            app.update_entity(made, [](ExportDialog& d, vorn::Context<ExportDialog>& c) {
                d.choose_scope(api::document_transfers::operations::TransferScope::SelectedPages, c);
            });
            window.set_root(vorn::AnyView(made));
            return made;
        });
        draw();
        draw();
    }
};

void export_dialog_frame(benchmark::State& state)
{
    ExportWindow window;
    for (auto _ : state) {
        window.cx.update_entity(*window.dialog, [](auto&, auto& c) { c.notify(); });
        window.draw();
    }
}

// The wheel over the listed pages, each frame a step down and back at the ends.
void export_dialog_scrolled(benchmark::State& state)
{
    ExportWindow window;
    vorn::Point<vorn::Pixels> const over{vorn::px(720), vorn::px(450)};
    window.platform->simulate_input(vorn::MouseMoveEvent{over, std::nullopt, {}});
    int step = 0;
    for (auto _ : state) {
        float const delta = (step++ / 40) % 2 == 0 ? -12.0f : 12.0f;
        window.platform->simulate_input(vorn::ScrollWheelEvent{over, vorn::ScrollDelta::in_pixels({vorn::px(0), vorn::px(delta)}), {}});
        window.draw();
    }
}

}  // namespace

BENCHMARK(export_dialog_frame)->Unit(benchmark::kMicrosecond);
BENCHMARK(export_dialog_scrolled)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(prepare, docx, Format::Docx)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(prepare, pdf, Format::Pdf)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(prepare, md, Format::Md)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(prepare, txt, Format::Txt)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(convert_in, docx, Format::Docx)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(convert_in, pdf, Format::Pdf)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(convert_in, md, Format::Md)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(convert_in, txt, Format::Txt)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(convert_out, docx, Format::Docx)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(convert_out, pdf, Format::Pdf)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(convert_out, md, Format::Md)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(convert_out, txt, Format::Txt)->Unit(benchmark::kMillisecond);
