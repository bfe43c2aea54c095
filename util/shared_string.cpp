// Assigning, copying and releasing the UI string's three forms.

#include "util/shared_string.h"

#include <new>

namespace util {

void SharedString::assign(std::string_view text)
{
    if (text.size() <= inline_capacity) {
        form_ = Form::Inline;
        // An empty view may carry no pointer at all (a parser's empty link does), which memcpy
        // must not be given even for no bytes.
        if (!text.empty()) {
            std::memcpy(inline_.bytes, text.data(), text.size());
        }
        inline_.size = static_cast<std::uint8_t>(text.size());
        return;
    }
    void* memory = ::operator new(sizeof(Block) + text.size());
    auto* block = new (memory) Block{{1}, text.size()};
    std::memcpy(block->bytes(), text.data(), text.size());
    form_ = Form::Shared;
    shared_ = block;
}

void SharedString::copy_from(SharedString const& other) noexcept
{
    form_ = other.form_;
    switch (form_) {
    case Form::Inline: inline_ = other.inline_; break;
    case Form::Static: static_ = other.static_; break;
    case Form::Shared:
        shared_ = other.shared_;
        shared_->count.fetch_add(1, std::memory_order_relaxed);
        break;
    }
}

void SharedString::move_from(SharedString& other) noexcept
{
    form_ = other.form_;
    switch (form_) {
    case Form::Inline: inline_ = other.inline_; break;
    case Form::Static: static_ = other.static_; break;
    case Form::Shared: shared_ = other.shared_; break;
    }
    // The moved-from value becomes the empty static string so its destructor has nothing to do.
    other.form_ = Form::Static;
    other.static_ = {"", 0};
}

void SharedString::release() noexcept
{
    if (form_ == Form::Shared && shared_->count.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        shared_->~Block();
        ::operator delete(shared_);
    }
}

}  // namespace util
