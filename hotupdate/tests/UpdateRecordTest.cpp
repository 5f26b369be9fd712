/*
 * Checks the signed record that describes a resource update, from its exact text to the decision
 * to accept or refuse it. SampleRecord supplies one valid record, and most tests change one thing
 * in it or in its text and then expect a given result. SignedRecordTest signs that record with a
 * fresh key and passes the text to the parser and to the check, which compares it with an expected
 * key, package, platform, time and installed sequence. The last tests cover the sequence kept in
 * version.txt, which is read back as the lower limit for the next update.
 */
#include "hotupdate/UpdateRecord.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "hotupdate/Sha256.h"
#include "hotupdate/UpdateRecordCheck.h"
#include "hotupdate/UpdateSignature.h"
#include "hotupdate/VersionPar.h"
#include "hotupdate/tests/HotupdateFixture.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestFiles.h"
#include "tools/publish/UpdateSigningKey.h"

namespace {

using hotupdate_testing::HotupdateTest;
using marlin_publish::UpdateSigningKey;
using ResUpdate::Sha256;
using ResUpdate::UpdateRecord;
using ResUpdate::UpdateRecordCheck;
using ResUpdate::UpdateSignature;
namespace fs = std::filesystem;

// Four different values in the shape of a digest, 64 lower-case hex characters, so that a digest
// written to the wrong field shows up in a comparison.
const std::string A(64, 'a');
const std::string B(64, 'b');
const std::string C(64, 'c');
const std::string D(64, 'd');

// The files are listed out of order and SortFiles puts "a b.bundle" before "ui/login.bundle".
// Tests below count on that order when they spoil files[0] or files[1], and on the values 7, "1.0"
// and "Android" when they replace lines of the text.
UpdateRecord SampleRecord() {
    UpdateRecord record;
    record.packageVersion = "1.0";
    record.platform = "Android";
    record.sequence = 7;
    record.expires = 1800000000;
    record.versionRecordSha256 = A;
    record.firstPackageListSha256 = B;
    record.fileListSha256 = C;
    record.files = {{"ui/login.bundle", D}, {"a b.bundle", A}};
    record.SortFiles();
    return record;
}

// Changes the first occurrence only. If the wanted text is absent, the test fails but goes on with
// the text unchanged, so a case that no longer alters anything is reported at its source.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(Sha256Test, KnownDigestsAndStreamedFiles) {
    EXPECT_EQ(Sha256::Of(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256::Of("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    marlin::testing::ScratchFolder scratch;
    // Longer than one read, with a partial last read.
    std::string bytes(3 * Sha256::READ_SIZE + 17, '\0');
    // Cut to one byte, the values start 7, 138, 13 and repeat only after 256 bytes because 131 is
    // odd, so bytes dropped or shifted between reads would change the digest.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131 + 7);
    const std::string path = (scratch.path() / "big.bin").string();
    marlin::testing::TestFiles::Write(path, bytes);
    EXPECT_EQ(Sha256::OfFile(path), Sha256::Of(bytes));
    EXPECT_EQ(Sha256::OfFile((scratch.path() / "missing").string()), std::nullopt);
    EXPECT_TRUE(Sha256::IsHexShape(A));
    // One character short, upper case, a letter past f, and empty: a digest has one accepted
    // spelling.
    for (const std::string& bad : {std::string(63, 'a'), std::string(64, 'A'), std::string(64, 'g'), std::string()})
        EXPECT_FALSE(Sha256::IsHexShape(bad)) << bad;
}

TEST(UpdateRecordTest, TheCanonicalTextIsFixedLineByLine) {
    // Signatures are made over exactly this text, so a change to a label, a space or the line
    // order would make existing signatures fail. The digest stands before the name in a file line,
    // and its fixed length lets a name hold spaces, as "a b.bundle" does.
    EXPECT_EQ(SampleRecord().CanonicalText(),
              "marlin update record 1\n"
              "package: 1.0\n"
              "platform: Android\n"
              "sequence: 7\n"
              "expires: 1800000000\n"
              "version-record: " + A + "\n"
              "first-package-list: " + B + "\n"
              "file-list: " + C + "\n"
              "file: " + A + " a b.bundle\n"
              "file: " + D + " ui/login.bundle\n");
    EXPECT_EQ(SampleRecord().Problem(), "");
}

TEST(UpdateRecordTest, FieldsThatCannotBeWrittenCanonicallyAreNamed) {
    // Each case spoils one field of a valid record and names a word the reported problem must
    // contain. For the repeated name, both files become "a b.bundle", which is still in order, so
    // sorting alone would not catch it.
    struct Case {
        const char* what;
        void (*spoil)(UpdateRecord&);
        const char* fragment;
    } cases[] = {
        {"sequence 0", [](UpdateRecord& r) { r.sequence = 0; }, "sequence"},
        {"negative expiry", [](UpdateRecord& r) { r.expires = -1; }, "expiry"},
        {"line break in a name", [](UpdateRecord& r) { r.files[0].name = "a\nb"; }, "file name"},
        {"trailing space in the package", [](UpdateRecord& r) { r.packageVersion = "1.0 "; }, "package"},
        {"upper-case digest", [](UpdateRecord& r) { r.fileListSha256 = std::string(64, 'A'); }, "digest"},
        {"unsorted files", [](UpdateRecord& r) { std::swap(r.files[0], r.files[1]); }, "sorted"},
        {"a repeated name", [](UpdateRecord& r) { r.files[1].name = r.files[0].name; }, "repeat"},
    };
    for (const Case& c : cases) {
        // A new record for each case keeps one case's damage out of the next.
        UpdateRecord record = SampleRecord();
        c.spoil(record);
        // An empty problem text contains no fragment, so a spoilt record that is accepted fails
        // here too.
        EXPECT_NE(record.Problem().find(c.fragment), std::string::npos) << c.what << ": " << record.Problem();
    }
}

// Holds a key pair made anew for each test and the sample record signed with it. The signature
// covers the canonical text, and ToText adds it as the last line. If no key can be made, the
// assertion in SetUp stops the test before its body runs.
class SignedRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto made = UpdateSigningKey::Generate();
        ASSERT_TRUE(made);
        key.emplace(std::move(*made));
        publicKey = *UpdateSignature::DecodePublicKey(key->PublicKeyBase64());
        text = SampleRecord().ToText(key->Sign(SampleRecord().CanonicalText()));
    }
    // Matches the sample record, with a time 100,000,000 seconds before its expiry. Cases that
    // depend on an installed sequence set storedSequence themselves.
    UpdateRecordCheck::Expectation Expect() const {
        UpdateRecordCheck::Expectation e;
        e.publicKey = publicKey;
        e.packageVersion = "1.0";
        e.platform = "Android";
        e.now = 1700000000;
        return e;
    }
    std::optional<UpdateSigningKey> key;
    std::string publicKey;
    std::string text;
};

TEST_F(SignedRecordTest, ASignedRecordParsesBackAndIsAccepted) {
    std::string error;
    auto parsed = UpdateRecord::Parse(text, &error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(parsed->record, SampleRecord());
    // The parser returns the text without its signature line, which is what the signature must be
    // verified against.
    EXPECT_EQ(parsed->signedText, SampleRecord().CanonicalText());
    EXPECT_TRUE(UpdateSignature::Verify(publicKey, parsed->signedText, parsed->signature));
    const auto outcome = UpdateRecordCheck::Check(text, Expect());
    ASSERT_TRUE(outcome.ok()) << outcome.refusal;
    EXPECT_EQ(outcome.record, SampleRecord());
    EXPECT_EQ(*outcome.record->DigestOf("ui/login.bundle"), D);
    EXPECT_EQ(outcome.record->DigestOf("ui/other.bundle"), nullptr);
}

TEST_F(SignedRecordTest, EveryOtherSpellingIsRefusedAsMalformed) {
    // Runs from the last "signature: " to the end, line break included, so removing its length
    // leaves just the canonical text.
    const std::string signatureLine = text.substr(text.rfind("signature: "));
    // Each text differs from the valid one in form. Renaming "a b.bundle" to "zz.bundle" leaves
    // that line first although the name now sorts after "ui/login.bundle". "AAAA" is valid base64
    // but decodes to only 3 bytes, while a 64-byte signature takes 88 characters ending in "==".
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"no final line break", text.substr(0, text.size() - 1)},
        {"Windows line ends", Replace(text, "platform: Android\n", "platform: Android\r\n")},
        {"leading zero", Replace(text, "sequence: 7\n", "sequence: 07\n")},
        {"signed number", Replace(text, "sequence: 7\n", "sequence: +7\n")},
        {"upper-case digest", Replace(text, "file-list: " + C, "file-list: " + std::string(64, 'C'))},
        {"other first line", Replace(text, "marlin update record 1", "marlin update record 2")},
        {"lines swapped", Replace(text, "package: 1.0\nplatform: Android\n", "platform: Android\npackage: 1.0\n")},
        {"files unsorted", Replace(text, "a b.bundle", "zz.bundle")},
        {"an extra line", Replace(text, "signature: ", "note: hello\nsignature: ")},
        {"no signature", text.substr(0, text.size() - signatureLine.size())},
        {"short signature", Replace(text, signatureLine, "signature: AAAA\n")},
        {"signature spelt unpadded", Replace(text, "==\n", "\n")},
        {"a file line without a name", Replace(text, " a b.bundle\n", " \n")},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(UpdateRecord::Parse(c.text, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        const auto outcome = UpdateRecordCheck::Check(c.text, Expect());
        // These changes would mostly break the signature as well; expecting "malformed" fixes that
        // the form is what gets reported.
        EXPECT_NE(outcome.refusal.find("malformed"), std::string::npos) << c.what << ": " << outcome.refusal;
    }
}

TEST_F(SignedRecordTest, EachRefusalSaysWhy) {
    auto otherKey = UpdateSigningKey::Generate();
    ASSERT_TRUE(otherKey);
    UpdateRecord other = SampleRecord();
    other.packageVersion = "2.0";
    // Signed with the expected key, so the signature holds and the package is the reason for
    // refusal.
    const std::string otherPackage = other.ToText(key->Sign(other.CanonicalText()));
    // A case changes either the text or, through adjust, what is expected of it. The limits are
    // exact: a record expiring at 1800000000 is already refused at that second, and sequence 7 is
    // refused when 8 is installed but accepted when 7 or 6 is.
    struct Case {
        const char* what;
        std::string text;
        void (*adjust)(UpdateRecordCheck::Expectation&);
        const char* fragment;  // nullptr: accepted
    } cases[] = {
        {"a changed digit under the signature", Replace(text, "sequence: 7", "sequence: 8"), nullptr, "signature"},
        {"a changed file digest", Replace(text, "file: " + D, "file: " + C), nullptr, "signature"},
        {"signed by another key", SampleRecord().ToText(otherKey->Sign(SampleRecord().CanonicalText())), nullptr,
         "signature"},
        {"another package's record", otherPackage, nullptr, "for package \"2.0\""},
        {"another platform", text, [](UpdateRecordCheck::Expectation& e) { e.platform = "iOS"; }, "on \"Android\""},
        {"expired at this second", text, [](UpdateRecordCheck::Expectation& e) { e.now = 1800000000; }, "expired"},
        {"long expired", text, [](UpdateRecordCheck::Expectation& e) { e.now = 1900000000; }, "expired"},
        {"older than the installed", text, [](UpdateRecordCheck::Expectation& e) { e.storedSequence = 8; },
         "older than the installed 8"},
        {"the installed record again", text, [](UpdateRecordCheck::Expectation& e) { e.storedSequence = 7; },
         nullptr},
        {"newer than the installed", text, [](UpdateRecordCheck::Expectation& e) { e.storedSequence = 6; },
         nullptr},
        {"no key", text, [](UpdateRecordCheck::Expectation& e) { e.publicKey.clear(); }, "signature"},
    };
    for (const Case& c : cases) {
        UpdateRecordCheck::Expectation expect = Expect();
        if (c.adjust) c.adjust(expect);
        const auto outcome = UpdateRecordCheck::Check(c.text, expect);
        if (!c.fragment) {
            EXPECT_TRUE(outcome.ok()) << c.what << ": " << outcome.refusal;
            continue;
        }
        // A refusal carries no record, so a caller cannot go on with the contents of a refused
        // one.
        EXPECT_FALSE(outcome.record) << c.what;
        EXPECT_NE(outcome.refusal.find(c.fragment), std::string::npos) << c.what << ": " << outcome.refusal;
    }
}

TEST(UpdateRecordDocumentTest, DocumentsMustMatchTheirDigestByteForByte) {
    const std::string digest = Sha256::Of("[\"a.bundle\"]");
    EXPECT_EQ(UpdateRecordCheck::CheckDocument("guild.txt", "[\"a.bundle\"]", digest), "");
    // A single trailing space is enough to fail, since the digest is taken over the bytes and not
    // over the parsed JSON.
    for (const char* other : {"[\"a.bundle\"] ", "[\"b.bundle\"]", ""})
        EXPECT_NE(UpdateRecordCheck::CheckDocument("guild.txt", other, digest).find("guild.txt does not match"),
                  std::string::npos)
            << other;
}

TEST(UpdateSignatureTest, PublicKeysHaveOneBase64Spelling) {
    const std::string raw(32, '\x01');
    const std::string base64 = GameLogic::Util::Base64Encode(raw);
    EXPECT_EQ(UpdateSignature::DecodePublicKey(base64), raw);
    // 32 bytes encode to 44 characters with one "=". The cases are 43 characters, 45 characters,
    // 44 characters outside the alphabet, nothing, and 31 bytes, which also encode to 44
    // characters, so only the decoded length gives them away.
    for (const std::string& bad : {base64.substr(0, 43), base64 + "=", std::string(44, '*'), std::string(),
                                   GameLogic::Util::Base64Encode(std::string(31, '\x01'))})
        EXPECT_EQ(UpdateSignature::DecodePublicKey(bad), std::nullopt) << bad;
}

class StoredRecordTest : public HotupdateTest {};

TEST_F(StoredRecordTest, TheSequenceCountsOnlyForThePackageItWasKeptFor) {
    const std::string path = DataDir() + "version.txt";
    const std::string kept = SampleRecord().ToText(std::string(64, '\0'));  // the kept record is not re-checked
    // The kept sequence is dropped when the kept record can be read and names another package,
    // here 0.9 against 1.0. With the unreadable record "?" the 9 still counts, while a sequence
    // that is not a number counts as none.
    struct Case {
        const char* what;
        std::optional<std::string> file;
        std::optional<uint64_t> expected;
    } cases[] = {
        {"no version record", std::nullopt, std::nullopt},
        {"an unsigned update's record", R"({"version":"1.0.1"})", std::nullopt},
        {"this package's record", nlohmann::json{{"updateSequence", "7"}, {"updateRecord", kept}}.dump(), 7},
        {"an earlier package's record",
         nlohmann::json{{"updateSequence", "7"}, {"updateRecord", Replace(kept, "package: 1.0", "package: 0.9")}}.dump(),
         std::nullopt},
        {"a sequence without a readable record", R"({"updateSequence":"9","updateRecord":"?"})", 9},
        {"not a number", R"({"updateSequence":"x"})", std::nullopt},
    };
    for (const Case& c : cases) {
        // Clears the previous case's file, so that the case without one really finds none;
        // removing a missing file is no error.
        fs::remove(path);
        if (c.file) Write(path, *c.file);
        EXPECT_EQ(UpdateRecordCheck::StoredSequence(path, "1.0"), c.expected) << c.what;
    }
}

TEST_F(StoredRecordTest, ASignedSuccessKeepsItsRecordInTheVersionRecordsSingleWrite) {
    auto* versions = GameLogic::VersionManager::Instance();
    versions->internalVersion = std::make_shared<GameLogic::Version>(R"({"version":"1.0.0","packageVersion":"1.0"})");
    // The last two values are the sequence and the record text. Left empty, they add no
    // updateSequence key to the file.
    versions->SaveVersion(ResUpdate::VersionPar{"1.0.1", std::nullopt, std::nullopt, std::nullopt});
    auto unsignedRecord = nlohmann::json::parse(Read(DataDir() + "version.txt"));
    EXPECT_EQ(unsignedRecord["version"], "1.0.1");
    EXPECT_FALSE(unsignedRecord.contains("updateSequence")) << "unsigned updates write what they always wrote";

    const std::string kept = SampleRecord().ToText(std::string(64, '\0'));
    // One call stores the new version together with its sequence and record, so the three in the
    // file belong to the same update.
    versions->SaveVersion(ResUpdate::VersionPar{"1.0.2", std::nullopt, 7, kept});
    auto signedRecord = nlohmann::json::parse(Read(DataDir() + "version.txt"));
    EXPECT_EQ(signedRecord["version"], "1.0.2");
    EXPECT_EQ(signedRecord["updateSequence"], "7");
    EXPECT_EQ(signedRecord["updateRecord"], kept);
    // Reads back what SaveVersion wrote: the sequence is stored as the string "7" and returned as
    // a number, because the kept record names package 1.0.
    EXPECT_EQ(UpdateRecordCheck::StoredSequence(DataDir() + "version.txt", "1.0"), 7u);
}

}  // namespace
