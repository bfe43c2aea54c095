// Answering a save's report to whoever waits on it, and the body a page's content is saved in.

#include "workspace/writing_view/draft.h"


namespace workspace::writing_view::draft {

void Reported::answer(SaveReport report) &&
{
    // A sender whose receiver is gone drops the value; nothing else is owed to anyone.
    sender.send(std::move(report));
}

std::string payload(document::Document const& document)
{
    std::string text = "{\"content\":";
    text += document.to_json();
    text += '}';
    return text;
}

}  // namespace workspace::writing_view::draft
