// How far down the calling thread's stack an evaluation may recurse.
#include <pthread.h>

#include <cstddef>
#include <cstdint>

#include "internal.h"

namespace engine {

namespace {

// An ordinary build stays far below this within the operand and evaluation
// depths (under 2 MiB at the deepest), a sanitizer build, whose frames are
// about four times larger, below it too (about 7 MiB); it bounds a build
// whose frames are larger still. On the user-interface thread's 8 MiB the
// reserve below is then what keeps the end of the stack free.
constexpr std::uintptr_t stackBudget = std::uintptr_t{7680} << 10;
// Left free at the end of a smaller stack: the calls that the deepest level
// makes (the math library, the number conversion) and the step to the next
// check take this at most.
constexpr std::uintptr_t stackReserve = std::uintptr_t{256} << 10;

// The lowest address of the calling thread's stack, or 0 where it is not
// known; asked once per thread.
std::uintptr_t stackBottom()
{
    thread_local const std::uintptr_t bottom = [] {
        pthread_attr_t attributes;
        if (pthread_getattr_np(pthread_self(), &attributes) != 0) {
            return std::uintptr_t{0};
        }
        void* address = nullptr;
        std::size_t size = 0;
        const bool known = pthread_attr_getstack(&attributes, &address, &size) == 0;
        pthread_attr_destroy(&attributes);
        return known ? reinterpret_cast<std::uintptr_t>(address) : std::uintptr_t{0};
    }();
    return bottom;
}

}  // namespace

namespace {

[[gnu::noinline]] std::uintptr_t computeLowestStackPosition(std::uintptr_t entry)
{
    std::uintptr_t lowest = entry > stackBudget ? entry - stackBudget : 0;
    const std::uintptr_t bottom = stackBottom();
    if (bottom != 0 && bottom + stackReserve > lowest) {
        lowest = bottom + stackReserve;
    }
    return lowest;
}

}  // namespace

std::uintptr_t lowestStackPosition(std::uintptr_t entry)
{
    // Top-level evaluations of a thread mostly enter the stack at the same
    // position; the limit of the last one is kept for it.
    thread_local std::uintptr_t lastEntry = 0;
    thread_local std::uintptr_t lastLowest = 0;
    if (entry != lastEntry) {
        lastLowest = computeLowestStackPosition(entry);
        lastEntry = entry;
    }
    return lastLowest;
}

}  // namespace engine
