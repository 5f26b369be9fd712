// `marlin keygen`: makes the Ed25519 key pair that signs update records. The private key
// (PEM, mode 0600) stays with the publisher and goes to `marlin publish --sign-key`; the public
// key's base64 line goes into the package's deploy.json as "updatePublicKey".
#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>

#include "tools/marlin/Commands.h"
#include "tools/marlin/ExitStatus.h"
#include "tools/marlin/OutputOptions.h"
#include "tools/publish/UpdateSigningKey.h"

namespace marlin_cli {

namespace {

struct KeygenOptions {
    std::string out;
    bool force = false;
    OutputOptions output;
};

// Makes the pair in memory first and then writes it, so a failed generation touches no file. The
// result is the process's exit status.
int MakeKeys(const KeygenOptions& options) {
    using marlin_publish::UpdateSigningKey;
    auto key = UpdateSigningKey::Generate();
    if (!key) {
        std::fprintf(stderr, "marlin keygen: OpenSSL could not make an Ed25519 key\n");
        return EXIT_JOB_FAILED;
    }
    // WriteTo sets this when a key is already there, which tells a refused overwrite, answered
    // with the usage status, from a real write error, answered with the job-failed status.
    bool exists = false;
    std::string error;
    if (!key->WriteTo(options.out, options.force, &exists, &error)) {
        if (exists) {
            std::fprintf(stderr, "marlin keygen: %s; kept it (--force replaces it)\n", error.c_str());
            return EXIT_USAGE;
        }
        std::fprintf(stderr, "marlin keygen: %s\n", error.c_str());
        return EXIT_JOB_FAILED;
    }
    // On success only the two paths and the public key are printed, and with --quiet nothing is.
    if (options.output.Level() != Verbosity::Quiet) {
        const std::filesystem::path dir(options.out);
        std::printf("marlin keygen: wrote %s (private, keep it secret) and %s\n"
                    "deploy.json: \"updatePublicKey\": \"%s\"\n",
                    (dir / UpdateSigningKey::PRIVATE_FILE).string().c_str(),
                    (dir / UpdateSigningKey::PUBLIC_FILE).string().c_str(), key->PublicKeyBase64().c_str());
    }
    return EXIT_SUCCESS_STATUS;
}

}  // namespace

CLI::App* AddKeygenCommand(CLI::App& cli) {
    // CLI11 keeps references to these fields and fills them while parsing, after this function has
    // returned. The callback's copy of the pointer keeps them alive until then.
    auto options = std::make_shared<KeygenOptions>();
    auto* command = cli.add_subcommand("keygen", "Make the Ed25519 key pair that signs update records");
    command
        ->add_option("--out", options->out,
                     std::string("Folder for ") + marlin_publish::UpdateSigningKey::PRIVATE_FILE +
                         " (private, mode 0600) and " + marlin_publish::UpdateSigningKey::PUBLIC_FILE +
                         " (the base64 public key for deploy.json's \"updatePublicKey\")")
        ->required();
    command->add_flag("--force", options->force, "Replace an existing private key (otherwise exit status 2)");
    AddOutputOptions(*command, options->output);
    command->footer(
        "Sign with: marlin publish ... --server DIR --sign-key DIR/update-signing-key.pem\n"
        "The client checks signed updates when the package's deploy.json has \"updatePublicKey\".");
    command->callback([options] {
        const int status = MakeKeys(*options);
        // A callback returns nothing, so a status other than 0 leaves the parse as an exception
        // that carries it.
        if (status != 0) throw CLI::RuntimeError(status);
    });
    return command;
}

}  // namespace marlin_cli
