// The calculator's one memory register.
#include <cmath>

#include "engine.h"

namespace {

// Starts at 0.0, so a recall before any store gives 0; a refused store leaves it unchanged.
double memoryRegister = 0.0;

}  // namespace

int storeMemory(std::int16_t index, double value)
{
    if (index != 0) {
        return 1;
    }
    memoryRegister = value;
    return 0;
}

double recallMemory(std::int16_t index)
{
    return index == 0 ? memoryRegister : HUGE_VAL;
}
