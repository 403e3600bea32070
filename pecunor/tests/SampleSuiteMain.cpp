// pecunor-sample-suite <suite root> [--ledger]: the market data, the host's
// price list (in <suite root>\Bin) and, with --ledger, a ledger of two accounts.
#include <cstdio>
#include <cstring>
#include <string>

#include "pecunor/tests/SampleSuite.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: pecunor-sample-suite <suite root> [--ledger]\n");
    return 2;
  }
  std::string root = argv[1];
  bool ok = samplesuite::WriteMarketData(root) && samplesuite::WriteHostPrices(root + "/Bin", samplesuite::kHostPrices);
  if (ok && argc > 2 && std::strcmp(argv[2], "--ledger") == 0) ok = samplesuite::WriteLedger(root);
  if (!ok) std::fprintf(stderr, "pecunor-sample-suite: could not write into %s\n", root.c_str());
  return ok ? 0 : 1;
}
