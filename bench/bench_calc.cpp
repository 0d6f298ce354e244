// Figures for the core: reading, formatting, one whole command, the words.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "calc/amount_words.h"
#include "calc/number_text.h"
#include "calc/vat.h"

namespace {

void BM_ParseFloatText(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(calc::ParseFloatText("1234567,89", ','));
}
BENCHMARK(BM_ParseFloatText);

void BM_FormatFixed(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(calc::FormatFixed(205761.3148148148L, calc::kDisplayPrecision, 2, ','));
}
BENCHMARK(BM_FormatFixed);

// What "Выделить НДС" computes: both texts read, the VAT and the second
// amount, both formatted.
void BM_WholeExtraction(benchmark::State &state)
{
    for (auto _ : state) {
        const calc::VatResult r = calc::ComputeVat(calc::VatCommand::Extract, "1234567,89", "20", ',');
        std::string vat = calc::FormatFixed(r.sumNds, calc::kDisplayPrecision, 2, ',');
        std::string net = calc::FormatFixed(r.secondSum, calc::kDisplayPrecision, 2, ',');
        benchmark::DoNotOptimize(vat);
        benchmark::DoNotOptimize(net);
    }
}
BENCHMARK(BM_WholeExtraction);

// Mixed amounts: kopecks alone, thousands, millions, billions, negatives.
void BM_SumProp(benchmark::State &state)
{
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> amounts;
    for (int i = 0; i < 1024; ++i)
        amounts.push_back((i % 7 == 0 ? -1 : 1) * unit(rng) * std::pow(10.0, unit(rng) * 13));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(calc::SumProp(amounts[i]));
        i = (i + 1) % amounts.size();
    }
}
BENCHMARK(BM_SumProp);

}  // namespace

BENCHMARK_MAIN();
