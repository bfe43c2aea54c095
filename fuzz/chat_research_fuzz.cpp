// The reader-lens report and the web research trail come inside an answer's metadata from the
// network. Whatever the bytes, the lens reader gives its report, none or an error, and a trail is
// none or one that keeps its rules: sources in ascending order of their ids, each with a public
// link whose host its domain names, activities of distinct ids within their limits. `public_url`
// takes the bytes as a link, and what it accepts is a public web address.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "fuzz/require.h"
#include "api/lens.h"
#include "api/web_research.h"
#include "util/json.h"

namespace {

namespace wr = api::web_research;

void check_link(util::url::Url const& url)
{
    require(url.scheme() == "http" || url.scheme() == "https");
    require(url.username().empty() && url.password().empty());
    require(wr::host_name(url).has_value());
}

void check(wr::WebResearch const& research)
{
    for (std::size_t i = 1; i < research.sources.size(); ++i) {
        require(research.sources[i - 1].id < research.sources[i].id);
    }
    for (auto const& source : research.sources) {
        require(source.id.size() == 20 && source.id.starts_with("src_"));
        check_link(source.url);
        auto const host = *wr::host_name(source.url);
        require(host == source.domain || host.ends_with("." + source.domain));
        require(wr::within(source.title, 1200));
    }
    std::set<std::string> ids;
    for (auto const& activity : research.activity) {
        require(ids.insert(activity.id).second);
        require(!activity.id.empty() && activity.id.size() <= 80);
        require(activity.queries.size() <= 3 && activity.urls.size() <= 3);
        for (auto const& url : activity.urls) {
            check_link(url);
        }
        require(!activity.error || wr::within(*activity.error, 100));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view const bytes(reinterpret_cast<char const*>(data), size);
    if (auto url = wr::public_url(bytes)) {
        check_link(*url);
    }

    auto const document = util::json::parse(bytes);
    if (!document) {
        return 0;
    }
    auto const& root = document->root();
    if (auto lens = api::lens::LensMeta::read(root)) {
        require(root.type != util::json::Value::Type::Null || !lens->has_value());
    }
    if (auto research = wr::WebResearch::lenient(root)) {
        check(*research);
    }
    return 0;
}
