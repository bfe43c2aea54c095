// Sending a request under a time limit, abandoning the exchange when the limit runs out first.

#include "access/time_limit.h"

#include <boost/asio/steady_timer.hpp>

#include "api/io_context.h"

namespace access_proxy {

api::Call<std::optional<api::HttpResult>> within(api::HttpClient const& http, api::Request request,
                                                 std::chrono::milliseconds limit)
{
    api::Completer<std::optional<api::HttpResult>> done;
    auto exchange = std::make_shared<api::Call<api::HttpResult>>(http.execute(std::move(request)));
    auto timer = std::make_shared<boost::asio::steady_timer>(api::io_context(http.runtime()), limit);
    // Whichever ends first completes the call; the other finds it finished.
    exchange->on_done([done, timer](api::HttpResult reply) {
        timer->cancel();
        done.complete(std::move(reply));
    });
    timer->async_wait([done, exchange](boost::system::error_code error) {
        if (error) {
            return;
        }
        exchange->abort();
        done.complete(std::nullopt);
    });
    done.set_abort([exchange, timer] {
        timer->cancel();
        exchange->abort();
    });
    return done.call();
}

}  // namespace access_proxy
