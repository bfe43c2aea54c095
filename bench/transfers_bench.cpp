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
#include "testing/service/conversions/manuscript.h"
#include "vorn/window/window.h"
#include "workspace/transfers/export/export.h"
#include "workspace/transfers/import/import.h"

namespace {

namespace conversions = standin::conversions;
using conversions::Format;

// Words of letters drawn by a fixed generator: a DOCX is a zip, and a novel's text of repeated
// sentences would deflate to a few kilobytes, not the megabyte of a real manuscript.
class Words {
public:
    std::string sentence(int words)
    {
        std::string text;
        for (int word = 0; word < words; ++word) {
            int const letters = 2 + static_cast<int>(next() % 8);
            for (int letter = 0; letter < letters; ++letter) {
                text += static_cast<char>('a' + next() % 26);
            }
            text += word + 1 < words ? ' ' : '.';
        }
        text.front() = static_cast<char>(text.front() - 'a' + 'A');
        return text;
    }

private:
    std::uint32_t next()
    {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    std::uint32_t state_ = 20'241'101;
};

// A novel's chapters: a heading each, then twelve paragraphs with a bold and an italic run; a
// chapter is about 3 KB of text.
conversions::Manuscript manuscript_of(std::size_t chapters)
{
    Words words;
    conversions::Manuscript manuscript;
    for (std::size_t chapter = 1; chapter <= chapters; ++chapter) {
        manuscript.blocks.push_back({conversions::Block::Kind::Heading, 1, {{fmt::format("Chapter {}", chapter)}}});
        for (int paragraph = 0; paragraph < 12; ++paragraph) {
            conversions::Block block;
            block.runs = {{words.sentence(14) + " "}, {words.sentence(3), true}, {" " + words.sentence(6) + " ", false, true},
                          {words.sentence(16)}};
            manuscript.blocks.push_back(std::move(block));
        }
    }
    return manuscript;
}

std::span<std::uint8_t const> bytes_of(std::string const& text)
{
    return {reinterpret_cast<std::uint8_t const*>(text.data()), text.size()};
}

// The chapters that make a file of at least a megabyte in `format`; as a PDF, the most chapters
// an import takes (it refuses more than 200 pages), found once.
std::size_t chapters_for(Format format)
{
    static std::map<Format, std::size_t> found;
    if (auto const known = found.find(format); known != found.end()) {
        return known->second;
    }
    std::size_t chapters = 64;
    if (format == Format::Pdf) {
        std::size_t most = 150;
        while (chapters < most) {
            std::size_t const middle = (chapters + most + 1) / 2;
            if (conversions::read(format, bytes_of(conversions::write(format, manuscript_of(middle))))) {
                chapters = middle;
            } else {
                most = middle - 1;
            }
        }
    } else {
        constexpr std::size_t megabyte = 1 << 20;
        for (std::size_t size = conversions::write(format, manuscript_of(chapters)).size(); size < megabyte;
             size = conversions::write(format, manuscript_of(chapters)).size()) {
            chapters = chapters * megabyte / size + 1;
        }
    }
    return found[format] = chapters;
}

std::string file_of(Format format) { return conversions::write(format, manuscript_of(chapters_for(format))); }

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
    for (auto _ : state) {
        auto read = conversions::read(format, bytes_of(bytes));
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
    auto const manuscript = manuscript_of(chapters_for(format));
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

// The import dialog over a window with as many files as it takes (ten), each uploaded to the
// stand-in and ready to import.
struct ImportWindow : Service, bench::HeadlessWindow {
    std::optional<vorn::Entity<workspace::transfers::import_::ImportDialog>> dialog;
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "orlith-bench-import";
    bool ready = false;

    ImportWindow()
        : HeadlessWindow({vorn::px(1440), vorn::px(900)}, [this](vorn::App& app) { app.set_global(api::GlobalRuntime{*signed_in.runtime}); })
    {
        using namespace workspace::transfers::import_;
        std::filesystem::create_directories(folder);
        std::vector<std::filesystem::path> paths;
        for (int number = 1; number <= 10; ++number) {
            paths.push_back(folder / fmt::format("Chapter {} of The Salt Road.md", number));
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
            return files.size() == 10 &&
                   std::ranges::all_of(files, [](ImportFile const& file) { return std::holds_alternative<stage::Uploaded>(file.stage); });
        });
        draw();
        draw();
    }
    ~ImportWindow()
    {
        dialog.reset();
        std::filesystem::remove_all(folder);
    }
};

void import_dialog_frame(benchmark::State& state)
{
    ImportWindow window;
    if (!window.ready) {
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
