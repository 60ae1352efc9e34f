/*
 * Holds the process-wide choice of vector unit in one atomic, initialised on first use from the
 * processor.
 */
#include "VectorUnit.h"

#include <atomic>

namespace {
std::atomic<VectorUnit> &Active()
{
    static std::atomic<VectorUnit> unit{BestVectorUnit()};
    return unit;
}
} // namespace

VectorUnit BestVectorUnit()
{
    return __builtin_cpu_supports("avx2") ? VectorUnit::Avx2 : VectorUnit::Baseline;
}

VectorUnit ActiveVectorUnit()
{
    return Active().load(std::memory_order_relaxed);
}

bool SetVectorUnit(VectorUnit unit)
{
    if (unit == VectorUnit::Avx2 && BestVectorUnit() != VectorUnit::Avx2)
        return false;
    // Relaxed order is enough because the value publishes no other data.
    Active().store(unit, std::memory_order_relaxed);
    return true;
}
