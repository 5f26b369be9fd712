/*
 * Turns a finished resource folder into a signed statement of its contents, and adds the matching
 * public key to a package's settings. Write picks the sequence number and expiry, hashes three
 * index documents and every listed file, then signs the record and writes it as its last step. A
 * failure before that step returns with the old record untouched, which matters because that
 * record also supplies the next sequence number.
 */
#include "tools/publish/UpdateRecordWriter.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "app/AppConst.h"
#include "app/DeploymentSettings.h"
#include "app/FileUtil.h"
#include "hotupdate/Sha256.h"
#include "hotupdate/UpdateConfigs.h"
#include "hotupdate/UpdateRecord.h"
#include "hotupdate/UpdateSigningSettings.h"
#include "tools/publish/BundleWriter.h"

namespace marlin_publish {

namespace fs = std::filesystem;
using ResUpdate::Sha256;
using ResUpdate::UpdateRecord;

namespace {

// Leaves out untouched when the file cannot be read; Write gives up at the first such failure.
bool DigestOfFile(const fs::path& path, std::string& out, std::string* error) {
    auto digest = Sha256::OfFile(path.string());
    if (!digest) {
        *error = "cannot read " + path.string() + " to sign it";
        return false;
    }
    out = std::move(*digest);
    return true;
}

int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

bool UpdateRecordWriter::PreviousSequence(const fs::path& folder, uint64_t* sequence, std::string* error) {
    *sequence = 0;
    const fs::path path = folder / UpdateRecord::FILE_NAME;
    std::error_code ec;
    // A folder with no record is a normal first publish: the result is 0 and Write then signs
    // sequence 1.
    if (!fs::exists(path, ec)) return true;
    std::string why;
    auto parsed = UpdateRecord::Parse(ResUpdate::FileUtil::LoadTextFile(path.string()), &why);
    if (!parsed) {
        *error = "the previous update record " + path.string() + " cannot be read (" + why +
                 "); give the next sequence number with --sequence";
        return false;
    }
    *sequence = parsed->record.sequence;
    return true;
}

bool UpdateRecordWriter::Write(const UpdateSigningKey& key, const SigningOptions& options,
                               const std::string& packageVersion, const fs::path& folder,
                               const ResUpdate::ResourceFiles& list, uint64_t* sequence, std::string* error) {
    uint64_t previous = 0;
    // The old record is read only when no sequence is given, so an explicit number still works
    // when that record is unreadable.
    if (!options.sequence && !PreviousSequence(folder, &previous, error)) return false;
    // Zero is what PreviousSequence reports for no record, so it cannot be a sequence of its own.
    if (options.sequence && *options.sequence == 0) {
        *error = "--sequence starts at 1";
        return false;
    }
    UpdateRecord record;
    record.packageVersion = packageVersion;
    record.platform = GameLogic::AppConst::PlatformPath;
    record.sequence = options.sequence ? *options.sequence : previous + 1;
    // With validDays at 30 and no exact expiry this adds 30 * 86400 = 2592000 seconds to the
    // current time. The day count is widened to 64 bits first, so the product is not computed in
    // int.
    record.expires = options.expiresAt ? *options.expiresAt : Now() + int64_t{options.validDays} * 86400;
    if (!DigestOfFile(folder / GameLogic::AppConst::GameVersionFile, record.versionRecordSha256, error) ||
        !DigestOfFile(folder / GameLogic::AppConst::GuildFile, record.firstPackageListSha256, error) ||
        !DigestOfFile(folder / ResUpdate::UpdateConfigs::FILES(), record.fileListSha256, error))
        return false;
    for (const ResUpdate::ResourceFile& file : list.files) {
        UpdateRecord::FileDigest digest{file.fileName, {}};
        if (!DigestOfFile(folder / file.fileName, digest.sha256, error)) return false;
        record.files.push_back(std::move(digest));
    }
    // The order is settled before the check and the signature, because CanonicalText and ToText
    // both work from this record and must see the same order.
    record.SortFiles();
    if (const std::string problem = record.Problem(); !problem.empty()) {
        *error = "cannot sign the update record: " + problem;
        return false;
    }
    const std::string signature = key.Sign(record.CanonicalText());
    if (signature.empty()) {
        *error = "OpenSSL could not sign the update record";
        return false;
    }
    if (!BundleWriter::WriteFileAtomically(folder / UpdateRecord::FILE_NAME, record.ToText(signature), error))
        return false;
    *sequence = record.sequence;
    return true;
}

bool UpdateRecordWriter::TrustKeyInPackage(const fs::path& packageDir, const UpdateSigningKey& key,
                                           std::string* error) {
    const fs::path path = packageDir / GameLogic::DeploymentSettings::DEPLOY_FILE;
    nlohmann::ordered_json deploy = nlohmann::ordered_json::object();
    std::error_code ec;
    if (fs::exists(path, ec)) {
        // With exceptions off, malformed text yields a discarded value, which is not an object
        // either. Bad JSON and a JSON array therefore take the same refusal, and the file stays as
        // it was.
        deploy = nlohmann::ordered_json::parse(ResUpdate::FileUtil::LoadTextFile(path.string()), nullptr, false);
        if (!deploy.is_object()) {
            *error = path.string() + " is not a JSON object; the public key was not added";
            return false;
        }
    }
    deploy[ResUpdate::UpdateSigningSettings::KEY] = key.PublicKeyBase64();
    fs::create_directories(path.parent_path(), ec);
    return BundleWriter::WriteFileAtomically(path, deploy.dump(2) + "\n", error);
}

}  // namespace marlin_publish
