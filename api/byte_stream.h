#pragma once

// One stream type over plain TCP or TLS, for the network code's Beast operations. A WebSocket or
// an HTTP exchange written against two transports is generated twice, and each of its composed
// operations again for every layer below it; against this one type it is generated once, and the
// transports' own reads and writes once here (byte_stream.cpp), behind a type-erased handler.
// Like io_context.h, for the .cpp files of network code only: it brings in Asio and Beast.

#include <array>
#include <cstddef>
#include <memory>
#include <utility>

#include <boost/asio/any_completion_handler.hpp>
#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/associated_executor.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/buffer.hpp>
#include <boost/asio/ssl/stream.hpp>
#include <boost/beast/core/role.hpp>
#include <boost/beast/core/tcp_stream.hpp>

namespace api {

class ByteStream {
public:
    using executor_type = boost::asio::any_io_executor;
    using Tls = boost::asio::ssl::stream<boost::beast::tcp_stream>;
    using TransferHandler = boost::asio::any_completion_handler<void(boost::system::error_code, std::size_t)>;
    using DoneHandler = boost::asio::any_completion_handler<void(boost::system::error_code)>;

    // The first non-empty buffers of a sequence, which is what one read or write of some bytes is
    // given: it may move fewer bytes than offered, and the loops that call it go on with the rest.
    template <typename Buffer>
    struct Buffers {
        static constexpr std::size_t most = 16;
        std::array<Buffer, most> buffers;
        std::size_t count = 0;

        Buffer const* begin() const noexcept { return buffers.data(); }
        Buffer const* end() const noexcept { return buffers.data() + count; }
    };

    explicit ByteStream(boost::beast::tcp_stream stream);
    explicit ByteStream(Tls stream);
    ByteStream(ByteStream&&) noexcept;
    ByteStream& operator=(ByteStream&&) noexcept;
    ~ByteStream();

    executor_type get_executor() noexcept;
    // The connection under any TLS: for connecting, its options and cutting it.
    boost::beast::tcp_stream& tcp() noexcept;
    // The TLS layer, for its handshake; null over plain TCP.
    Tls* tls() noexcept;

    template <typename MutableBuffers, typename Token>
    auto async_read_some(MutableBuffers const& buffers, Token&& token)
    {
        return transfer<boost::asio::mutable_buffer>(&ByteStream::read_some, buffers, std::forward<Token>(token));
    }

    template <typename ConstBuffers, typename Token>
    auto async_write_some(ConstBuffers const& buffers, Token&& token)
    {
        return transfer<boost::asio::const_buffer>(&ByteStream::write_some, buffers, std::forward<Token>(token));
    }

    // A WebSocket's end of the connection (found by Beast through argument-dependent lookup):
    // TLS says goodbye first, then the connection closes.
    friend void teardown(boost::beast::role_type role, ByteStream& stream, boost::system::error_code& error)
    {
        stream.teardown_now(role, error);
    }
    template <typename Handler>
    friend void async_teardown(boost::beast::role_type role, ByteStream& stream, Handler&& handler)
    {
        auto executor = stream.executor_of(handler);
        stream.teardown(role, std::move(executor), DoneHandler(std::forward<Handler>(handler)));
    }
    // What a WebSocket's time limits and failures close.
    friend void beast_close_socket(ByteStream& stream);

private:
    struct Impl;
    template <typename Stream>
    struct Over;

    template <typename Buffer, typename Sequence>
    static Buffers<Buffer> first_of(Sequence const& sequence)
    {
        Buffers<Buffer> first;
        for (auto it = boost::asio::buffer_sequence_begin(sequence);
             it != boost::asio::buffer_sequence_end(sequence) && first.count < first.most; ++it) {
            Buffer buffer(*it);
            if (buffer.size() > 0) {
                first.buffers[first.count++] = buffer;
            }
        }
        return first;
    }

    // The executor a handler completes on, kept beside it: a type-erased handler's own is one that
    // the transports' operations cannot post to, so they are given the handler bound to this.
    template <typename Handler>
    executor_type executor_of(Handler const& handler)
    {
        return boost::asio::get_associated_executor(handler, get_executor());
    }

    template <typename Buffer, typename Sequence, typename Token>
    auto transfer(void (ByteStream::*operation)(Buffers<Buffer> const&, executor_type, TransferHandler), Sequence const& sequence,
                  Token&& token)
    {
        return boost::asio::async_initiate<Token, void(boost::system::error_code, std::size_t)>(
            [this, operation](auto handler, Buffers<Buffer> const& first) {
                auto executor = executor_of(handler);
                (this->*operation)(first, std::move(executor), TransferHandler(std::move(handler)));
            },
            token, first_of<Buffer>(sequence));
    }

    void read_some(Buffers<boost::asio::mutable_buffer> const& buffers, executor_type executor, TransferHandler handler);
    void write_some(Buffers<boost::asio::const_buffer> const& buffers, executor_type executor, TransferHandler handler);
    void teardown(boost::beast::role_type role, executor_type executor, DoneHandler handler);
    void teardown_now(boost::beast::role_type role, boost::system::error_code& error);

    std::unique_ptr<Impl> impl_;
};

}  // namespace api
