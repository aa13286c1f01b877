#pragma once
#include <cstddef>
#include <string>

// Every operator new of the program, for tests and benchmarks that prove a path allocates nothing.
// The counting allocator (tests/support/CountingAllocator.cpp) replaces the global operators of each
// program that links skein_counting_allocator; read the count before and after the path and compare.
namespace AllocationCounter {
long long Count();

// While recording, the call stacks of the first few allocations are kept (without allocating), so a
// test that finds an allocation can say where it came from. Recording is off at start.
void StartRecording();
void StopRecording();
// Records the caller's stack as an allocation of `size` without counting it: for allocators of
// their own (Bullet's heap) that report to the test.
void RecordHere(std::size_t size);
// Remembers what has been recorded so far; Rewind forgets what was recorded since (a frame that is
// not to be counted after all).
void Checkpoint();
void Rewind();
// The kept stacks (up to 64 distinct ones, each with how often it was seen), one function a line (demangled where the program exports its symbols), with the
// size asked for; empty when nothing was recorded. Allocates: call it after the measured path.
std::string Recorded();
}
