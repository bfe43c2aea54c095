// Recording what an assist feature did in the assist memory.

#include "assist/assistant.h"

#include "vorn/app/context.h"

namespace assist {

void Assistant::record(host::AppliedKind kind, std::optional<std::string> model, std::string text, std::string replaced,
                       vorn::App& app) const
{
    if (text.empty()) {
        return;
    }
    host::Applied applied{project_id, page_id, std::move(text), std::move(replaced), std::move(model), kind};
    host.update(app, [&](host::AssistHost&, vorn::Context<host::AssistHost>& cx) {
        cx.emit(host::HostRequest{host::requests::Record{std::move(applied)}});
    });
}

}  // namespace assist
