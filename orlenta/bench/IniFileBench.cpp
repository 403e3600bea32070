// The ini verbs' edit of a 5,000-line file (open, change, write back) against
// reading the same file whole and writing it back once, in the same run; both
// sides are timed in every iteration and their ratio reported.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "orlenta/IniFile.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// 250 sections of 19 keys: 5,000 lines.
std::string FiveThousandLines() {
  std::string text;
  for (int s = 0; s < 250; ++s) {
    text += "[Section" + std::to_string(s) + "]\r\n";
    for (int k = 0; k < 19; ++k)
      text += "Key" + std::to_string(k) + "=value of key " + std::to_string(k) + " in section " + std::to_string(s) +
              "\r\n";
  }
  return text;
}

void WriteFile(const std::string& path, const std::string& text) {
  FILE* f = fopen(path.c_str(), "wb");
  fwrite(text.data(), 1, text.size(), f);
  fclose(f);
}

std::string ReadFile(const std::string& path) {
  std::string text;
  FILE* f = fopen(path.c_str(), "rb");
  char buf[1 << 14];
  size_t n;
  while ((n = fread(buf, 1, sizeof(buf), f)) > 0) text.append(buf, n);
  fclose(f);
  return text;
}

enum Edit { kSetValue, kDeleteKey, kDeleteSection };

void BM_IniEditOf5000Lines(benchmark::State& state) {
  const Edit edit = (Edit)state.range(0);
  const std::string text = FiveThousandLines();
  const std::string path = (std::filesystem::temp_directory_path() / "orlenta-ini-bench.ini").string();
  double ours = 0, plain = 0;
  for (auto _ : state) {
    WriteFile(path, text);
    auto t0 = Clock::now();
    {
      CIniFile ini;
      ini.Open(path.c_str());
      if (edit == kSetValue) ini.SetValue("Section125", "Key9", "changed");
      else if (edit == kDeleteKey) ini.DeleteKey("Section125", "Key9");
      else ini.DeleteSection("Section125");
      benchmark::DoNotOptimize(ini.Save());
    }
    auto t1 = Clock::now();
    std::string whole = ReadFile(path);
    WriteFile(path, whole);
    auto t2 = Clock::now();
    ours += Seconds(t0, t1);
    plain += Seconds(t1, t2);
  }
  std::filesystem::remove(path);
  state.counters["TimeVsReadWrite"] = ours / plain;
}
BENCHMARK(BM_IniEditOf5000Lines)->Arg(kSetValue)->Arg(kDeleteKey)->Arg(kDeleteSection)->Unit(benchmark::kMicrosecond);

}  // namespace
