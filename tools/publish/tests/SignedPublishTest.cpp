// `marlin publish --sign-key`: the signed update record of the resource-server folder, its
// sequence and expiry, the package trusting the key, and signing problems that write nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "hotupdate/ResourceFiles.h"
#include "hotupdate/Sha256.h"
#include "hotupdate/UpdateRecord.h"
#include "hotupdate/UpdateSignature.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestFiles.h"
#include "tools/publish/Publisher.h"
#include "tools/publish/UpdateSigningKey.h"

namespace {

namespace fs = std::filesystem;
using marlin::testing::TestFiles;
using marlin_publish::UpdateSigningKey;
using ResUpdate::Sha256;
using ResUpdate::UpdateRecord;

// Each test gets a newly generated key pair, kept both in memory, to check signatures with, and on
// disk, where the publisher reads it.
class SignedPublish : public ::testing::Test {
protected:
    void SetUp() override {
        TestFiles::Write(root_ / "content/a.txt", "alpha");
        TestFiles::Write(root_ / "content/b.txt", "beta");
        TestFiles::Write(root_ / "content/publish.json", R"({"firstPackage":["one"],"bundles":[
            {"name":"one","assets":[{"file":"a.txt"}]},
            {"name":"two","assets":[{"file":"b.txt"}]}]})");
        auto made = UpdateSigningKey::Generate();
        // A failed ASSERT in SetUp makes gtest skip the test body, so the tests can use key
        // without checking it.
        ASSERT_TRUE(made);
        key.emplace(std::move(*made));
        bool exists = false;
        std::string error;
        // The keys go to a folder of their own. Tests that expect no server or package folder are
        // not disturbed by them.
        ASSERT_TRUE(key->WriteTo(root_ / "keys", false, &exists, &error)) << error;
    }

    fs::path Folder() const { return root_ / "server/1.0/Android"; }
    fs::path KeyFile() const { return root_ / "keys" / UpdateSigningKey::PRIVATE_FILE; }
    // Options for a valid signed publish, which tests then alter. They keep the address of sink,
    // so the caller has to own it until the publish is done. The package version is left at its
    // default, which Folder() expects to be 1.0.
    marlin_publish::PublishOptions Options(std::ostringstream& sink) const {
        marlin_publish::PublishOptions options{root_ / "content", root_ / "package", {}, &sink, &sink};
        options.server.serverDir = root_ / "server";
        options.server.signing.signKey = KeyFile();
        return options;
    }
    // Reads the record back from the server folder. On a parse error the test is marked as failed
    // and an empty result is returned, so the caller can go on.
    UpdateRecord::Parsed Published() const {
        std::string error;
        auto parsed = UpdateRecord::Parse(TestFiles::Read(Folder() / UpdateRecord::FILE_NAME), &error);
        EXPECT_TRUE(parsed) << error;
        return parsed.value_or(UpdateRecord::Parsed{});
    }
    // Seconds since the Unix epoch, the unit in which the record's expiry is compared.
    static int64_t Now() {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    }

    // Optional because the key comes from Generate() in SetUp and not from the fixture's
    // constructor.
    std::optional<UpdateSigningKey> key;
    marlin::testing::ScratchFolder scratch_;
    const fs::path& root_ = scratch_.path();
};

// Follows the chain of trust the way a client would: the public key verifies the record, and the
// record's digests cover the documents and every listed file.
TEST_F(SignedPublish, TheRecordSignsTheExactBytesOfEveryDocumentAndFile) {
    std::ostringstream sink;
    const auto report = marlin_publish::Publish(Options(sink));
    ASSERT_TRUE(report.ok) << sink.str();
    EXPECT_EQ(report.server.recordSequence, 1u);
    const auto parsed = Published();
    const std::string publicKey = *ResUpdate::UpdateSignature::DecodePublicKey(key->PublicKeyBase64());
    // Checked over the text as it was stored, not over a record written out again, which could
    // differ in its bytes.
    EXPECT_TRUE(ResUpdate::UpdateSignature::Verify(publicKey, parsed.signedText, parsed.signature));
    const UpdateRecord& record = parsed.record;
    EXPECT_EQ(record.packageVersion, "1.0");
    EXPECT_EQ(record.platform, "Android");
    // The digests are recomputed from the files on disk, so a document rewritten after signing
    // would fail here.
    EXPECT_EQ(record.versionRecordSha256, Sha256::Of(TestFiles::Read(Folder() / "version.txt")));
    EXPECT_EQ(record.firstPackageListSha256, Sha256::Of(TestFiles::Read(Folder() / "guild.txt")));
    EXPECT_EQ(record.fileListSha256, Sha256::Of(TestFiles::Read(Folder() / "files.bundle")));
    std::string error;
    const auto list = ResUpdate::ResourceFiles::Load((Folder() / "files.bundle").string(), &error);
    ASSERT_TRUE(list) << error;
    // With equal counts, finding a digest for each listed file below also shows that the record
    // names no file outside the list.
    ASSERT_EQ(record.files.size(), list->files.size());
    for (const auto& file : list->files) {
        const std::string* digest = record.DigestOf(file.fileName);
        // DigestOf returns a pointer, which is checked before it is read in the next line.
        ASSERT_TRUE(digest) << file.fileName;
        EXPECT_EQ(*digest, Sha256::Of(TestFiles::Read(Folder() / file.fileName))) << file.fileName;
    }
    // The default validity is 30 days, or 2592000 seconds. The publisher read the clock a little
    // earlier than this line does, hence the tolerance of 120 seconds.
    EXPECT_NEAR(static_cast<double>(record.expires), static_cast<double>(Now() + 30 * 86400), 120.0);
    EXPECT_FALSE(fs::exists(root_ / "package/Android/Resources/deploy.json"))
        << "the package trusts the key only when asked";
}

TEST_F(SignedPublish, TheSequenceMovesOnWithEveryPublishOrAsGiven) {
    // The steps run in order on the same server folder, and each builds on the sequence the one
    // before left there: 1, then 2, then 10 as given, then 11 counted on from 10. The content
    // stays the same throughout, so the sequence moves even when no file does.
    struct Step {
        std::optional<uint64_t> sequence;
        int validDays;
        std::optional<int64_t> expiresAt;
        uint64_t expectedSequence;
        int64_t expectedExpiry;  // 0: now + validDays
    } steps[] = {
        {std::nullopt, 30, std::nullopt, 1, 0},
        {std::nullopt, 1, std::nullopt, 2, 0},
        {10, 30, std::nullopt, 10, 0},
        {std::nullopt, 30, 1000, 11, 1000},
    };
    for (const Step& step : steps) {
        // A new sink for each step, so a failure message shows the output of that publish alone.
        std::ostringstream sink;
        auto options = Options(sink);
        options.server.signing.sequence = step.sequence;
        options.server.signing.validDays = step.validDays;
        options.server.signing.expiresAt = step.expiresAt;
        ASSERT_TRUE(marlin_publish::Publish(options).ok) << sink.str();
        const UpdateRecord record = Published().record;
        EXPECT_EQ(record.sequence, step.expectedSequence);
        // A given expiry time wins over the number of days: the last step sets both 30 days and
        // 1000, and expects 1000. The other steps count their days from now.
        const int64_t expiry = step.expectedExpiry ? step.expectedExpiry : Now() + step.validDays * int64_t{86400};
        EXPECT_NEAR(static_cast<double>(record.expires), static_cast<double>(expiry), 120.0) << record.sequence;
    }
}

TEST_F(SignedPublish, TrustingTheKeyAddsItToThePackageAndKeepsTheOtherValues) {
    // As the settings folder would have put it there.
    TestFiles::Write(root_ / "package/Android/Resources/deploy.json", R"({"appKey": "kept"})");
    std::ostringstream sink;
    auto options = Options(sink);
    // The default leaves the package's deploy.json alone, so this has to be asked for.
    options.server.signing.trustSignKey = true;
    const auto report = marlin_publish::Publish(options);
    ASSERT_TRUE(report.ok) << sink.str();
    EXPECT_TRUE(report.server.keyTrusted);
    const auto deploy = nlohmann::json::parse(TestFiles::Read(root_ / "package/Android/Resources/deploy.json"));
    // The file is merged and not replaced: the key that was there before stays next to the added
    // updatePublicKey.
    EXPECT_EQ(deploy["appKey"], "kept");
    EXPECT_EQ(deploy["updatePublicKey"], key->PublicKeyBase64());
}

// Each case starts from valid options and spoils them in one way, so the expected error can only
// come from that change.
TEST_F(SignedPublish, SigningProblemsAreFoundBeforeAnythingIsWritten) {
    struct Case {
        const char* what;
        // Gets the options by reference and changes them just before the publish.
        std::function<void(marlin_publish::PublishOptions&)> spoil;
        const char* fragment;
    } cases[] = {
        {"the public key file as the key",
         [&](auto& o) { o.server.signing.signKey = root_ / "keys" / UpdateSigningKey::PUBLIC_FILE; },
         "not a PEM private key"},
        {"a missing key file", [&](auto& o) { o.server.signing.signKey = root_ / "keys/none.pem"; }, "cannot read"},
        {"a key without a server folder", [](auto& o) { o.server.serverDir.clear(); }, "give --server"},
        {"trust without a key",
         [](auto& o) {
             // Options() has set a key, which must go first, as trusting it would otherwise be a
             // valid request.
             o.server.signing.signKey.clear();
             o.server.signing.trustSignKey = true;
         },
         "--trust-sign-key needs --sign-key"},
    };
    for (const Case& c : cases) {
        std::ostringstream sink;
        auto options = Options(sink);
        c.spoil(options);
        const auto report = marlin_publish::Publish(options);
        EXPECT_FALSE(report.ok) << c.what;
        // Has to stop the test when there is no error text, because front() on an empty list is
        // undefined.
        ASSERT_FALSE(report.diag.errors.empty()) << c.what;
        EXPECT_NE(report.diag.errors.front().find(c.fragment), std::string::npos) << c.what << ": "
                                                                                   << report.diag.errors.front();
        // The cases share one scratch folder, so a folder written by one of them would make the
        // following ones fail too. The first case reported is the one to look at.
        EXPECT_FALSE(fs::exists(root_ / "server")) << c.what;
        EXPECT_FALSE(fs::exists(root_ / "package")) << c.what;
    }
}

}  // namespace
