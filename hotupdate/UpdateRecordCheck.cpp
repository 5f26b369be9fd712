/*
 * Decides whether a downloaded update record may be used, and whether a document matches the
 * digest the record lists for it. Check parses the text, verifies its signature and then compares
 * package, platform, expiry and sequence with the caller's expectation, stopping at the first
 * failure with a refusal text. StoredSequence and Now obtain values of the kind those comparisons
 * need: the number kept in a version file and the current time.
 */
#include "hotupdate/UpdateRecordCheck.h"

#include <charconv>
#include <chrono>

#include <nlohmann/json.hpp>

#include "app/FileUtil.h"
#include "hotupdate/Sha256.h"
#include "hotupdate/UpdateSignature.h"

namespace ResUpdate {

namespace {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

UpdateRecordCheck::Outcome UpdateRecordCheck::Check(std::string_view text, const Expectation& expect) {
    Outcome outcome;
    std::string error;
    auto parsed = UpdateRecord::Parse(text, &error);
    if (!parsed) {
        outcome.refusal = "the update record is malformed: " + error;
        return outcome;
    }
    // Comes before the comparisons below, so that they judge only fields covered by a valid
    // signature.
    if (!UpdateSignature::Verify(expect.publicKey, parsed->signedText, parsed->signature)) {
        outcome.refusal = "the update record's signature does not match the deployment's public key";
        return outcome;
    }
    const UpdateRecord& record = parsed->record;
    if (record.packageVersion != expect.packageVersion || record.platform != expect.platform) {
        outcome.refusal = "the update record is for package " + Quoted(record.packageVersion) + " on " +
                          Quoted(record.platform) + ", not " + Quoted(expect.packageVersion) + " on " +
                          Quoted(expect.platform);
        return outcome;
    }
    // The expiry second itself is already too late: with expires 1000, a now of 999 passes and
    // 1000 is refused.
    if (expect.now >= record.expires) {
        outcome.refusal = "the update record expired at " + std::to_string(record.expires) + " (now " +
                          std::to_string(expect.now) + ")";
        return outcome;
    }
    // An equal sequence passes, so the installed record can be checked again: with 7 stored, 6 is
    // refused while 7 and 8 pass. Without a stored number this step is skipped.
    if (expect.storedSequence && record.sequence < *expect.storedSequence) {
        outcome.refusal = "the update record's sequence " + std::to_string(record.sequence) +
                          " is older than the installed " + std::to_string(*expect.storedSequence);
        return outcome;
    }
    outcome.record = record;
    return outcome;
}

// Returns an empty string on a match. The bytes must be exactly those received, because even a
// converted line break changes the digest.
std::string UpdateRecordCheck::CheckDocument(std::string_view what, std::string_view bytes, const std::string& sha256) {
    if (Sha256::Of(bytes) == sha256) return {};
    return std::string(what) + " does not match the update record's SHA-256";
}

std::optional<uint64_t> UpdateRecordCheck::StoredSequence(const std::string& versionFilePath,
                                                          std::string_view packageVersion) {
    // With exceptions switched off, text that is not JSON gives a discarded value, which fails the
    // is_object test below.
    const auto json = nlohmann::json::parse(FileUtil::LoadTextFile(versionFilePath), nullptr, false);
    // The number must be stored as a JSON string; a plain JSON number counts as none stored.
    // Testing contains first matters because operator[] on a const object requires the key to
    // exist.
    if (!json.is_object() || !json.contains(SEQUENCE_KEY) || !json[SEQUENCE_KEY].is_string()) return std::nullopt;
    const std::string sequenceText = json[SEQUENCE_KEY].get<std::string>();
    uint64_t sequence = 0;
    auto [end, ec] = std::from_chars(sequenceText.data(), sequenceText.data() + sequenceText.size(), sequence);
    if (ec != std::errc() || end != sequenceText.data() + sequenceText.size()) return std::nullopt;
    // The kept record says which package's tree the number counts in; without a readable one
    // the number is taken as this package's, the side that refuses a rollback.
    if (json.contains(RECORD_KEY) && json[RECORD_KEY].is_string()) {
        std::string ignored;
        if (auto kept = UpdateRecord::Parse(json[RECORD_KEY].get<std::string>(), &ignored);
            kept && kept->record.packageVersion != packageVersion)
            return std::nullopt;
    }
    return sequence;
}

// Uses the system clock because expires counts seconds since 1970, so the result follows the
// device's clock setting.
int64_t UpdateRecordCheck::Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace ResUpdate
