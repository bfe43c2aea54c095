// The general error and its chain of causes.

#include "util/error.h"

namespace util {

// Builds chains of errors: wrap moves the cause into a shared, constant object beneath a new
// message, and chain and chain_text walk from this error down to the root. Copies of an error
// share its causes.
Error::Error(std::string message) : message_(std::move(message)) {}

Error Error::wrap(Error cause, std::string message)
{
    Error outer(std::move(message));
    outer.cause_ = std::make_shared<Error const>(std::move(cause));
    return outer;
}

std::vector<std::string> Error::chain() const
{
    std::vector<std::string> messages;
    for (Error const* e = this; e != nullptr; e = e->cause()) {
        messages.push_back(e->message_);
    }
    return messages;
}

std::string Error::chain_text() const
{
    std::string text;
    for (Error const* e = this; e != nullptr; e = e->cause()) {
        if (e != this) {
            text += ": ";
        }
        text += e->message_;
    }
    return text;
}

}  // namespace util
