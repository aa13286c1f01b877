#include "AllocationCounter.h"
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cxxabi.h>
#include <execinfo.h>
#include <memory>
#include <new>

// Every replaceable form of operator new and delete is replaced, so each new is paired with a delete of
// this file: a sanitizer's allocator must never see a block it did not hand out (nothrow and aligned news
// from the standard library would otherwise mix allocators and report mismatches).
namespace {
std::atomic<long long> g_allocations{0};

// Distinct stacks of the allocations seen while recording, with how often each was seen: fixed
// storage, since recording runs inside operator new.
constexpr int kMaxStacks = 64;
constexpr int kMaxFrames = 24;
struct Stack {
    void* frames[kMaxFrames];
    int depth;
    std::size_t size;
    long long times;
};
Stack g_stacks[kMaxStacks];
int g_stackCount = 0;
bool g_recording = false;
bool g_inRecord = false;

void Record(std::size_t size) noexcept {
    if (!g_recording || g_inRecord) return;
    g_inRecord = true;
    void* frames[kMaxFrames];
    const int depth = backtrace(frames, kMaxFrames);
    bool known = false;
    for (int i = 0; i < g_stackCount && !known; ++i) {
        Stack& s = g_stacks[i];
        if (s.depth == depth && std::equal(frames, frames + depth, s.frames)) {
            ++s.times;
            known = true;
        }
    }
    if (!known && g_stackCount < kMaxStacks) {
        Stack& s = g_stacks[g_stackCount++];
        std::copy(frames, frames + depth, s.frames);
        s.depth = depth;
        s.size = size;
        s.times = 1;
    }
    g_inRecord = false;
}

// Out of line, so GCC cannot pair the malloc here with a free in the replaced deletes below and warn.
[[gnu::noinline]] void* TryAllocate(std::size_t size) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    Record(size);
    return std::malloc(size == 0 ? 1 : size);
}

[[gnu::noinline]] void* TryAllocateAligned(std::size_t size, std::align_val_t alignment) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    Record(size);
    const std::size_t align = static_cast<std::size_t>(alignment);
    if (size > SIZE_MAX - align) return nullptr;
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (size == 0 ? 1 : size + align - 1) / align * align;
    return std::aligned_alloc(align, rounded);
}

void* Allocate(std::size_t size) {
    if (void* block = TryAllocate(size)) return block;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    if (void* block = TryAllocateAligned(size, alignment)) return block;
    throw std::bad_alloc();
}
}  // namespace

long long AllocationCounter::Count() { return g_allocations.load(std::memory_order_relaxed); }

void AllocationCounter::StartRecording() {
    void* warm[2];
    backtrace(warm, 2);  // loads the unwinder now, not inside the first recorded new
    g_stackCount = 0;
    g_recording = true;
}

void AllocationCounter::StopRecording() { g_recording = false; }

void AllocationCounter::RecordHere(std::size_t size) { Record(size); }

namespace {
int g_checkpointCount = 0;
long long g_checkpointTimes[kMaxStacks];
}  // namespace

void AllocationCounter::Checkpoint() {
    g_checkpointCount = g_stackCount;
    for (int i = 0; i < g_stackCount; ++i) g_checkpointTimes[i] = g_stacks[i].times;
}

void AllocationCounter::Rewind() {
    g_stackCount = g_checkpointCount;
    for (int i = 0; i < g_stackCount; ++i) g_stacks[i].times = g_checkpointTimes[i];
}

std::string AllocationCounter::Recorded() {
    const bool was = g_recording;
    g_recording = false;
    std::string out;
    for (int i = 0; i < g_stackCount; ++i) {
        const Stack& s = g_stacks[i];
        out += std::to_string(s.times) + " × an allocation of " + std::to_string(s.size) + " bytes (the first), from:\n";
        char** lines = backtrace_symbols(s.frames, s.depth);
        // Frame 0 is Record, 1 the allocator: start at the caller of operator new.
        for (int f = 2; f < s.depth; ++f) {
            std::string line = lines != nullptr ? lines[f] : "?";
            // "program(_ZN3Foo3BarEv+0x1c) [0x…]": the mangled name between '(' and '+'.
            const size_t open = line.find('('), plus = line.find('+', open);
            if (open != std::string::npos && plus != std::string::npos && plus > open + 1) {
                const std::string mangled = line.substr(open + 1, plus - open - 1);
                int status = 0;
                std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status),
                                                                 &std::free);
                if (status == 0 && name) line = name.get();
            }
            out += "    " + line + "\n";
            if (line.find("MainLoop::Frame") != std::string::npos) break;  // the caller's frames say nothing more
        }
        std::free(lines);  // NOLINT: backtrace_symbols hands out one malloc'd block
    }
    g_recording = was;
    return out;
}

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return TryAllocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return TryAllocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return TryAllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return TryAllocateAligned(size, alignment);
}

void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(block); }
