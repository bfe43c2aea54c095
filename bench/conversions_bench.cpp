// The stand-in's manuscript conversions in and out.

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
#include "bench/random_words.h"
#include "testing/service/conversions/manuscript.h"

namespace {

namespace conversions = standin::conversions;
using conversions::Format;

// A novel's chapters: a heading each, then twelve paragraphs with a bold and an italic run; a
// chapter is about 3 KB of text.
conversions::Manuscript manuscript_of(std::size_t chapters)
{
    bench::Words words;
    conversions::Manuscript manuscript;
    for (std::size_t chapter = 1; chapter <= chapters; ++chapter) {
        manuscript.blocks.push_back({conversions::Block::Kind::Heading, 1, {{fmt::format("Chapter {}", chapter)}}});
        for (int paragraph = 0; paragraph < 12; ++paragraph) {
            conversions::Block block;
            // The plain runs carry the spaces between runs, so the bold run neither starts nor
            // ends with an added one.
            block.runs = {{words.sentence(14) + " "}, {words.sentence(3), true}, {" " + words.sentence(6) + " ", false, true},
                          {words.sentence(16)}};
            manuscript.blocks.push_back(std::move(block));
        }
    }
    return manuscript;
}

// The span only points into `text` and owns nothing, so the string must outlive its use. A
// temporary passed within one expression, as in `chapters_for`, lives until that whole expression
// is done.
std::span<std::uint8_t const> bytes_of(std::string const& text)
{
    return {reinterpret_cast<std::uint8_t const*>(text.data()), text.size()};
}

// The chapters that make a file of at least a megabyte in `format`; as a PDF, the most chapters
// an import takes (it refuses more than 200 pages), found once.
std::size_t chapters_for(Format format)
{
    // The library may call a benchmark function several times while it settles on an iteration
    // count, and three benchmarks share each format, so the search result is kept for the life of
    // the process.
    static std::map<Format, std::size_t> found;
    if (auto const known = found.find(format); known != found.end()) {
        return known->second;
    }
    std::size_t chapters = 64;
    if (format == Format::Pdf) {
        std::size_t most = 150;
        while (chapters < most) {
            // A binary search for the largest count that still reads back, between 64, taken as
            // accepted without a try, and 150. The first middle is 107; if that is refused, `most`
            // becomes 106 and the next is 85. Rounding up matters: with 64 and 65 left, rounding
            // down would try 64 forever.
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
            // Scales the count by how far the file falls short: if 64 chapters made 200,000 bytes,
            // the next try is 335 + 1 = 336. The added one makes the count grow on every pass,
            // even when the file is only just too small.
            chapters = chapters * megabyte / size + 1;
        }
    }
    return found[format] = chapters;
}

std::string file_of(Format format) { return conversions::write(format, manuscript_of(chapters_for(format))); }

std::filesystem::path written(Format format, std::string const& bytes)
{
    auto path = std::filesystem::temp_directory_path() / fmt::format("orlith-bench-manuscript.{}", conversions::name(format));
    // The unnamed stream is closed at the end of this statement, so the bytes are handed over
    // before the path is returned. An earlier file of the same name is replaced.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

void prepare(benchmark::State& state, Format format)
{
    std::string const bytes = file_of(format);
    auto const path = written(format, bytes);
    for (auto _ : state) {
        std::ifstream file(path, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        std::vector<std::uint8_t> read((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        auto upload = api::document_transfers::operations::upload_file(path, std::move(read));
        benchmark::DoNotOptimize(api::document_transfers::operations::multipart_body("orlith-boundary", upload.name, upload.bytes));
    }
    // The rate counts the bytes of the file itself, without what the multipart body adds around
    // them.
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
            // Returning here leaves the rate and the counter unset for a failed run.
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
    // Only the chapter count comes from the size search; the manuscript is built before the loop,
    // so the timing covers writing alone.
    auto const manuscript = manuscript_of(chapters_for(format));
    for (auto _ : state) {
        benchmark::DoNotOptimize(conversions::write(format, manuscript));
    }
}

}  // namespace

// The second argument becomes the end of the benchmark's name, as in prepare/docx, and the third
// is passed on as `format`. PDF files are sized by the page limit and not by the megabyte, so
// compare formats by rate and not by time.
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
