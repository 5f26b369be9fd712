// A stand-in log server for whole-client runs: an HTTP server on a free 127.0.0.1 port that
// answers "ok" to every GET and POST and writes each request to standard output as one line,
// "GET <target>" or "POST <target> <body>" (line breaks in the body shown as \r and \n).
// The first line is "listening on 127.0.0.1:<port>". It stops on SIGINT or SIGTERM, and on its
// own after the given number of seconds (default 120), so a test that forgets it cannot hang.
// Usage: e2e_request_recorder [SECONDS]

#include <httplib.h>
#include <signal.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

namespace {

std::string OneLine(const std::string& text) {
    std::string line;
    for (char c : text) {
        if (c == '\r') {
            line += "\\r";
        } else if (c == '\n') {
            line += "\\n";
        } else {
            line += c;
        }
    }
    return line;
}

class Recorder {
public:
    void Write(const std::string& line) {
        std::lock_guard lock(mutex_);
        std::cout << line << std::endl;
    }

private:
    std::mutex mutex_;  // guards: writes to std::cout
};

// Waits for SIGINT or SIGTERM for at most `seconds`; says on standard error which came first.
void WaitForStop(const sigset_t& stopSignals, long seconds) {
    timespec timeout{seconds, 0};
    int signal = -1;
    do {
        signal = sigtimedwait(&stopSignals, nullptr, &timeout);
    } while (signal < 0 && errno == EINTR);
    if (signal < 0) {
        std::cerr << "request recorder: stopping after " << seconds << " s\n";
    } else {
        std::cerr << "request recorder: stopping on signal " << signal << "\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    const long seconds = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 120;
    if (argc > 2 || seconds <= 0) {
        std::cerr << "usage: e2e_request_recorder [SECONDS]\n";
        return 2;
    }
    // Blocked before the server's threads start, so only sigtimedwait below takes them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    Recorder recorder;
    httplib::Server server;
    server.Get(".*", [&](const httplib::Request& req, httplib::Response& res) {
        recorder.Write("GET " + OneLine(req.target));
        res.set_content("ok", "text/plain");
    });
    server.Post(".*", [&](const httplib::Request& req, httplib::Response& res) {
        recorder.Write("POST " + OneLine(req.target) + " " + OneLine(req.body));
        res.set_content("ok", "text/plain");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) {
        std::cerr << "request recorder: cannot bind to 127.0.0.1\n";
        return 1;
    }
    recorder.Write("listening on 127.0.0.1:" + std::to_string(port));
    std::thread serving([&] { server.listen_after_bind(); });
    WaitForStop(stopSignals, seconds);
    server.stop();
    serving.join();
    return 0;
}
