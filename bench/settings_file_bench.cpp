// Reading and writing a VINTORA.INI whose [Options] holds many keys besides the
// six, as start-up and the end of the program do: build/bench/settings_file_bench
// The argument is the number of keys.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "files/atomic_file.h"
#include "settings/settings_file.h"

namespace {

using namespace vintora;
namespace fs = std::filesystem;

std::string SettingsPath(int64_t keys) {
    fs::path dir = fs::temp_directory_path() / "vintora_settings_bench";
    fs::create_directories(dir);
    std::string path = (dir / kSettingsFileName).string();
    std::string contents = "[Options]\r\nBarTop=10\r\nBarLeft=20\r\n";
    for (int64_t i = 0; i < keys; ++i) contents += "Key" + std::to_string(i) + "=1\r\n";
    contents += "NorTop=30\r\nNorLeft=40\r\nVisibleTaskBar=0\r\nMemoStayOnTop=1\r\n";
    ReplaceFileAtomically(path, contents);
    return path;
}

void BM_ReadSettings(benchmark::State& state) {
    const std::string path = SettingsPath(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(ReadSettings(path, {100, 286}, '.'));
}

// Each write changes a key, so that the file is replaced every time.
void BM_WriteSettings(benchmark::State& state) {
    const std::string path = SettingsPath(state.range(0));
    WindowSettings settings;
    for (auto _ : state) {
        ++settings.norTop;
        WriteSettings(path, settings);
    }
}

BENCHMARK(BM_ReadSettings)->Arg(10'000)->Arg(30'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteSettings)
    ->Arg(10'000)
    ->Arg(30'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
