/*
 * Replaces the C allocation functions with ones that add to allocationCount while the calling
 * thread has counting switched on, then forward to glibc's internal entry points; free is
 * forwarded uncounted.
 */
#include "CountedScope.h"

#include <cerrno>
#include <cstdlib>

extern "C"
{
// glibc's own allocator entry points, called directly so the replacements do not call themselves.
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* pointer);
}

std::atomic<long> allocationCount { 0 };

namespace
{
// Per thread, so other threads stay uncounted; any scope's end switches counting off, even inside
// an outer one.
thread_local bool countAllocations = false;

void noteAllocation()
{
    if (countAllocations)
        ++allocationCount;
}
} // namespace

CountedScope::CountedScope()
{
    countAllocations = true;
}

CountedScope::~CountedScope()
{
    countAllocations = false;
}

extern "C"
{
void* malloc(size_t size) noexcept
{
    noteAllocation();
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) noexcept
{
    noteAllocation();
    return __libc_calloc(count, size);
}

void* realloc(void* pointer, size_t size) noexcept
{
    noteAllocation();
    return __libc_realloc(pointer, size);
}

void* memalign(size_t alignment, size_t size) noexcept
{
    noteAllocation();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) noexcept
{
    noteAllocation();
    // Served by the same memalign entry point.
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** result, size_t alignment, size_t size) noexcept
{
    noteAllocation();
    *result = __libc_memalign(alignment, size);
    // Failure is reported by the return value, ENOMEM when no block came back.
    return *result != nullptr ? 0 : ENOMEM;
}

void free(void* pointer) noexcept
{
    __libc_free(pointer);
}
}
