// One stream type over plain TCP or TLS for the network code.

#include "api/byte_stream.h"

#include <boost/asio/bind_executor.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <boost/beast/websocket/teardown.hpp>

namespace api {

namespace beast = boost::beast;
using boost::system::error_code;

// Lets the header's templates run one set of operations over either transport. A constructor picks
// the `Over` instantiation for plain TCP or TLS once, and later calls reach it through the virtual
// functions of `Impl`. The header first cuts the caller's buffers to a fixed array, finds the
// executor the handler completes on and erases the handler's type. `Over` then binds that executor
// to the handler again just before starting the transport's own operation.
struct ByteStream::Impl {
    virtual ~Impl() = default;
    virtual beast::tcp_stream& tcp() = 0;
    virtual Tls* tls() = 0;
    virtual void read_some(Buffers<boost::asio::mutable_buffer> const& buffers, executor_type executor, TransferHandler handler) = 0;
    virtual void write_some(Buffers<boost::asio::const_buffer> const& buffers, executor_type executor, TransferHandler handler) = 0;
    virtual void teardown(beast::role_type role, executor_type executor, DoneHandler handler) = 0;
    virtual void teardown_now(beast::role_type role, error_code& error) = 0;
};

template <typename Stream>
struct ByteStream::Over final : Impl {
    explicit Over(Stream stream) : stream(std::move(stream)) {}

    beast::tcp_stream& tcp() override
    {
        // Chosen at compile time because the plain stream has no `next_layer()`, and a TLS stream
        // could not be returned as a `tcp_stream`.
        if constexpr (std::is_same_v<Stream, Tls>) {
            return stream.next_layer();
        } else {
            return stream;
        }
    }

    Tls* tls() override
    {
        if constexpr (std::is_same_v<Stream, Tls>) {
            return &stream;
        } else {
            return nullptr;
        }
    }

    void read_some(Buffers<boost::asio::mutable_buffer> const& buffers, executor_type executor, TransferHandler handler) override
    {
        // Only the list of buffers is handed over here; the memory they point at must stay valid
        // until the handler runs.
        stream.async_read_some(buffers, boost::asio::bind_executor(std::move(executor), std::move(handler)));
    }

    void write_some(Buffers<boost::asio::const_buffer> const& buffers, executor_type executor, TransferHandler handler) override
    {
        stream.async_write_some(buffers, boost::asio::bind_executor(std::move(executor), std::move(handler)));
    }

    void teardown(beast::role_type role, executor_type executor, DoneHandler handler) override
    {
        using beast::websocket::async_teardown;
        async_teardown(role, stream, boost::asio::bind_executor(std::move(executor), std::move(handler)));
    }

    void teardown_now(beast::role_type role, error_code& error) override
    {
        using beast::websocket::teardown;
        // Without the using-declaration, lookup would stop at this class's own `teardown` member.
        // With it, the overloads for the transport are found through the arguments' namespaces as
        // well.
        teardown(role, stream, error);
    }

    // Owned here on the heap, so moving a ByteStream leaves this address unchanged, and with it
    // what `tcp()` and `tls()` returned.
    Stream stream;
};

ByteStream::ByteStream(beast::tcp_stream stream) : impl_(std::make_unique<Over<beast::tcp_stream>>(std::move(stream))) {}
ByteStream::ByteStream(Tls stream) : impl_(std::make_unique<Over<Tls>>(std::move(stream))) {}
// The moves and the destructor are defaulted here, where `Impl` is complete. A moved-from stream
// holds a null `impl_`: it may be assigned to or destroyed, but its other methods would
// dereference null.
ByteStream::ByteStream(ByteStream&&) noexcept = default;
ByteStream& ByteStream::operator=(ByteStream&&) noexcept = default;
ByteStream::~ByteStream() = default;

// The fallback for handlers that name no executor of their own.
ByteStream::executor_type ByteStream::get_executor() noexcept { return impl_->tcp().get_executor(); }
beast::tcp_stream& ByteStream::tcp() noexcept { return impl_->tcp(); }
ByteStream::Tls* ByteStream::tls() noexcept { return impl_->tls(); }

void ByteStream::read_some(Buffers<boost::asio::mutable_buffer> const& buffers, executor_type executor, TransferHandler handler)
{
    impl_->read_some(buffers, std::move(executor), std::move(handler));
}

void ByteStream::write_some(Buffers<boost::asio::const_buffer> const& buffers, executor_type executor, TransferHandler handler)
{
    impl_->write_some(buffers, std::move(executor), std::move(handler));
}

void ByteStream::teardown(beast::role_type role, executor_type executor, DoneHandler handler)
{
    impl_->teardown(role, std::move(executor), std::move(handler));
}
void ByteStream::teardown_now(beast::role_type role, error_code& error) { impl_->teardown_now(role, error); }

void beast_close_socket(ByteStream& stream)
{
    error_code ignored;
    // Closes beneath any TLS without its goodbye, which ends operations still pending on the
    // socket. The error overload keeps a failed close from throwing.
    stream.tcp().socket().close(ignored);
}

}  // namespace api
