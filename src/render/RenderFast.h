#pragma once

// The vector units the fast render pass can run on. It picks the widest the
// processor has; tests and the benchmark can ask for the baseline one, which
// every x86-64 processor has, to check and time both.
enum class VectorUnit { Baseline, Avx2 };

VectorUnit BestVectorUnit();
// Chooses the unit for later passes; false (and no change) when the
// processor lacks it.
bool UseVectorUnit(VectorUnit unit);
