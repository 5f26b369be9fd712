/*
 * Makes, loads and stores an Ed25519 key pair through OpenSSL and signs messages with it. Generate
 * and Load each hand a raw EVP key to the private constructor, whose shared pointer frees it with
 * the last copy. Sign and the two encoders report failure as an empty string, so a caller has to
 * test for that before using the result. WriteTo encodes both halves first, then stores the
 * private file and after it the public one.
 */
#include "tools/publish/UpdateSigningKey.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "app/Util.h"
#include "hotupdate/UpdateSignature.h"
#include "platform/engine/AtomicFileWriter.h"

namespace marlin_publish {

namespace fs = std::filesystem;

namespace {

struct BioDeleter {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct ContextDeleter {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
using Bio = std::unique_ptr<BIO, BioDeleter>;

std::string Errno(const std::string& step) { return step + ": " + std::strerror(errno); }

// One write call may take only part of the data: if 60 of 100 bytes go out, the loop carries on
// with the remaining 40. A call interrupted by a signal is repeated, and a result of 0 counts as
// failure so the loop cannot spin.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Flushing the directory makes the new name itself durable. It is best effort: the file is already
// in place, so a failure here is not reported.
void SyncDirectory(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The private key is written like every other file (temporary sibling, flushed, then made the
// target in one step), but with mode 0600 from its creation and, unless forced, by link(2), which
// refuses an existing target atomically; AtomicFileWriter gives 0644 and always replaces.
bool WriteSecretFile(const fs::path& target, std::string_view bytes, bool replace, bool* exists, std::string* error) {
    // The temporary file sits in the target's folder because rename and link work only within one
    // file system. mkstemp replaces the six X characters in place, so temp holds the real name
    // afterwards.
    std::string temp = (target.parent_path() / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());  // mode 0600
    if (fd < 0) {
        *error = Errno("create a temporary file beside " + target.string());
        return false;
    }
    bool ok = ::fchmod(fd, 0600) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // errno is turned into text before close, which could overwrite it.
    if (!ok) *error = Errno("write " + temp);
    if (::close(fd) != 0 && ok) {
        *error = Errno("close " + temp);
        ok = false;
    }
    if (ok && replace && ::rename(temp.c_str(), target.c_str()) != 0) {
        *error = Errno("rename " + temp + " to " + target.string());
        ok = false;
    } else if (ok && !replace && ::link(temp.c_str(), target.c_str()) != 0) {
        // Another process may have created the target after the check in WriteTo; this flag lets
        // the caller tell that from a write failure.
        if (errno == EEXIST) *exists = true;
        *error = Errno("link " + temp + " to " + target.string());
        ok = false;
    }
    ::unlink(temp.c_str());  // after a rename there is nothing left to remove
    if (ok) SyncDirectory(target.parent_path());
    return ok;
}

}  // namespace

void UpdateSigningKey::KeyDeleter::operator()(evp_pkey_st* key) const { EVP_PKEY_free(key); }

std::optional<UpdateSigningKey> UpdateSigningKey::Generate() {
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    if (!key) return std::nullopt;
    return UpdateSigningKey(key);
}

std::optional<UpdateSigningKey> UpdateSigningKey::Load(const fs::path& path, std::string* error) {
    Bio bio(BIO_new_file(path.c_str(), "r"));
    if (!bio) {
        *error = "cannot read the signing key " + path.string();
        return std::nullopt;
    }
    EVP_PKEY* key = PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr);
    if (!key) {
        *error = path.string() + " is not a PEM private key";
        return std::nullopt;
    }
    // The key has no owner yet at this point, so a refusal must free it by hand.
    if (EVP_PKEY_get_id(key) != EVP_PKEY_ED25519) {
        EVP_PKEY_free(key);
        *error = path.string() + " is not an Ed25519 key (make one with marlin keygen)";
        return std::nullopt;
    }
    return UpdateSigningKey(key);
}

std::string UpdateSigningKey::Sign(std::string_view message) const {
    std::unique_ptr<EVP_MD_CTX, ContextDeleter> ctx(EVP_MD_CTX_new());
    // The digest argument stays null because Ed25519 hashes the message itself, and the signature
    // must then be made in one EVP_DigestSign call rather than in pieces.
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key_.get()) != 1) return {};
    std::string signature(ResUpdate::UpdateSignature::SIGNATURE_BYTES, '\0');
    size_t length = signature.size();
    // length goes in as the buffer's capacity and comes back as the bytes written; a different
    // size is treated as failure.
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(message.data()), message.size()) != 1 ||
        length != signature.size())
        return {};
    return signature;
}

std::string UpdateSigningKey::PublicKeyBase64() const {
    std::string raw(ResUpdate::UpdateSignature::PUBLIC_KEY_BYTES, '\0');
    size_t length = raw.size();
    if (EVP_PKEY_get_raw_public_key(key_.get(), reinterpret_cast<unsigned char*>(raw.data()), &length) != 1 ||
        length != raw.size())
        return {};
    return GameLogic::Util::Base64Encode(raw);
}

std::string UpdateSigningKey::PrivateKeyPem() const {
    Bio bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_PrivateKey(bio.get(), key_.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1) return {};
    char* data = nullptr;
    // data points into the BIO's own memory, so the text is copied into a string before the BIO is
    // freed on return.
    const long size = BIO_get_mem_data(bio.get(), &data);
    return size > 0 ? std::string(data, static_cast<size_t>(size)) : std::string();
}

bool UpdateSigningKey::WriteTo(const fs::path& dir, bool force, bool* exists, std::string* error) const {
    *exists = false;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        *error = "cannot create " + dir.string() + ": " + ec.message();
        return false;
    }
    const fs::path privatePath = dir / PRIVATE_FILE;
    // An early refusal that saves the work; without force, the link call in WriteSecretFile still
    // makes the final decision.
    if (!force && fs::exists(privatePath, ec)) {
        *exists = true;
        *error = privatePath.string() + " exists";
        return false;
    }
    const std::string pem = PrivateKeyPem();
    const std::string publicKey = PublicKeyBase64();
    if (pem.empty() || publicKey.empty()) {
        *error = "OpenSSL could not write the key";
        return false;
    }
    if (!WriteSecretFile(privatePath, pem, force, exists, error)) return false;
    std::string what;
    if (auto failed = engine::AtomicFileWriter::WriteFile(dir / PUBLIC_FILE, publicKey + "\n", &what)) {
        *error = what + ": " + failed.message();
        return false;
    }
    return true;
}

}  // namespace marlin_publish
