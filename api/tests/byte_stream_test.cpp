// The byte stream carrying long buffer sequences whole and in order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include "api/byte_stream.h"

namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

// A write is given the first sixteen non-empty buffers of a sequence at a time: a sequence of
// many pieces, some of them empty (as an HTTP message's serialised header gives), arrives whole
// and in order, and a read into many buffers fills them in order.
TEST(ByteStream, CarriesSequencesOfManyBuffersWholeAndInOrder)
{
    asio::io_context context;
    tcp::acceptor acceptor(context, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    api::ByteStream writer{boost::beast::tcp_stream(context)};
    writer.tcp().connect(acceptor.local_endpoint());
    api::ByteStream reader{boost::beast::tcp_stream(acceptor.accept())};

    std::vector<std::string> pieces;
    std::string expected;
    for (int i = 0; i < 40; ++i) {
        pieces.push_back(i % 3 == 0 ? std::string() : std::to_string(i) + ",");
        expected += pieces.back();
    }
    std::vector<asio::const_buffer> out;
    for (auto const& piece : pieces) {
        out.push_back(asio::buffer(piece));
    }
    std::string received(expected.size(), '\0');
    std::vector<asio::mutable_buffer> in;
    for (std::size_t at = 0; at < received.size(); at += 2) {
        in.push_back(asio::buffer(received.data() + at, std::min<std::size_t>(2, received.size() - at)));
    }

    std::size_t written = 0;
    std::size_t read = 0;
    asio::async_write(writer, out, [&](boost::system::error_code error, std::size_t size) {
        EXPECT_FALSE(error) << error.message();
        written = size;
    });
    asio::async_read(reader, in, [&](boost::system::error_code error, std::size_t size) {
        EXPECT_FALSE(error) << error.message();
        read = size;
    });
    context.run();

    EXPECT_EQ(written, expected.size());
    EXPECT_EQ(read, expected.size());
    EXPECT_EQ(received, expected);
}

}  // namespace
