#pragma once

// The vector units the passes can run on: the baseline one, which every
// x86-64 processor has, and AVX2. Every pass reads the active unit once, as
// it begins; it is the widest the processor has unless a test or the
// benchmark has chosen the baseline, to check and time both.
enum class VectorUnit { Baseline, Avx2 };

// The widest unit the processor has.
VectorUnit BestVectorUnit();
// The unit the passes run on.
VectorUnit ActiveVectorUnit();
// Chooses the unit for later passes; false (and no change) when the
// processor lacks it.
bool SetVectorUnit(VectorUnit unit);
// Both units, the baseline first; SetVectorUnit refuses the ones the
// processor lacks.
inline constexpr VectorUnit AllVectorUnits[] = {VectorUnit::Baseline, VectorUnit::Avx2};
