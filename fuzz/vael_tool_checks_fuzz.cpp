// The tool checks over any tool name and arguments: the first line of the input is the tool, the
// rest its arguments. A call that passes is a JSON object that writes no file, and a screenshot it
// takes is bounded at 1280.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "workspace/vael/actions/tool_checks.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view const input(reinterpret_cast<char const*>(data), size);
    auto const line = input.find('\n');
    api::vael::command::UseComputer call;
    call.tool = std::string(input.substr(0, line));
    call.arguments = line == std::string_view::npos ? std::string() : std::string(input.substr(line + 1));
    auto const checked = workspace::vael::actions::tools::checked(call, "/home/writer");
    if (!checked) {
        return 0;
    }
    auto const arguments = nlohmann::json::parse(checked->arguments, nullptr, false);
    if (arguments.is_discarded() || !arguments.is_object() || workspace::vael::actions::tools::writes_files(checked->arguments)) {
        std::abort();
    }
    if (checked->screenshot) {
        auto const& bounded = checked->tool->name == "run_steps" ? arguments["observe"] : arguments;
        if (bounded.value("max_image_dimension", 0) != 1280) {
            std::abort();
        }
    }
    return 0;
}
