// CRC-32 of a whole image: zlib's against libdeflate's (which the native
// build takes where it has it, crc32() below) and the table's.
#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <zlib.h>

#include "core/crc32.h"
#include "support/synthetic_image.h"

namespace brimvale {
namespace {

// Times zlib's crc32 directly; the image length is cast to uInt, zlib's length type, and the sum
// starts from 0.
void BM_Crc32Zlib(benchmark::State& state) {
    const auto image = test_support::buildSyntheticImage(1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(::crc32(0L, image.data(), static_cast<uInt>(image.size())));
    }
    // Bytes per iteration times iterations lets every measure here report throughput on the same
    // one-image input.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.size()));
}
BENCHMARK(BM_Crc32Zlib)->Unit(benchmark::kMicrosecond);

// The project's crc32(), whichever library it uses.
void BM_Crc32(benchmark::State& state) {
    // Built once outside the timed loop, so only the checksum is measured.
    const auto image = test_support::buildSyntheticImage(1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(crc32(image));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.size()));
}
BENCHMARK(BM_Crc32)->Unit(benchmark::kMicrosecond);

void BM_Crc32Libdeflate(benchmark::State& state) {
    const auto image = test_support::buildSyntheticImage(1);
    // Checked once before timing. If libdeflate's sum differs from the project's, the run is
    // marked an error instead of timing a different result.
    if (libdeflate_crc32(0, image.data(), image.size()) != crc32(image)) {
        state.SkipWithError("libdeflate's CRC-32 differs from zlib's");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(libdeflate_crc32(0, image.data(), image.size()));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.size()));
}
BENCHMARK(BM_Crc32Libdeflate)->Unit(benchmark::kMicrosecond);

// Times crc32FromTable, the table-driven sum, on the same synthetic image as the other measures.
void BM_Crc32Table(benchmark::State& state) {
    const auto image = test_support::buildSyntheticImage(1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(crc32FromTable(image));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.size()));
}
BENCHMARK(BM_Crc32Table)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brimvale
