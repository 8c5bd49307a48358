// The program with an allocator that fails on request: with
// QUILLMARK_PROBE_FAIL_AT=N the N-th allocation from the start of main on
// throws std::bad_alloc (and every one after it, as memory that has run out
// stays out); with QUILLMARK_PROBE_COUNT set, the number of allocations a
// run made is written to standard error at its end.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>

#include "driver/program.h"

namespace {

bool counting = false;
long allocations = 0;
long fail_at = 0;

void* Allocate(std::size_t size) {
  if (counting) {
    ++allocations;
    if (fail_at > 0 && allocations >= fail_at) {
      throw std::bad_alloc();
    }
  }
  void* memory = std::malloc(size == 0 ? 1 : size);
  if (memory == nullptr) {
    throw std::bad_alloc();
  }
  return memory;
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

int main(int argc, char** argv) {
  const char* fail = std::getenv("QUILLMARK_PROBE_FAIL_AT");
  fail_at = fail != nullptr ? std::atol(fail) : 0;
  const bool report_count = std::getenv("QUILLMARK_PROBE_COUNT") != nullptr;
  counting = true;
  const int code = quillmark::ProgramMain(argc, argv);
  counting = false;
  if (report_count) {
    std::fprintf(stderr, "%ld\n", allocations);
  }
  return code;
}
