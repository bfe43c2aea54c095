#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "api/document_transfers/operations.h"
#include "testing/service/conversions/manuscript.h"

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

}  // namespace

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
