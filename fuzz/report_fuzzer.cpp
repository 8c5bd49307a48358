// libFuzzer entry: one whole report run in memory per input. A broken
// invariant aborts, so the fuzzer keeps the input as a finding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "fuzz_case.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string problems = quillmark::fuzzing::RunAndCheck(std::span(data, size));
  if (!problems.empty()) {
    std::fprintf(stderr, "report run broke an invariant:\n%s", problems.c_str());
    std::abort();
  }
  return 0;
}
