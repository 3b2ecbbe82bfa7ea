#pragma once
// Pixel loops that the compiler turns into vector code gain most from wider
// vectors than the processor family's baseline. VELMORA_VECTOR_CLONES
// before a function builds it twice, for AVX2 and for the baseline, and the
// loader picks the one the processor runs. Both do the same integer
// arithmetic, so the results are the same.

#if defined(__x86_64__) && defined(__GNUC__) && defined(__has_attribute)
#if __has_attribute(target_clones)
#define VELMORA_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#endif
#endif
#ifndef VELMORA_VECTOR_CLONES
#define VELMORA_VECTOR_CLONES
#endif
