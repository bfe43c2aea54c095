// Preparing an answer to be read aloud.

#include "workspace/chat/read_aloud.h"

#include "workspace/chat/markdown/blocks.h"
#include "workspace/chat/markdown/speak.h"

namespace workspace::chat::read_aloud {

// Creates the application's one speaker and the empty slot for a reading, while `speakable` turns
// Markdown into the sentences to speak; a second `prepare` returns early, which keeps a reading
// under way.
void ReadAloud::prepare(vorn::App& app)
{
    if (app.has_global<ReadAloud>()) {
        return;
    }
    app.set_global(ReadAloud{std::make_shared<speech::Speaker>(), std::nullopt});
}

std::vector<std::string> speakable(std::string_view markdown)
{
    std::vector<std::string> sentences;
    for (markdown::Block const& block : markdown::blocks::read(markdown, false)) {
        // Blocks share one vector, so the sentences follow the order in which `read` returns the
        // blocks.
        markdown::speak(block, sentences);
    }
    return sentences;
}

}  // namespace workspace::chat::read_aloud
