// What signing costs an update: downloads over loopback from the in-process resource server by
// the threaded downloader, verified by size and file digest as every update is (unsigned), against
// the same downloads with the signed update's extra work (the record fetched from disk and checked:
// canonical parse, Ed25519 signature, the three documents' SHA-256; every file's SHA-256 before the
// move). Two loads: the published sample game (MARLIN_BENCH_SAMPLE, default the build tree's
// samples/package/Android) and one 512 MiB file (MARLIN_BENCH_LARGE_MIB shrinks it). The checks
// alone are timed too, so their share of an update reads directly. scripts/run-benchmarks gives
// the ratios over interleaved repetitions (bench-pairs.txt). Every round checks its files: a
// failed download, a wrong size or a refused record stops the benchmark.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/Util.h"
#include "hotupdate/ResourceFiles.h"
#include "hotupdate/Sha256.h"
#include "hotupdate/ThreadDownloader.h"
#include "hotupdate/UpdateConfigs.h"
#include "hotupdate/UpdateRecord.h"
#include "hotupdate/UpdateRecordCheck.h"
#include "hotupdate/UpdateSignature.h"
#include "tools/publish/UpdateRecordWriter.h"
#include "tools/publish/UpdateSigningKey.h"
#include "tools/serve/ResourceServer.h"

namespace {

namespace fs = std::filesystem;
using ResUpdate::ResourceFile;

struct Load {
    std::vector<ResourceFile> files;  // name, size, file digest
    std::vector<std::string> sha256;  // per file, as the record lists them
    std::string record;               // the signed record's text
    fs::path folder;                  // the served folder
    bool ok = false;
};

struct Setup {
    fs::path root;
    std::unique_ptr<marlin_serve::ResourceServer> server;
    std::optional<marlin_publish::UpdateSigningKey> key;
    std::string publicKey;
    Load sample;
    Load large;
    std::string error;
    ~Setup() {
        server.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// version.txt and guild.txt beside the files, then the signed record of them all.
bool SignFolder(Setup& s, Load& load, const std::string& package) {
    WriteFile(load.folder / "version.txt", "{\"packageVersion\": \"" + package + "\", \"version\": \"1.0.1\"}");
    WriteFile(load.folder / "guild.txt", "[]");
    ResUpdate::ResourceFiles list;
    list.files = load.files;
    std::string error;
    if (!fs::exists(load.folder / ResUpdate::UpdateConfigs::FILES())) WriteFile(load.folder / ResUpdate::UpdateConfigs::FILES(), "list");
    marlin_publish::SigningOptions signing;
    uint64_t sequence = 0;
    if (!marlin_publish::UpdateRecordWriter::Write(*s.key, signing, package, load.folder, list, &sequence, &error)) {
        s.error = error;
        return false;
    }
    load.record = ReadFile(load.folder / ResUpdate::UpdateRecord::FILE_NAME);
    for (const ResourceFile& f : load.files)
        load.sha256.push_back(ResUpdate::Sha256::OfFile((load.folder / f.fileName).string()).value_or(""));
    return true;
}

ResourceFile EntryOf(const fs::path& folder, const std::string& name) {
    ResourceFile f;
    f.fileName = name;
    f.size = static_cast<int64_t>(fs::file_size(folder / name));
    f.crc = GameLogic::Util::hash64file((folder / name).string());
    return f;
}

void Initialise(Setup& s) {
    {
        s.root = fs::temp_directory_path() / ("marlin-signed-bench-" + std::to_string(::getpid()));
        fs::remove_all(s.root);
        s.key = marlin_publish::UpdateSigningKey::Generate();
        s.publicKey = *ResUpdate::UpdateSignature::DecodePublicKey(s.key->PublicKeyBase64());
        s.server = std::make_unique<marlin_serve::ResourceServer>((s.root / "served").string());
        fs::create_directories(s.root / "served");
        if (!s.server->Start()) {
            s.error = "cannot start the resource server";
            return;
        }
        // The sample: the published package's platform folder, every listed bundle.
        const char* env = std::getenv("MARLIN_BENCH_SAMPLE");
        const fs::path sample = env ? fs::path(env) : fs::path(MARLIN_BINARY_DIR) / "samples/package/Android";
        std::string error;
        auto list = ResUpdate::ResourceFiles::Load((sample / ResUpdate::UpdateConfigs::FILES()).string(), &error);
        if (!list) {
            s.error = "no published sample at " + sample.string() + ": " + error;
            return;
        }
        s.sample.folder = s.root / "served/sample/1.0/Android";
        fs::create_directories(s.sample.folder);
        fs::copy(sample, s.sample.folder, fs::copy_options::recursive);
        s.sample.files = list->files;
        if (!SignFolder(s, s.sample, "1.0")) return;
        s.sample.ok = true;

        const char* mib = std::getenv("MARLIN_BENCH_LARGE_MIB");
        const size_t size = (mib ? std::strtoull(mib, nullptr, 10) : 512) << 20;
        s.large.folder = s.root / "served/large/1.0/Android";
        fs::create_directories(s.large.folder);
        {
            std::string block(1 << 20, '\0');
            uint32_t x = 2463534242u;
            std::ofstream out(s.large.folder / "large.bundle", std::ios::binary);
            for (size_t done = 0; done < size; done += block.size()) {
                for (auto& c : block) {
                    x ^= x << 13;
                    x ^= x >> 17;
                    x ^= x << 5;
                    c = static_cast<char>(x);
                }
                out.write(block.data(), static_cast<std::streamsize>(block.size()));
            }
        }
        s.large.files = {EntryOf(s.large.folder, "large.bundle")};
        if (!SignFolder(s, s.large, "1.0")) return;
        s.large.ok = true;
        ResUpdate::ThreadDownloader::SetWaitTime(std::chrono::milliseconds(30000));
    }
}

Setup& GetSetup() {
    static Setup setup;
    static const bool initialised = (Initialise(setup), true);
    (void)initialised;
    return setup;
}

// The signed update's record work: parse, signature, expiry and sequence, the three documents.
bool CheckRecord(const Setup& s, const Load& load) {
    ResUpdate::UpdateRecordCheck::Expectation expect;
    expect.publicKey = s.publicKey;
    expect.packageVersion = "1.0";
    expect.platform = "Android";
    expect.now = ResUpdate::UpdateRecordCheck::Now();
    const auto outcome = ResUpdate::UpdateRecordCheck::Check(load.record, expect);
    if (!outcome.ok()) return false;
    const std::string docs[] = {"version.txt", "guild.txt", ResUpdate::UpdateConfigs::FILES()};
    const std::string* digests[] = {&outcome.record->versionRecordSha256, &outcome.record->firstPackageListSha256,
                                    &outcome.record->fileListSha256};
    for (int i = 0; i < 3; ++i)
        if (!ResUpdate::UpdateRecordCheck::CheckDocument(docs[i], ReadFile(load.folder / docs[i]), *digests[i]).empty())
            return false;
    return true;
}

// Downloads every file of the load, three at a time like the download manager, into a fresh folder.
bool DownloadAll(const Setup& s, const Load& load, const std::string& base, bool withSha256) {
    const fs::path target = s.root / "written";
    fs::remove_all(target);
    fs::create_directories(target);
    const std::string url = s.server->BaseUrl() + base;
    size_t next = 0;
    std::vector<std::unique_ptr<ResUpdate::ThreadDownloader>> running;
    bool ok = true;
    while (next < load.files.size() || !running.empty()) {
        while (running.size() < 3 && next < load.files.size()) {
            const ResourceFile& f = load.files[next];
            auto d = std::make_unique<ResUpdate::ThreadDownloader>();
            d->Init();
            d->Init(f.fileName, url, (target / f.fileName).string(), f.size, f.crc, nullptr, nullptr);
            if (withSha256) d->SetExpectedSha256(load.sha256[next]);
            d->ResetTryCountAndStart(0);
            running.push_back(std::move(d));
            ++next;
        }
        for (size_t i = 0; i < running.size();) {
            if (!running[i]->IsDownlodEnd()) {
                ++i;
                continue;
            }
            ok = ok && running[i]->isSuccess() &&
                 static_cast<int64_t>(fs::file_size(running[i]->savePath())) == running[i]->fileSize();
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return ok;
}

Load& Pick(Setup& s, int which) { return which == 0 ? s.sample : s.large; }
const char* BaseOf(int which) { return which == 0 ? "sample/1.0/Android/" : "large/1.0/Android/"; }

void BM_UpdateUnsigned(benchmark::State& state) {
    Setup& s = GetSetup();
    Load& load = Pick(s, static_cast<int>(state.range(0)));
    if (!load.ok) return state.SkipWithError(s.error.c_str());
    for (auto _ : state)
        if (!DownloadAll(s, load, BaseOf(static_cast<int>(state.range(0))), false))
            return state.SkipWithError("a download failed");
}

void BM_UpdateSigned(benchmark::State& state) {
    Setup& s = GetSetup();
    Load& load = Pick(s, static_cast<int>(state.range(0)));
    if (!load.ok) return state.SkipWithError(s.error.c_str());
    for (auto _ : state) {
        if (!CheckRecord(s, load)) return state.SkipWithError("the record was refused");
        if (!DownloadAll(s, load, BaseOf(static_cast<int>(state.range(0))), true))
            return state.SkipWithError("a download failed");
    }
}

// The signed update's extra work alone: the record check and every file's SHA-256 (from the
// page cache, as the downloader reads its just-written partial file).
void BM_SignedChecksOnly(benchmark::State& state) {
    Setup& s = GetSetup();
    Load& load = Pick(s, static_cast<int>(state.range(0)));
    if (!load.ok) return state.SkipWithError(s.error.c_str());
    for (auto _ : state) {
        if (!CheckRecord(s, load)) return state.SkipWithError("the record was refused");
        for (size_t i = 0; i < load.files.size(); ++i)
            if (ResUpdate::Sha256::OfFile((load.folder / load.files[i].fileName).string()) != load.sha256[i])
                return state.SkipWithError("a SHA-256 differs");
    }
}

// Argument 0: the sample; 1: the 512 MiB file.
BENCHMARK(BM_UpdateUnsigned)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UpdateSigned)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SignedChecksOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
