// libFuzzer entry: one whole report run in memory per input. A broken
// invariant aborts, so the fuzzer keeps the input as a finding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "fuzz_case.h"

// A smaller quarantine than the default 256 MiB: each run frees several
// report-sized buffers, and with the default every one of them is fresh
// memory the kernel must map and zero, which cost a third of a run's time.
// 32 MiB still holds the freed memory of several whole runs, so a use after
// free within a run is caught as before. Shorter allocation stacks: the
// frames past the eighth name the driver and libFuzzer. No filling of new
// allocations with a marker byte: the sanitizer reports no read of memory
// never written either way, and filling the panel frames and the buffers a
// run allocates took a tenth of the fuzzer's time.
extern "C" const char* __asan_default_options() {
  return "quarantine_size_mb=32:malloc_context_size=8:max_malloc_fill_size=0";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string problems = quillmark::fuzzing::RunAndCheck(std::span(data, size));
  if (!problems.empty()) {
    std::fprintf(stderr, "report run broke an invariant:\n%s", problems.c_str());
    std::abort();
  }
  return 0;
}
