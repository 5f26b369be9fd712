/*
 * Keeps one thread running the shared io_context for as long as somebody holds the instance. The
 * destructor stops the context before joining, so pending operations cannot hold it up.
 */
#include "network/NetworkThread.h"

#include <exception>
#include <mutex>

#include "platform/engine/Debug.h"

namespace GameLogic {

std::shared_ptr<NetworkThread> NetworkThread::Shared() {
    static std::mutex mutex;
    // Weak, so that this static does not keep the thread alive; after the last release the next
    // call starts a new one.
    static std::weak_ptr<NetworkThread> current;  // guarded by mutex
    std::lock_guard lock(mutex);
    auto running = current.lock();
    if (!running) {
        running = std::make_shared<NetworkThread>();
        current = running;
    }
    return running;
}

NetworkThread::NetworkThread() : work_(asio::make_work_guard(context_)) {
    thread_ = std::thread([this] {
        for (;;) {
            try {
                // Returns normally only once stopped, because work_ keeps an idle context running.
                context_.run();
                return;
            } catch (const std::exception& e) {
                // A completion handler must never end the network thread.
                engine::Debug::LogError(std::string("[Network] completion failed: ") + e.what());
            }
        }
    });
}

NetworkThread::~NetworkThread() {
    work_.reset();
    context_.stop();
    if (thread_.joinable()) thread_.join();
}

}  // namespace GameLogic
