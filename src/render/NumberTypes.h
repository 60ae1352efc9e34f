#pragma once

#include <cmath>
#include <immintrin.h>

// GCC's vectors of two and four doubles, whose operations round each lane as
// a double operation does.
using Doubles2 = double __attribute__((vector_size(16)));
using Doubles4 = double __attribute__((vector_size(32)));

// The formulas that a filter works out for one pixel in doubles and for four
// in the lanes of a Doubles4 are written once, as templates on the number
// type. They use the language's operators alone, which act lane by lane on a
// vector: + - * /, comparisons, which give a mask (MaskOf: a bool, or -1 in
// each lane where it holds and 0 elsewhere), & and | of masks, and
// `mask ? a : b`, which selects lane by lane. What the operators lack is
// below, once for double and once for Doubles4.
template <class T> using MaskOf = decltype(T{} < T{});

// The vectors' functions come back through a reference, and those templates
// take their lanes by reference: a vector of four doubles passed by value
// would change the calling convention between an AVX2 caller and a template
// compiled without AVX2, which clang refuses. For the same reason the
// square root of the lanes is not forced inline (the template that calls it
// has no AVX2 of its own): it is inlined once the template is, into the
// AVX2 pass.
[[gnu::always_inline]] inline void SquareRoot(double &root, const double &value)
{
    root = std::sqrt(value);
}

__attribute__((target("avx2"))) inline void SquareRoot(Doubles4 &root, const Doubles4 &value)
{
    root = static_cast<Doubles4>(_mm256_sqrt_pd(static_cast<__m256d>(value)));
}

// The least whole number not below `value`.
[[gnu::always_inline]] inline void Ceiling(double &up, const double &value)
{
    up = std::ceil(value);
}

__attribute__((target("avx2"))) inline void Ceiling(Doubles4 &up, const Doubles4 &value)
{
    up = static_cast<Doubles4>(_mm256_round_pd(static_cast<__m256d>(value), _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC));
}

// |value|: the sign bit cleared.
[[gnu::always_inline]] inline void Magnitude(double &magnitude, const double &value)
{
    magnitude = std::abs(value);
}

[[gnu::always_inline]] inline void Magnitude(Doubles4 &magnitude, const Doubles4 &value)
{
    using Bits4 = MaskOf<Doubles4>;
    magnitude = __builtin_bit_cast(Doubles4, __builtin_bit_cast(Bits4, value) & (Bits4{} + 0x7fffffffffffffff));
}

// log2(value) where `where` holds and 0 elsewhere: the logarithm taken only
// where it is needed, lane by lane in the vector.
[[gnu::always_inline]] inline void Log2Where(double &log, bool where, const double &value)
{
    log = where ? std::log2(value) : 0;
}

[[gnu::always_inline]] inline void Log2Where(Doubles4 &log, const MaskOf<Doubles4> &where, const Doubles4 &value)
{
    log = Doubles4{};
    if (!(where[0] | where[1] | where[2] | where[3]))
        return;
    for (int lane = 0; lane < 4; ++lane)
        if (where[lane])
            log[lane] = std::log2(value[lane]);
}
