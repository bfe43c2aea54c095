// The guide-mode instruction chooser over any guidance (variants of any bytes, broken UTF-8
// included) and any look at a window: one instruction always, a target only when it is shown.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "companion/guidance/instructions.h"

namespace {

using namespace workspace::vael::guidance::instructions;

// Turns the fuzzer's input into choices, read front to back. It borrows the input, which must
// outlive it, and at_ never passes size_.
class Bytes {
public:
    Bytes(std::uint8_t const* data, std::size_t size) : data_(data), size_(size) {}
    // Once the input runs out this answers 0 without moving on, so a short input still gives a
    // complete, repeatable case.
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::string text()
    {
        // Asks for 0 to 39 bytes but settles for what is left: a length byte of 45 asks for 5, and
        // with 3 remaining the text has 3.
        std::size_t const length = byte() % 40;
        std::string out;
        for (std::size_t i = 0; i < length && at_ < size_; ++i) {
            out.push_back(static_cast<char>(data_[at_++]));
        }
        return out;
    }
    // Mostly ids the rules ask about, so that the rules' branches are reached.
    std::string id()
    {
        static constexpr char const* known[] = {"editor.options", "editor.appearance", "editor.rewrite.define", "editor.rewrite.polish",
                                                "editor.caret", "editor.caret.option.x", "export.create", "export.format",
                                                "settings.voice.vevuz-uvorad", "settings.profile", "editor.compact", "app.library",
                                                "editor.document", "editor.rewrite.option.flow", "settings.models", "project.rename"};
        // Values below 200 wrap round the table, so 18 gives known[2], "editor.rewrite.define";
        // 200 and above give free text, which may be empty.
        std::uint8_t const pick = byte();
        return pick < 200 ? known[pick % std::size(known)] : text();
    }
    bool more() const { return at_ < size_; }

private:
    std::uint8_t const* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    Bytes in(data, size);
    api::vael::context::Guidance guidance;
    guidance.capability = static_cast<api::vael::context::Capability>(in.byte() % 29);
    // The low five bits decide which optional fields are set. Bit 32 decides whether page_empty is
    // set and bit 64 gives its value, so 64 without 32 has no effect.
    std::uint8_t const flags = in.byte();
    if (flags & 1) {
        guidance.variant = in.text();
    }
    if (flags & 2) {
        guidance.format = static_cast<api::vael::command::ExportFormat>(in.byte() % 4);
    }
    if (flags & 4) {
        guidance.scope = static_cast<api::vael::command::ExportScope>(in.byte() % 2);
    }
    if (flags & 8) {
        guidance.field = api::vael::context::ProfileField::name;
    }
    if (flags & 16) {
        guidance.target = static_cast<api::vael::run::Renamed>(in.byte() % 2);
    }
    Glance glance;
    if (flags & 32) {
        glance.page_empty = (flags & 64) != 0;
    }
    glance.selected = (flags & 128) != 0;
    // Each pass uses at least one byte, so the loop ends even without the cap. Ids may repeat,
    // with differing readiness.
    while (in.more() && glance.targets.size() < 100) {
        bool const ready = in.byte() % 4 != 0;
        glance.targets.push_back({in.id(), "a control", ready});
    }
    auto const pointer = choose(guidance, glance);
    if (pointer.instruction.empty() || (pointer.target && !glance.ready(*pointer.target))) {
        std::abort();
    }
    return 0;
}
