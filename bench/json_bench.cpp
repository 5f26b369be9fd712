// MiniJSON decode and encode of a 1 MiB game-data document against nlohmann-json; small decodes
// on one and on eight threads.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "app/MiniJSON.h"

namespace {

// Records like a configuration table: ids, names (some Chinese, written escaped), numbers,
// flags and small nested lists, about 1 MiB in all.
const std::string& Document() {
    static const std::string text = [] {
        std::mt19937 rng(7);
        engine::ValueArray rows;
        size_t size = 0;
        for (int id = 0; size < (1u << 20); ++id) {
            engine::ValueObject row;
            row.Set("id", id);
            row.Set("name", id % 3 ? "item_" + std::to_string(id) : std::string("装备\"") + std::to_string(id));
            row.Set("price", static_cast<double>(rng() % 100000) / 100.0);
            row.Set("stack", static_cast<int>(rng() % 999));
            row.Set("tradable", (rng() & 1) != 0);
            engine::ValueArray attrs;
            for (int k = 0; k < 4; ++k) attrs.emplace_back(static_cast<int>(rng() % 5000));
            row.Set("attrs", std::move(attrs));
            row.Set("desc", "Line one\nline two\tend");
            size += 160;
            rows.emplace_back(std::move(row));
        }
        engine::ValueObject root;
        root.Set("version", "1.2.3");
        root.Set("rows", std::move(rows));
        return *MiniJSON::jsonEncode(engine::Value(std::move(root)));
    }();
    return text;
}

void MiniJSON_Decode(benchmark::State& state) {
    const std::string& text = Document();
    for (auto _ : state) benchmark::DoNotOptimize(MiniJSON::jsonDecode(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void Nlohmann_Decode(benchmark::State& state) {
    const std::string& text = Document();
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void MiniJSON_Encode(benchmark::State& state) {
    engine::Value value = MiniJSON::jsonDecode(Document());
    for (auto _ : state) benchmark::DoNotOptimize(MiniJSON::jsonEncode(value));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Document().size()));
}

// The peer writes ASCII-only output too, so both escape the Chinese text.
void Nlohmann_Encode(benchmark::State& state) {
    nlohmann::json value = nlohmann::json::parse(Document());
    for (auto _ : state) benchmark::DoNotOptimize(value.dump(-1, ' ', true));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Document().size()));
}

// Small decodes (a message-sized object) on 1 and 8 threads at once, each checked: with the
// last-decode record per thread, decodes on different threads do not wait for each other, so
// the per-decode time stays flat as threads are added (cores permitting).
const std::string kSmall = R"({"id": 42, "name": "item_42", "price": 12.5, "attrs": [1, 2, 3], "ok": true})";

void MiniJSON_DecodeSmall(benchmark::State& state) {
    for (auto _ : state) {
        engine::Value v = MiniJSON::jsonDecode(kSmall);
        if (!v.IsObject() || !MiniJSON::lastDecodeSuccessful()) {
            state.SkipWithError("decode failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(MiniJSON_DecodeSmall)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(MiniJSON_Decode)->Unit(benchmark::kMillisecond);
BENCHMARK(Nlohmann_Decode)->Unit(benchmark::kMillisecond);
BENCHMARK(MiniJSON_Encode)->Unit(benchmark::kMillisecond);
BENCHMARK(Nlohmann_Encode)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
