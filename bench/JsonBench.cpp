// Reading one JSON object of N members through both of the program's JSON mechanisms: the engine's
// JsonUtility and the framework's reflection wrapper. Both keep members in order; the time per member
// should stay flat as N grows.
//
//   build/release/bench/JsonBench --benchmark_min_time=0.2

#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "framework/save/ReflectionJsonSerializerWrapper.h"
#include "platform/engine/json/JsonUtility.h"

namespace {

std::string ObjectOf(long members) {
    std::string text = "{";
    for (long i = 0; i < members; ++i) {
        if (i > 0) text += ',';
        text += "\"member" + std::to_string(i) + "\":" + std::to_string(i);
    }
    return text + "}";
}

// A plain object that names one field; the reader still takes in the whole text.
struct OneField {
    std::int32_t member0 = 0;
    void SerializeFields(Engine::JsonFields& f) { f.Field("member0", member0); }
};

void BM_JsonUtilityReadsAnObject(benchmark::State& state) {
    const std::string text = ObjectOf(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(Engine::JsonUtility::FromJson<OneField>(text));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_JsonUtilityReadsAnObject)->RangeMultiplier(4)->Range(1250, 80000)->Unit(benchmark::kMillisecond);

void BM_ReflectionWrapperReadsAnObject(benchmark::State& state) {
    const std::string text = ObjectOf(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            Keld::Save::ReflectionJsonSerializerWrapper::FromJson<std::map<std::string, int>>(text));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReflectionWrapperReadsAnObject)
    ->RangeMultiplier(4)
    ->Range(1250, 80000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
