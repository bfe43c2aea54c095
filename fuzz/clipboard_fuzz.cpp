// What another program leaves on the clipboard: text, the private hash and metadata, a URI list and
// image data, in any combination and any bytes. Reading must never fail or crash, and metadata
// comes through only beside the text it was hashed with.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <map>

#include "vorn/clipboard/clipboard_format.h"
#include "vorn/clipboard/uri_list.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    std::map<std::string, std::vector<std::uint8_t>, std::less<>> offered;
    char const* const types[] = {"UTF8_STRING", "ardo-text-hash", "ardo-metadata", "text/uri-list", "image/png",
                                 "image/tiff"};
    for (char const* type : types) {
        if (input.ConsumeBool()) {
            offered[type] = input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange<std::size_t>(0, 4096));
        }
    }
    vorn::ClipboardOffer offer;
    for (auto const& [type, _] : offered) {
        offer.types.push_back(type);
    }
    offer.data_for_type = [&](std::string_view type) -> std::optional<std::vector<std::uint8_t>> {
        auto const it = offered.find(type);
        if (it == offered.end()) {
            return std::nullopt;
        }
        return it->second;
    };
    auto const item = vorn::decode_clipboard_offer(offer);
    if (!item) {
        return 0;
    }
    for (auto const& entry : item->entries) {
        if (auto const* string = std::get_if<vorn::ClipboardString>(&entry); string && string->metadata) {
            auto const& hash = offered.at("ardo-text-hash");
            auto const expected = vorn::clipboard_text_hash(string->text);
            if (hash.size() != 8 || !std::equal(expected.begin(), expected.end(), hash.begin())) {
                std::abort();
            }
        }
        if (auto const* paths = std::get_if<vorn::ExternalPaths>(&entry)) {
            for (auto const& path : paths->paths) {
                if (!path.is_absolute() || path.string().find('\0') != std::string::npos) {
                    std::abort();
                }
            }
            // What was read is written back unchanged.
            if (vorn::decode_uri_list(vorn::encode_uri_list(paths->paths)) != paths->paths) {
                std::abort();
            }
        }
    }
    return 0;
}
