// `marlin new DIR`: writes a minimal game (content with a bundle and a prefab, the scripts the
// client runs, the settings, a manifest and a README) that publishes and runs as it is.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include "platform/engine/AtomicFileWriter.h"
#include "tools/marlin/Commands.h"
#include "tools/marlin/ExitStatus.h"
#include "tools/marlin/GameTemplate.h"
#include "tools/marlin/OutputOptions.h"

namespace marlin_cli {

namespace {

namespace fs = std::filesystem;

struct NewOptions {
    std::string dir;
    OutputOptions output;
};

// A key made for this game only: RSA 2048, PKCS#8 DER in base64 on one line.
std::string NewPrivateKey() {
    // Failure at any step gives an empty string, which MakeGame tests for.
    EVP_PKEY* key = EVP_RSA_gen(2048);
    if (!key) return {};
    std::string encoded;
    if (PKCS8_PRIV_KEY_INFO* info = EVP_PKEY2PKCS8(key)) {
        unsigned char* der = nullptr;
        // Given a null pointer, the call allocates the buffer itself, so it is released with
        // OPENSSL_free below.
        const int length = i2d_PKCS8_PRIV_KEY_INFO(info, &der);
        if (length > 0) {
            // Base64 turns each started group of 3 bytes into 4 characters, and EVP_EncodeBlock
            // adds a closing NUL: 10 bytes need 4 * 4 + 1 = 17.
            encoded.resize(4 * ((static_cast<size_t>(length) + 2) / 3) + 1);
            const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()), der, length);
            // The returned length leaves out the NUL, so this cuts it off again.
            encoded.resize(written > 0 ? static_cast<size_t>(written) : 0);
        }
        OPENSSL_free(der);
        PKCS8_PRIV_KEY_INFO_free(info);
    }
    EVP_PKEY_free(key);
    return encoded;
}

// Gives 16 random bytes as 32 lowercase hex digits, the high half of each byte first: 0xA7 becomes
// "a7". Empty when OpenSSL has no random bytes to give.
std::string NewAppKey() {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) return {};
    static const char digits[] = "0123456789abcdef";
    std::string key;
    for (unsigned char b : bytes) {
        key += digits[b >> 4];
        key += digits[b & 15];
    }
    return key;
}

// 23 letters and digits: the salt that signs the configuration requests.
std::string NewSigningSalt() {
    unsigned char bytes[23];
    if (RAND_bytes(bytes, sizeof bytes) != 1) return {};
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string salt;
    // sizeof counts the closing NUL, hence the -1, which leaves 62 characters. A byte of 200 gives
    // 200 % 62 = 14, the letter 'O'.
    for (unsigned char b : bytes) salt += alphabet[b % (sizeof alphabet - 1)];
    return salt;
}

// The values go in without JSON escaping. That works because hex, base64 and alphanumeric text
// contain no quotes or backslashes; a value of another kind would need escaping.
std::string DeploymentFile(const std::string& appKey, const std::string& privateKey, const std::string& salt) {
    return "{\n"
           "  \"_comment\": \"Values of one deployment. The keys were made for this game by marlin new; keep them out of "
           "version control if they guard anything real.\",\n"
           "  \"logServerHost\": \"127.0.0.1\",\n"
           "  \"appKey\": \"" + appKey + "\",\n"
           "  \"privateKey\": \"" + privateKey + "\",\n"
           "  \"signingSalt\": \"" + salt + "\",\n"
           "  \"buglyAndroidAppId\": \"\",\n"
           "  \"buglyIosAppId\": \"\"\n"
           "}\n";
}

bool Write(const fs::path& path, const std::string& text) {
    std::error_code ec;
    // The error is not looked at here, because a folder that could not be made shows up as a
    // failed write just below.
    fs::create_directories(path.parent_path(), ec);
    std::string what;
    if (auto error = engine::AtomicFileWriter::WriteFile(path, text, &what)) {
        std::fprintf(stderr, "marlin new: cannot write %s: %s\n", path.string().c_str(), error.message().c_str());
        return false;
    }
    return true;
}

int MakeGame(const NewOptions& options) {
    const fs::path dir = options.dir;
    std::error_code ec;
    // A missing path or an empty folder is accepted; a file or a folder with content is refused,
    // so no existing work is overwritten. The ec overloads report errors without throwing.
    if (fs::exists(dir, ec) && !(fs::is_directory(dir, ec) && fs::is_empty(dir, ec))) {
        std::fprintf(stderr, "marlin new: %s already exists and is not an empty folder; nothing written\n",
                     options.dir.c_str());
        return EXIT_USAGE;
    }
    const std::string appKey = NewAppKey();
    const std::string privateKey = NewPrivateKey();
    const std::string salt = NewSigningSalt();
    // All keys are made before the first write, so a failure here leaves the disk untouched.
    if (appKey.empty() || privateKey.empty() || salt.empty()) {
        std::fprintf(stderr, "marlin new: cannot make the game's keys (OpenSSL)\n");
        return EXIT_JOB_FAILED;
    }
    for (const TemplateFile& file : GameTemplateFiles()) {
        // The first failed write ends the command, and files written before it stay in the folder.
        if (!Write(dir / file.path, file.text)) return EXIT_JOB_FAILED;
        if (options.output.Level() == Verbosity::Verbose) std::printf("  %s\n", (dir / file.path).string().c_str());
    }
    // Written apart from the template files because its text depends on the new keys.
    if (!Write(dir / "settings/deploy.json", DeploymentFile(appKey, privateKey, salt))) return EXIT_JOB_FAILED;
    if (options.output.Level() != Verbosity::Quiet) {
        fs::path clean = dir.lexically_normal();
        // A trailing slash leaves an empty file name after normalising. Without this step the hint
        // would suggest "mygame/-package" instead of "mygame-package".
        if (clean.filename().empty()) clean = clean.parent_path();  // "mygame/"
        const std::string name = clean.string();
        std::printf("marlin new: wrote a game in %s\n"
                    "Publish and run it:\n"
                    "  marlin publish --content %s --out %s-package\n"
                    "  marlin run --package %s-package --data %s-data --fast --timeout 60 --fail-on-error\n",
                    name.c_str(), name.c_str(), name.c_str(), name.c_str(), name.c_str());
    }
    return EXIT_SUCCESS_STATUS;
}

}  // namespace

CLI::App* AddNewCommand(CLI::App& cli) {
    // CLI11 writes into these fields during parsing, so the callback shares ownership to keep them
    // alive.
    auto options = std::make_shared<NewOptions>();
    auto* command = cli.add_subcommand("new", "Write a minimal game into a new folder, ready to publish and run");
    command->add_option("dir", options->dir, "The folder to create (must not exist, or be empty)")->required();
    AddOutputOptions(*command, options->output);
    command->callback([options] {
        const int status = MakeGame(*options);
        // Carries the failure status out of the parse; success simply returns.
        if (status != 0) throw CLI::RuntimeError(status);
    });
    return command;
}

}  // namespace marlin_cli
