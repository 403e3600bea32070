// CRC-32 speed against zlib's crc32 on the same data in the same run, and the
// per-entry decision scan against summing the same files directly. Each
// benchmark times both sides in every iteration and reports their ratio.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "orlenta/Checksum.h"
#include "orlenta/UpgradeRun.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

std::vector<unsigned char> RandomBytes(size_t n) {
  std::vector<unsigned char> data(n);
  std::mt19937_64 rng(64);
  for (size_t i = 0; i + 8 <= n; i += 8) {
    uint64_t v = rng();
    for (int k = 0; k < 8; ++k) data[i + k] = (unsigned char)(v >> (8 * k));
  }
  return data;
}

// 64 MB in memory: the sum the upgrader uses against zlib's crc32 directly.
void BM_Crc32Of64MB(benchmark::State& state) {
  static const std::vector<unsigned char> data = RandomBytes(64u << 20);
  double ours = 0, zlibs = 0;
  bool oursFirst = true;  // the order alternates, so that neither side gains from the other's pass
  for (auto _ : state) {
    for (int side = 0; side < 2; ++side) {
      auto t0 = Clock::now();
      if ((side == 0) == oursFirst) {
        benchmark::DoNotOptimize(Crc32(data.data(), data.size()));
        ours += Seconds(t0, Clock::now());
      } else {
        benchmark::DoNotOptimize(crc32(0, data.data(), (uInt)data.size()));
        zlibs += Seconds(t0, Clock::now());
      }
    }
    oursFirst = !oursFirst;
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)data.size() * 2);
  state.counters["ThroughputVsZlib"] = zlibs / ours;
}
BENCHMARK(BM_Crc32Of64MB)->Unit(benchmark::kMillisecond)->MinTime(4.0);

// The table a byte at a time, as the definition reads: what the sum would cost
// without zlib.
void BM_TableCrc32Of64MB(benchmark::State& state) {
  static const std::vector<unsigned char> data = RandomBytes(64u << 20);
  uint32_t table[256];
  BuildCrcTable(table);
  double ours = 0, zlibs = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    benchmark::DoNotOptimize(TableCrc32(table, data.data(), data.size()));
    auto t1 = Clock::now();
    benchmark::DoNotOptimize(crc32(0, data.data(), (uInt)data.size()));
    auto t2 = Clock::now();
    ours += Seconds(t0, t1);
    zlibs += Seconds(t1, t2);
  }
  state.counters["ThroughputVsZlib"] = zlibs / ours;
}
BENCHMARK(BM_TableCrc32Of64MB)->Unit(benchmark::kMillisecond);

// 200 entries, 50 MB, every installed copy different and every staged copy
// current: the scan reads both copies of each file, as does the baseline, which
// sums the same files with fread and zlib.
struct ScanTree {
  std::filesystem::path root;
  std::vector<std::string> installed, staged, sums;
  ScanTree() {
    root = std::filesystem::temp_directory_path() / "orlenta-scan-bench";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "installed");
    std::filesystem::create_directories(root / "staged");
    std::vector<unsigned char> bytes = RandomBytes(50u << 20);
    const size_t each = bytes.size() / 200;
    for (int i = 0; i < 200; ++i) {
      std::string name = "f" + std::to_string(i) + ".bin";
      installed.push_back((root / "installed" / name).string());
      staged.push_back((root / "staged" / name).string());
      const unsigned char* p = bytes.data() + (size_t)i * each;
      Write(staged.back(), p, each);
      std::vector<unsigned char> old(p, p + each);
      old[0] ^= 0xFF;
      Write(installed.back(), old.data(), each);
      sums.push_back((LPCTSTR)ChecksumText(Crc32(p, each)));
    }
  }
  ~ScanTree() { std::filesystem::remove_all(root); }
  static void Write(const std::string& path, const unsigned char* p, size_t n) {
    FILE* f = fopen(path.c_str(), "wb");
    fwrite(p, 1, n, f);
    fclose(f);
  }
};

uLong SumWithZlib(const std::string& path, std::vector<unsigned char>& buf) {
  FILE* f = fopen(path.c_str(), "rb");
  uLong crc = crc32(0, nullptr, 0);
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), f)) > 0) crc = crc32(crc, buf.data(), (uInt)n);
  fclose(f);
  return crc;
}

void BM_DecisionScan200Files50MB(benchmark::State& state) {
  static ScanTree tree;
  std::vector<unsigned char> buf(1 << 16);
  double scan = 0, baseline = 0;
  bool scanFirst = true;
  for (auto _ : state) {
    for (int side = 0; side < 2; ++side) {
      auto t0 = Clock::now();
      if ((side == 0) == scanFirst) {
        for (size_t i = 0; i < tree.sums.size(); ++i)
          if (DecideEntry(tree.installed[i].c_str(), tree.staged[i].c_str(), tree.sums[i].c_str()) != kEntryStaged)
            state.SkipWithError("the staged copy should be current");
        scan += Seconds(t0, Clock::now());
      } else {
        for (size_t i = 0; i < tree.sums.size(); ++i) {
          benchmark::DoNotOptimize(SumWithZlib(tree.installed[i], buf));
          benchmark::DoNotOptimize(SumWithZlib(tree.staged[i], buf));
        }
        baseline += Seconds(t0, Clock::now());
      }
    }
    scanFirst = !scanFirst;
  }
  state.counters["TimeVsZlibRead"] = scan / baseline;
}
BENCHMARK(BM_DecisionScan200Files50MB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
