// Finding, reading and importing the writer's documents.

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <zip.h>

#include "api/vael/run.h"
#include "bench/random_words.h"
#include "computer/docx/docx.h"
#include "computer/find.h"
#include "computer/importing.h"
#include "computer/read.h"
#include "testing/service/conversions/manuscript.h"

namespace {

namespace fs = std::filesystem;
// This is the binary megabyte, 1,048,576 bytes, so the `16 * megabyte` bound in `windowed` is
// exactly 16 MiB, and the PDF share in `file_of` is 699,050 bytes after integer division.
constexpr std::size_t megabyte = 1 << 20;

// The folder every fixture of this run is made in, removed at exit.
struct Scratch {
    // The process id in the name keeps two runs at the same time out of each other's folder, which
    // matters because either one removes its whole folder when it ends.
    fs::path root = fs::temp_directory_path() / fmt::format("orlith-files-bench-{}", ::getpid());
    Scratch() { fs::create_directories(root); }
    ~Scratch() { fs::remove_all(root); }
};

// The folder is made on the first call and removed during normal static destruction, so a run
// whose filter picks only `windowed` never creates it.
Scratch& scratch()
{
    static Scratch made;
    return made;
}

// A novel's chapters of about 3 KB each: a title and twelve paragraphs.
struct Chapter {
    std::string title;
    std::vector<std::string> paragraphs;
};

// Adds whole chapters until the paragraphs reach `bytes`. The total is checked only between
// chapters, so the result may overshoot by up to one chapter, and zero bytes gives an empty book.
std::vector<Chapter> chapters(std::size_t bytes)
{
    bench::Words words;
    std::vector<Chapter> made;
    std::size_t total = 0;
    while (total < bytes) {
        Chapter chapter{fmt::format("Chapter {}", made.size() + 1), {}};
        for (int paragraph = 0; paragraph < 12; ++paragraph) {
            chapter.paragraphs.push_back(words.sentence(14) + " " + words.sentence(9) + " " + words.sentence(16));
            // The 2 stands for the blank line that the plain text forms put after a paragraph.
            // Titles and the markup of other forms are not counted, so files come out somewhat
            // larger than asked for.
            total += chapter.paragraphs.back().size() + 2;
        }
        made.push_back(std::move(chapter));
    }
    return made;
}

// Replaces any file of that name in the scratch folder. The stream is a temporary, so it is
// flushed and closed at the end of its statement, before the path is handed to a reader.
fs::path written(std::string const& name, std::string const& bytes)
{
    auto path = scratch().root / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// Fit for element text only: quotes pass through unchanged, so the result must not go inside an
// attribute value. For example, `a<b&c` becomes `a&lt;b&amp;c`.
std::string escaped_xml(std::string_view text)
{
    std::string out;
    for (char c : text) {
        out += c == '<' ? "&lt;" : c == '&' ? "&amp;" : std::string(1, c);
    }
    return out;
}

// Gives the DOCX and PDF writers the same structure: one heading block per chapter, then a block
// per paragraph that keeps the default kind and holds a single run.
computer::docx::Document document_of(std::vector<Chapter> const& book)
{
    computer::docx::Document document;
    for (auto const& chapter : book) {
        document.blocks.push_back({computer::docx::Block::Kind::Heading, 1, {{chapter.title}}});
        for (auto const& paragraph : chapter.paragraphs) {
            computer::docx::Block block;
            block.runs = {{paragraph}};
            document.blocks.push_back(std::move(block));
        }
    }
    return document;
}

std::string zipped(std::vector<std::pair<char const*, std::string>> const& entries)
{
    // Every call reuses this one name. That works because the archive is returned as bytes, and
    // ZIP_TRUNCATE discards what an earlier call left.
    auto const path = scratch().root / "archive.zip";
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (auto const& [name, text] : entries) {
        // The final 0 leaves ownership of the buffer with the caller. libzip reads it only in
        // `zip_close`, so `entries` must stay alive and unchanged until then.
        zip_source_t* source = zip_source_buffer(archive, text.data(), text.size(), 0);
        zip_file_add(archive, name, source, ZIP_FL_OVERWRITE);
    }
    // The archive is written to disk here, so the file can be read back only after this call.
    zip_close(archive);
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// About a megabyte of a novel in the kind's own form.
fs::path file_of(std::string const& kind)
{
    // The library may call a benchmark function several times while it settles on an iteration
    // count. Remembering the path builds each kind once, and `read_kind` and `prepare_kind` then
    // share the same file.
    static std::map<std::string, fs::path> made;
    if (auto const known = made.find(kind); known != made.end()) {
        return known->second;
    }
    // Set in type, a megabyte of PDF holds about two thirds of a megabyte of text.
    auto const book = chapters(kind == "pdf" ? megabyte * 2 / 3 : megabyte);
    // A kind that matches no branch below leaves this empty, and an empty file is written and
    // remembered for it.
    std::string bytes;
    if (kind == "txt" || kind == "md" || kind == "fountain") {
        for (auto const& chapter : book) {
            bytes += (kind == "md" ? "# " : "") + chapter.title + "\n\n";
            for (auto const& paragraph : chapter.paragraphs) {
                bytes += paragraph + "\n\n";
            }
        }
    } else if (kind == "rtf") {
        // The brace opened here encloses the whole document and is closed after the last chapter.
        bytes = "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Times;}}\\f0 ";
        for (auto const& chapter : book) {
            bytes += "{\\b " + chapter.title + "}\\par ";
            for (auto const& paragraph : chapter.paragraphs) {
                bytes += paragraph + "\\par ";
            }
        }
        bytes += "}";
    } else if (kind == "html") {
        bytes = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>";
        for (auto const& chapter : book) {
            bytes += "<h1>" + chapter.title + "</h1>";
            for (auto const& paragraph : chapter.paragraphs) {
                bytes += "<p>" + escaped_xml(paragraph) + "</p>";
            }
        }
        bytes += "</body></html>";
    } else if (kind == "docx") {
        auto const docx = computer::docx::write(document_of(book));
        bytes.assign(docx.begin(), docx.end());
    } else if (kind == "odt") {
        std::string content = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
                              "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                              "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:text>";
        for (auto const& chapter : book) {
            content += "<text:h text:outline-level=\"1\">" + chapter.title + "</text:h>";
            for (auto const& paragraph : chapter.paragraphs) {
                content += "<text:p>" + escaped_xml(paragraph) + "</text:p>";
            }
        }
        content += "</office:text></office:body></office:document-content>";
        // Entries are added in the order of this list, which puts `mimetype` first, where
        // OpenDocument expects it.
        bytes = zipped({{"mimetype", "application/vnd.oasis.opendocument.text"}, {"content.xml", content}});
    } else if (kind == "fdx") {
        bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><FinalDraft DocumentType=\"Script\"><Content>";
        for (auto const& chapter : book) {
            bytes += "<Paragraph Type=\"Scene Heading\"><Text>" + chapter.title + "</Text></Paragraph>";
            for (auto const& paragraph : chapter.paragraphs) {
                bytes += "<Paragraph Type=\"Action\"><Text>" + escaped_xml(paragraph) + "</Text></Paragraph>";
            }
        }
        bytes += "</Content></FinalDraft>";
    } else if (kind == "pdf") {
        bytes = standin::conversions::write_pdf(document_of(book));
    }
    // The kind doubles as the extension, as in `Manuscript.rtf`. The right side is evaluated
    // first, so if writing throws, no empty path is remembered.
    return made[kind] = written("Manuscript." + kind, bytes);
}

void read_kind(benchmark::State& state, std::string const& kind)
{
    // The fixture is built before the loop, so its cost stays out of the timing.
    auto const path = file_of(kind);
    for (auto _ : state) {
        auto text = computer::read(path);
        if (!text) {
            // `SkipWithError` does not leave the loop by itself, so the return has to follow it.
            state.SkipWithError(text.error().text().c_str());
            return;
        }
        benchmark::DoNotOptimize(text);
    }
    // Reports the real size on disk, which for zipped kinds such as docx differs from the amount
    // of text put in.
    state.counters["file_bytes"] = static_cast<double>(fs::file_size(path));
}

void prepare_kind(benchmark::State& state, std::string const& kind)
{
    auto const path = file_of(kind);
    auto const folder = scratch().root / "prepared";
    for (auto _ : state) {
        auto made = computer::importing::prepare(path, folder);
        if (!made) {
            state.SkipWithError(made.error().text().c_str());
            return;
        }
        // Removing the output is kept out of the timing, and it lets the next iteration start
        // without the folder, as the first did. `made` is destroyed after timing resumes, so that
        // cost is counted.
        state.PauseTiming();
        fs::remove_all(folder);
        state.ResumeTiming();
    }
    state.counters["file_bytes"] = static_cast<double>(fs::file_size(path));
}

// A Scrivener-format project whose draft holds 500 documents of about 2 KB each.
void scrivener_project(benchmark::State& state)
{
    // Unlike the files of `file_of`, the project is written again on each call of this function,
    // though always before the timed loop.
    auto const project = scratch().root / "Novel.scriv";
    bench::Words words;
    std::string binder = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ScrivenerProject><Binder>"
                         "<BinderItem UUID=\"DRAFT\" Type=\"DraftFolder\"><Title>Draft</Title><Children>";
    for (int document = 0; document < 500; ++document) {
        // The id, from D0000 to D0499, ties a binder item to its text: the same string names the
        // item and its folder under `Files/Data`, so the two must stay equal.
        auto const uuid = fmt::format("D{:04}", document);
        binder += fmt::format("<BinderItem UUID=\"{}\" Type=\"Text\"><Title>Scene {}</Title></BinderItem>", uuid, document + 1);
        fs::create_directories(project / "Files" / "Data" / uuid);
        std::string text = "{\\rtf1\\ansi ";
        for (int paragraph = 0; paragraph < 6; ++paragraph) {
            text += words.sentence(30) + " " + words.sentence(20) + "\\par ";
        }
        std::ofstream(project / "Files" / "Data" / uuid / "content.rtf", std::ios::binary) << text << "}";
    }
    binder += "</Children></BinderItem></Binder></ScrivenerProject>";
    std::ofstream(project / "Novel.scrivx", std::ios::binary) << binder;
    for (auto _ : state) {
        // `read` is given the project folder here, not a single file.
        auto text = computer::read(project);
        if (!text) {
            state.SkipWithError(text.error().text().c_str());
            return;
        }
        benchmark::DoNotOptimize(text);
    }
}

// The companion's window into a text of 16 MiB, from its middle.
void windowed(benchmark::State& state)
{
    bench::Words words;
    std::string whole;
    // Each piece is made before the size check, so the text stops at or just under 16 MiB and
    // never passes it. In UTF-8 each accented letter takes two bytes, so byte offsets and
    // character counts drift apart along the text.
    for (std::string piece = words.sentence(20) + " \u00E9t\u00E9 "; whole.size() + piece.size() <= 16 * megabyte;
         piece = words.sentence(20) + " \u00E9t\u00E9 ") {
        whole += piece;
    }
    for (auto _ : state) {
        // Position 4,000,000 lies well inside the text whether it is counted in bytes or in
        // characters.
        benchmark::DoNotOptimize(api::vael::run::file_window("~/Documents/Long.txt", whole, 4'000'000));
    }
}

// A search of a home of 50,000 files in 500 folders, few of them named for the query.
void search(benchmark::State& state)
{
    auto const home = scratch().root / "home";
    for (int folder = 0; folder < 500; ++folder) {
        auto const at = home / fmt::format("Documents/Drafts {}", folder);
        fs::create_directories(at);
        for (int file = 0; file < 100; ++file) {
            // Only the first file of folders 0, 50, up to 450 gets a Chapter name, which makes 10
            // among the 50,000. The others are notes of one byte.
            auto const name = file == 0 && folder % 50 == 0 ? fmt::format("Chapter {}.docx", folder) : fmt::format("note {}.txt", file);
            std::ofstream(at / name) << "x";
        }
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(computer::search("chapter", home));
    }
}

}  // namespace

// The second argument names the case, giving `read_kind/txt`, and the third is passed to the
// function as `kind`.
BENCHMARK_CAPTURE(read_kind, txt, std::string("txt"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(read_kind, md, std::string("md"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(read_kind, fountain, std::string("fountain"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(read_kind, rtf, std::string("rtf"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(read_kind, html, std::string("html"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(read_kind, docx, std::string("docx"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(read_kind, odt, std::string("odt"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(read_kind, fdx, std::string("fdx"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(read_kind, pdf, std::string("pdf"))->Unit(benchmark::kMillisecond);
// In a full run these find the files already made by the read cases. When a filter selects them
// alone, `file_of` builds what they need.
BENCHMARK_CAPTURE(prepare_kind, txt, std::string("txt"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(prepare_kind, md, std::string("md"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(prepare_kind, fountain, std::string("fountain"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(prepare_kind, rtf, std::string("rtf"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(prepare_kind, html, std::string("html"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(prepare_kind, docx, std::string("docx"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(prepare_kind, odt, std::string("odt"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(prepare_kind, fdx, std::string("fdx"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(prepare_kind, pdf, std::string("pdf"))->Unit(benchmark::kMillisecond);
BENCHMARK(scrivener_project)->Unit(benchmark::kMillisecond);
BENCHMARK(windowed)->Unit(benchmark::kMillisecond);
BENCHMARK(search)->Unit(benchmark::kMillisecond);
