// CArchive throughput over a real file: 1 MB of mixed WORD, DWORD, float and
// CString values (the mix of the settings file), written then read back.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "platform/classlib/base/ClassLib.h"

namespace {

const size_t kTargetBytes = 1 << 20;

std::string BenchPath(const char* name) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir != NULL ? dir : "/tmp") + "/classlib_archive_bench_" + std::to_string(getpid()) + "_" + name;
}

// One record: WORD, DWORD, float, then a string of 0-40 bytes.
CString RecordText(int i) { return CString('x', i % 41); }

// Writes records until the file holds 1 MB; returns the bytes and records written.
size_t WriteRecords(const std::string& path, int* pnRecords) {
  CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
  CArchive ar(&f, CArchive::store);
  size_t bytes = 0;
  int i = 0;
  while (bytes < kTargetBytes) {
    CString text = RecordText(i);
    ar << static_cast<WORD>(i) << static_cast<DWORD>(i * 3u) << static_cast<float>(i) * 0.5f << text;
    bytes += 2 + 4 + 4 + 1 + static_cast<size_t>(text.GetLength());
    ++i;
  }
  ar.Close();
  *pnRecords = i;
  return bytes;
}

void BM_ArchiveWrite1MB(benchmark::State& state) {
  std::string path = BenchPath("write");
  size_t bytes = 0;
  int records = 0;
  for (auto _ : state) bytes = WriteRecords(path, &records);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
  std::remove(path.c_str());
}
BENCHMARK(BM_ArchiveWrite1MB)->Unit(benchmark::kMillisecond);

void BM_ArchiveRead1MB(benchmark::State& state) {
  std::string path = BenchPath("read");
  int records = 0;
  size_t bytes = WriteRecords(path, &records);
  for (auto _ : state) {
    CFile f(path.c_str(), CFile::modeRead);
    CArchive ar(&f, CArchive::load);
    WORD w;
    DWORD dw;
    float fl;
    CString s;
    DWORD sum = 0;
    for (int i = 0; i < records; ++i) {
      ar >> w >> dw >> fl >> s;
      sum += w + dw + static_cast<DWORD>(s.GetLength());
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
  std::remove(path.c_str());
}
BENCHMARK(BM_ArchiveRead1MB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
