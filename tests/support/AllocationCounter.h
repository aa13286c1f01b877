#pragma once

// Every operator new of the program, for tests and benchmarks that prove a path allocates nothing.
// The counting allocator (tests/support/CountingAllocator.cpp) replaces the global operators of each
// program that links skein_counting_allocator; read the count before and after the path and compare.
namespace AllocationCounter {
long long Count();
}
