// The vector registers' state at the points where our code hands work over
// to SQLite.
//
// Some of Qt's own code (the hashing behind QHash, on CPUs with 256-bit AES
// instructions) returns with the upper halves of the 256-bit registers still
// in use. Until they are cleared, every 128-bit SSE instruction that SQLite
// and the cipher run (their copies of records and pages) pays a penalty on
// such CPUs: a database step took a quarter longer. Clearing them costs
// about a cycle.
#pragma once

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace db {

#if defined(__x86_64__) || defined(__i386__)
namespace detail {
__attribute__((target("avx"))) inline void zeroUpperHalves()
{
    _mm256_zeroupper();
}
} // namespace detail

// Clears the upper halves of the 256-bit registers; does nothing on a CPU
// without AVX, which has none.
inline void clearVectorState()
{
    if (__builtin_cpu_supports("avx"))
        detail::zeroUpperHalves();
}
#else
inline void clearVectorState()
{
}
#endif

} // namespace db
