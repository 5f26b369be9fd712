// The sample game server under many connections: it goes on accepting after the process ran
// out of file descriptors for a while (a load run that outgrew the limit).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "tools/gameserver/GameServer.h"

namespace marlin_tools {
namespace {

const GameLogic::TEA::Key KEY = {1, 2, 3, 4};

size_t OpenDescriptors() {
    size_t count = 0;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator("/proc/self/fd", ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        ++count;
    return count;
}

TEST(GameServerCapacityTest, GoesOnAcceptingAfterDescriptorsRanOut) {
#if defined(__SANITIZE_ADDRESS__)
    // UndefinedBehaviorSanitizer (built together with AddressSanitizer) checks every virtual
    // call through a pipe, which a full descriptor table refuses, and reports a false fault;
    // this test runs in the plain and the ThreadSanitizer builds.
    GTEST_SKIP() << "not under AddressSanitizer + UndefinedBehaviorSanitizer";
#endif
    GameServer server(KEY);
    std::atomic<bool> acceptFailed{false};
    server.SetLog([&](const std::string& line) {
        if (line.starts_with("accept failed")) acceptFailed = true;
    });
    asio::io_context context;
    asio::ip::tcp::socket client(context);
    client.open(asio::ip::tcp::v4());

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit low = saved;
    low.rlim_cur = OpenDescriptors() + 32;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    // Every descriptor taken: the server's accept of the connection below fails.
    std::vector<int> fillers;
    for (int fd; (fd = ::open("/dev/null", O_RDONLY)) >= 0;) fillers.push_back(fd);
    std::error_code connectError;
    client.connect({asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(server.port())}, connectError);
    for (int i = 0; i < 200 && !acceptFailed; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    for (int fd : fillers) ::close(fd);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);

    ASSERT_FALSE(connectError) << connectError.message();
    EXPECT_TRUE(acceptFailed.load());
    EXPECT_TRUE(server.WaitForConnections(1, 5000));
}

}  // namespace
}  // namespace marlin_tools
