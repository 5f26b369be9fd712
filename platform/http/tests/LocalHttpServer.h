#pragma once
// Test helper: a cpp-httplib server on 127.0.0.1 (any free port) running on its own thread,
// plain or TLS with a freshly generated self-signed key, plus the "sha256//" pin of that key.
// Shared by the http and engine tests.

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace testing_http {

struct KeyAndCert {
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    KeyAndCert() = default;
    KeyAndCert(const KeyAndCert&) = delete;
    KeyAndCert& operator=(const KeyAndCert&) = delete;
    ~KeyAndCert() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
};

// A P-256 key and a self-signed certificate for "localhost", valid for a day.
inline std::unique_ptr<KeyAndCert> MakeSelfSigned() {
    auto kc = std::make_unique<KeyAndCert>();
    kc->key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    kc->cert = X509_new();
    X509_set_version(kc->cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(kc->cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(kc->cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(kc->cert), 24 * 3600);
    X509_set_pubkey(kc->cert, kc->key);
    X509_NAME* name = X509_get_subject_name(kc->cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
    X509_set_issuer_name(kc->cert, name);
    X509_sign(kc->cert, kc->key, EVP_sha256());
    return kc;
}

// "sha256//" + base64 of the SHA-256 of the DER SubjectPublicKeyInfo.
inline std::string PinOf(EVP_PKEY* key) {
    unsigned char* der = nullptr;
    int len = i2d_PUBKEY(key, &der);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLen = 0;
    EVP_Digest(der, static_cast<size_t>(len), digest, &digestLen, EVP_sha256(), nullptr);
    OPENSSL_free(der);
    unsigned char b64[128] = {};
    EVP_EncodeBlock(b64, digest, static_cast<int>(digestLen));
    return std::string("sha256//") + reinterpret_cast<char*>(b64);
}

class LocalHttpServer {
public:
    // Plain HTTP.
    LocalHttpServer() : server_(std::make_unique<httplib::Server>()) {}
    // HTTPS with the given key and certificate.
    explicit LocalHttpServer(const KeyAndCert& kc) : server_(std::make_unique<httplib::SSLServer>(kc.cert, kc.key)) {}
    ~LocalHttpServer() { Stop(); }

    httplib::Server& server() { return *server_; }

    // Binds to a free port and serves on a thread; false when it could not bind.
    bool Start() {
        // Idle keep-alive connections hold a server thread each; release them soon.
        server_->set_keep_alive_timeout(1);
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return false;
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        for (int i = 0; i < 500 && !server_->is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return server_->is_running();
    }
    void Stop() {
        if (thread_.joinable()) {
            server_->stop();
            thread_.join();
        }
    }
    int port() const { return port_; }
    std::string Url(const std::string& path, const char* scheme = "http") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
};

// A 127.0.0.1 port that nothing listens on (bound to a fresh socket, then released).
inline int ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof(addr);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

}  // namespace testing_http
