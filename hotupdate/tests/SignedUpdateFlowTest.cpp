// The signed resource update against a real local server: content published with a signing key
// (the package keeps the first version, the server gets the second), the deployment's public key
// set, then runs of the update through the real download manager. Every refusal must end before
// the data directory changes in any byte.
#include <gtest/gtest.h>

#include <map>

#include <nlohmann/json.hpp>

#include "hotupdate/ResourcesUpdateManager.h"
#include "hotupdate/Sha256.h"
#include "hotupdate/UpdateRecord.h"
#include "hotupdate/UpdateSigningSettings.h"
#include "hotupdate/tests/PublishedServerFixture.h"
#include "platform/engine/Application.h"
#include "tools/publish/UpdateSigningKey.h"

namespace {

using GameLogic::AppConst;
using hotupdate_testing::PublishedServerTest;
using marlin_publish::UpdateSigningKey;
using ResUpdate::ResourcesUpdateManager;
using ResUpdate::UpdateRecord;
using ResUpdate::UpdateSigningSettings;
using State = ResUpdate::ResourcesUpdateState;
namespace fs = std::filesystem;

using Snapshot = std::map<std::string, std::string>;

// Each test starts with a signed version one on the server and its public key set, and publishes
// the second version itself. The public key is a static setting that would carry over into later
// tests, so TearDown clears it.
class SignedUpdateFlowTest : public PublishedServerTest {
protected:
    void SetUp() override {
        PublishedServerTest::SetUp();
        engine::PlayerPrefs::SetInt("GuildUpdate", 1);
        auto made = UpdateSigningKey::Generate();
        ASSERT_TRUE(made);
        key.emplace(std::move(*made));
        bool exists = false;
        std::string error;
        ASSERT_TRUE(key->WriteTo(root_ / "keys", false, &exists, &error)) << error;
        // Has to be set before the first publish, which signs its record with the key file named
        // here.
        signing.signKey = root_ / "keys" / UpdateSigningKey::PRIVATE_FILE;

        PublishVersionOne();
        // Kept now because the next publish overwrites files.bundle; a refusal case later puts
        // this older list back.
        firstList = Read((ServerFolder() / "files.bundle").string());
        UpdateSigningSettings::SetPublicKey(key->PublicKeyBase64());
    }
    void TearDown() override {
        UpdateSigningSettings::Clear();
        PublishedServerTest::TearDown();
    }

    fs::path RecordPath() const { return ServerFolder() / UpdateRecord::FILE_NAME; }
    // Version 2 on the server only: "two" changed, "three" gone, "four" new. Its text is padded
    // until "four.bundle" ends in a 4- to 7-byte tail, where the file digest does not look.
    void PublishSecondVersion() {
        Content("b.txt", "beta, second version");
        Manifest(R"({"firstPackage":["one"],"bundles":[
            {"name":"one","assets":[{"file":"a.txt"}]},
            {"name":"two","assets":[{"file":"b.txt"}]},
            {"name":"four","assets":[{"file":"d.txt"}]}]})");
        // Each pass adds one character to the text and publishes again until the bundle's size
        // modulo 8 is 4 to 7. A size of 8n + 5, for example, leaves a 5-byte tail. Since every
        // pass is a full publish, the number of publishes is not fixed.
        for (int pad = 0; pad < 8; ++pad) {
            Content("d.txt", "delta" + std::string(static_cast<size_t>(pad), '!'));
            Publish(root_ / "package-v2");
            if (fs::file_size(ServerFolder() / "four.bundle") % 8 >= 4) return;
        }
        FAIL() << "no padding gave four.bundle a 4- to 7-byte tail";
    }
    // Rewrites the server's record with `change` applied, signed with `signer`.
    void Resign(void (*change)(UpdateRecord&), const UpdateSigningKey& signer) {
        std::string error;
        auto parsed = UpdateRecord::Parse(Read(RecordPath().string()), &error);
        ASSERT_TRUE(parsed) << error;
        // The change comes before the signing, so the new signature covers it and only the changed
        // value can cause a refusal. With an empty change and another key it is the other way
        // round: the content is the same and only the signature is wrong.
        change(parsed->record);
        Write(RecordPath().string(), parsed->record.ToText(signer.Sign(parsed->record.CanonicalText())));
    }
    // Maps each file's relative path to its full content, so comparing two snapshots shows files
    // added, removed or altered. Directories without files do not appear.
    Snapshot DataSnapshot() const {
        Snapshot files;
        for (const auto& entry : fs::recursive_directory_iterator(DataDir()))
            if (entry.is_regular_file()) files[fs::relative(entry.path(), DataDir()).string()] = Read(entry.path().string());
        return files;
    }
    // The count includes the file list itself, so a run that has nothing to download still adds
    // one.
    size_t FileRequests() { return BundleRequests(true); }

    // Optional because the key is generated in SetUp, where generation can fail, and not when the
    // fixture is constructed.
    std::optional<UpdateSigningKey> key;
    std::string firstList;
};

TEST_F(SignedUpdateFlowTest, AGoodSignedUpdateGoesThroughAndKeepsItsRecordWithTheVersion) {
    PublishSecondVersion();
    const auto states = Run();
    EXPECT_EQ(states, (std::vector<State>{State::GetGameConfigs, State::DownLoadVersionFiles, State::DownLoadWithWifi,
                                          State::Success}));
    for (const char* name : {"two.bundle", "four.bundle", "files.bundle", "lzma/resconfigs.bundle"})
        EXPECT_TRUE(SameAsServer(name)) << name;
    EXPECT_FALSE(Exists(DataDir() + "three.bundle"));
    // The version file in the data directory stores the sequence as a string and the whole text of
    // the record, which is why both are compared as text.
    const auto record = nlohmann::json::parse(Read(GameLogic::VersionManager::VersionsFilePath()));
    std::string error;
    auto published = UpdateRecord::Parse(Read(RecordPath().string()), &error);
    ASSERT_TRUE(published) << error;
    // A lower bound, because the padding loop may have published more than once.
    EXPECT_GE(published->record.sequence, 2u) << "each publish moves the sequence on";
    EXPECT_EQ(record["updateSequence"], std::to_string(published->record.sequence));
    EXPECT_EQ(record["updateRecord"], Read(RecordPath().string()));
    EXPECT_EQ(CountLogs("the update is unsigned"), 0);

    // The same record again is no replay: the next run checks and downloads nothing.
    const size_t before = FileRequests();
    EXPECT_EQ(Run().back(), State::Success) << AllLogs();
    EXPECT_EQ(FileRequests(), before + 1) << "only the file list";
}

TEST_F(SignedUpdateFlowTest, EachRefusalEndsBeforeTheDataDirectoryChanges) {
    PublishSecondVersion();
    // Two leftovers an update would touch: one file no longer listed, which it could delete, and
    // one out of date, which it could replace. If a refusal came too late, the snapshot would show
    // it.
    Write(DataDir() + "three.bundle", "a copy from an earlier run, unlisted now");
    Write(DataDir() + "two.bundle", "a stale copy");
    // The cases damage the server folder, so a clean copy is kept to restore it from before each
    // one.
    const fs::path pristine = root_ / "pristine";
    fs::copy(ServerFolder(), pristine, fs::copy_options::recursive);
    // A valid key whose public half is not the deployed one, so its signatures are well-formed but
    // must not be accepted.
    const std::optional<UpdateSigningKey> otherKey = UpdateSigningKey::Generate();
    ASSERT_TRUE(otherKey);

    // `spoil` makes the one change that has to cause the refusal, and `logFragment` is a piece of
    // the reason expected in the log.
    struct Case {
        const char* what;
        std::function<void()> spoil;
        const char* logFragment;
    } cases[] = {
        {"no record", [&] { fs::remove(RecordPath()); }, "cannot be fetched"},
        {"a malformed record", [&] { Write(RecordPath().string(), "marlin update record 1\n"); }, "malformed"},
        {"a record signed by another key", [&] { Resign([](UpdateRecord&) {}, *otherKey); }, "signature"},
        {"a tampered record", [&] {
             std::string text = Read(RecordPath().string());
             // "sequence: " is 10 characters long, so the "1" lands right before the number and 2
             // would become 12. The record still parses, but its signature was made over the old
             // number.
             text.insert(text.find("sequence: ") + 10, "1");
             Write(RecordPath().string(), text);
         }, "signature"},
        {"a tampered version record", [&] {
             // One space at the end is enough: the check is on the file's exact bytes and not on
             // what they say.
             Write((ServerFolder() / "version.txt").string(), Read((ServerFolder() / "version.txt").string()) + " ");
         }, "version.txt does not match"},
        {"a tampered first-package list", [&] { Write((ServerFolder() / "guild.txt").string(), "[\"four.bundle\"]"); },
         "guild.txt does not match"},
        {"the previous file list", [&] { Write((ServerFolder() / "files.bundle").string(), firstList); },
         "files.bundle does not match"},
        {"an expired record", [&] { Resign([](UpdateRecord& r) { r.expires = 1000; }, *key); }, "expired"},
        {"a replayed older record", [&] {
             // The server's record is left as it was, with a good signature; only the installed
             // sequence of 50 makes it count as older.
             Write(DataDir() + "version.txt", R"({"version":"1.0.1","updateSequence":"50"})");
         }, "older than the installed 50"},
        {"a deployment key of the wrong form", [&] { UpdateSigningSettings::SetPublicKey("not a key"); },
         "not a usable key"},
    };
    for (const Case& c : cases) {
        // Server folder, public key and installed version go back to their starting state, so that
        // no case is refused for what an earlier one left behind. A remaining sequence of 50, for
        // instance, would get later records refused as replays.
        fs::remove_all(ServerFolder());
        fs::copy(pristine, ServerFolder(), fs::copy_options::recursive);
        UpdateSigningSettings::SetPublicKey(key->PublicKeyBase64());
        fs::remove(DataDir() + "version.txt");
        c.spoil();
        // Taken after `spoil`, because the replay case writes into the data directory itself and
        // that must not count as a change made by the update.
        const Snapshot before = DataSnapshot();
        const size_t filesBefore = FileRequests();
        // The log grows over all the cases, so the refusals of one run are counted as a
        // difference.
        const int refusalsBefore = CountLogs(engine::LogType::Error, "update refused: ");

        const auto states = Run();
        // Calling back() on an empty vector is undefined, so an empty run has to stop the test
        // here.
        ASSERT_FALSE(states.empty()) << c.what;
        EXPECT_EQ(states.back(), State::GetGameConfigsFailed) << c.what;
        EXPECT_TRUE(lastParam.IsString() && lastParam.AsString() == ResourcesUpdateManager::UPDATE_REFUSED) << c.what;
        EXPECT_EQ(CountLogs(engine::LogType::Error, "update refused: "), refusalsBefore + 1) << c.what;
        EXPECT_GT(CountLogs(c.logFragment), 0) << c.what << "\n" << AllLogs();
        EXPECT_TRUE(DataSnapshot() == before) << c.what << ": the data directory changed";
        // The tampered list itself may be fetched (to be checked); no listed file is.
        EXPECT_LE(FileRequests(), filesBefore + 1) << c.what;
    }
}

TEST_F(SignedUpdateFlowTest, AFileTamperedWhereOnlyTheSha256SeesItIsDiscardedBeforeTheMove) {
    PublishSecondVersion();
    const std::string path = (ServerFolder() / "four.bundle").string();
    std::string bytes = Read(path);
    const std::string digestBefore = GameLogic::Util::hash64file(path);
    // Flips one bit in the last byte, which lies in the tail that the file digest skips. The size
    // stays the same too, so the SHA-256 in the update record is left to notice it.
    bytes.back() = static_cast<char>(bytes.back() ^ 0x20);
    Write(path, bytes);
    ASSERT_EQ(GameLogic::Util::hash64file(path), digestBefore) << "the list's own digest cannot see the change";

    const auto states = Run();
    ASSERT_FALSE(states.empty());
    // A different end from the refusals above: the record and the file list are in order, so the
    // run gets as far as downloading and fails on the file's content.
    EXPECT_EQ(states.back(), State::UpdateResourcesFailed);
    EXPECT_FALSE(Exists(DataDir() + "four.bundle"));
    // The download goes to a .tmp file first and is moved to its final name after the check, so
    // neither name may be left behind.
    EXPECT_FALSE(Exists(DataDir() + "four.bundle.tmp"));
    EXPECT_TRUE(SameAsServer("two.bundle")) << "the good file stays for the next run";
    EXPECT_GT(CountLogs("four.bundle does not match the update record's SHA-256"), 0) << AllLogs();
}

TEST_F(SignedUpdateFlowTest, WithoutTheSettingTheUpdateRunsUnsignedAndSaysSoOnce) {
    // Takes back the public key set in SetUp. The signing key stays in place, so publishing still
    // writes a record, which is then removed.
    UpdateSigningSettings::Clear();
    PublishSecondVersion();
    fs::remove(RecordPath());  // an unsigned client never asks for it
    EXPECT_EQ(Run().back(), State::Success) << AllLogs();
    EXPECT_TRUE(SameAsServer("four.bundle"));
    EXPECT_EQ(CountLogs(engine::LogType::Warning, "the update is unsigned"), 1);
    // Without a checked record there is no sequence to store, so the version file has no such
    // entry.
    EXPECT_FALSE(nlohmann::json::parse(Read(GameLogic::VersionManager::VersionsFilePath())).contains("updateSequence"));
}

}  // namespace
