// Figures for the core: reading, formatting, one whole command, the words.
//
// The core computes in calc::Extended, software; beside it runs the same
// algorithms on the x87 in long double (fuzz/x87_core.h), the hardware the
// software must equal. First a paired run: rounds that time both variants
// back to back in alternating order, so that the noise of a shared machine
// falls on both alike, with the per-round ratio software / x87. Then Google
// Benchmark's figures for each routine alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "calc/amount_words.h"
#include "calc/number_text.h"
#include "calc/vat.h"
#include "fuzz/x87_core.h"

namespace {

// Inputs the compiler cannot see through: the x87 variant is inline code in
// a header and would otherwise be folded away at compile time.
std::string_view Opaque(const char *text)
{
    benchmark::DoNotOptimize(text);
    return text;
}

template <typename T>
T Opaque(T value)
{
    benchmark::DoNotOptimize(value);
    return value;
}

// What "Выделить НДС" computes: both texts read, the VAT and the second
// amount, both formatted.
void SoftwareExtraction()
{
    const calc::VatResult r = calc::ComputeVat(calc::VatCommand::Extract, Opaque("1234567,89"), Opaque("20"), ',');
    std::string vat = calc::FormatFixed(r.sumNds, calc::kDisplayPrecision, 2, ',');
    std::string net = calc::FormatFixed(r.secondSum, calc::kDisplayPrecision, 2, ',');
    benchmark::DoNotOptimize(vat);
    benchmark::DoNotOptimize(net);
}

void X87Extraction()
{
    const calc::VatResult r = x87::ComputeVat(calc::VatCommand::Extract, Opaque("1234567,89"), Opaque("20"), ',');
    std::string vat = x87::FormatFixed(r.sumNds, calc::kDisplayPrecision, 2, ',');
    std::string net = x87::FormatFixed(r.secondSum, calc::kDisplayPrecision, 2, ',');
    benchmark::DoNotOptimize(vat);
    benchmark::DoNotOptimize(net);
}

void SoftwareParse() { benchmark::DoNotOptimize(calc::ParseFloatText(Opaque("1234567,89"), ',')); }
void X87Parse() { benchmark::DoNotOptimize(x87::ParseFloatText(Opaque("1234567,89"), ',')); }

void SoftwareFormat()
{
    benchmark::DoNotOptimize(calc::FormatFixed(Opaque(205761.3148148148), calc::kDisplayPrecision, 2, ','));
}
void X87Format()
{
    benchmark::DoNotOptimize(x87::FormatFixed(Opaque(205761.3148148148L), calc::kDisplayPrecision, 2, ','));
}

// Mixed amounts: kopecks alone, thousands, millions, billions, negatives.
std::vector<double> Amounts()
{
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> amounts;
    for (int i = 0; i < 1024; ++i)
        amounts.push_back((i % 7 == 0 ? -1 : 1) * unit(rng) * std::pow(10.0, unit(rng) * 13));
    return amounts;
}

// The thread's own processor time: on a machine shared with compilers, the
// time this thread spends waiting for a core is not the code's.
double ThreadNanoseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

template <typename F>
double NanosecondsPerCall(F &&f, int calls)
{
    const double start = ThreadNanoseconds();
    for (int i = 0; i < calls; ++i)
        f();
    return (ThreadNanoseconds() - start) / calls;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

template <typename Soft, typename Hard>
void Paired(const char *name, Soft &&soft, Hard &&hard)
{
    constexpr int kRounds = 21;
    constexpr int kCalls = 20000;
    NanosecondsPerCall(soft, kCalls);  // warm up both
    NanosecondsPerCall(hard, kCalls);
    std::vector<double> s, h, ratio;
    for (int round = 0; round < kRounds; ++round) {
        double a = 0, b = 0;
        if (round % 2 == 0) {
            a = NanosecondsPerCall(soft, kCalls);
            b = NanosecondsPerCall(hard, kCalls);
        } else {
            b = NanosecondsPerCall(hard, kCalls);
            a = NanosecondsPerCall(soft, kCalls);
        }
        s.push_back(a);
        h.push_back(b);
        ratio.push_back(a / b);
    }
    std::printf("%-18s software %7.1f ns   x87 %7.1f ns   software/x87 median %.2f (min %.2f, max %.2f)\n", name,
                Median(s), Median(h), Median(ratio), *std::min_element(ratio.begin(), ratio.end()),
                *std::max_element(ratio.begin(), ratio.end()));
}

void PairedReport()
{
    std::printf("Paired rounds (thread CPU time, medians of 21 rounds of 20000 calls, order alternating):\n");
    Paired("whole extraction", SoftwareExtraction, X87Extraction);
    Paired("ParseFloatText", SoftwareParse, X87Parse);
    Paired("FormatFixed", SoftwareFormat, X87Format);
    const std::vector<double> amounts = Amounts();
    std::size_t i = 0;
    std::vector<double> words;
    for (int round = 0; round < 21; ++round) {
        words.push_back(NanosecondsPerCall(
            [&] {
                benchmark::DoNotOptimize(calc::SumProp(amounts[i]));
                i = (i + 1) % amounts.size();
            },
            20000));
    }
    std::printf("%-18s software %7.1f ns   (min %.1f, max %.1f)\n\n", "SumProp", Median(words),
                *std::min_element(words.begin(), words.end()), *std::max_element(words.begin(), words.end()));
}

void BM_ParseFloatText(benchmark::State &state)
{
    for (auto _ : state)
        SoftwareParse();
}
BENCHMARK(BM_ParseFloatText);

void BM_ParseFloatText_x87(benchmark::State &state)
{
    for (auto _ : state)
        X87Parse();
}
BENCHMARK(BM_ParseFloatText_x87);

void BM_FormatFixed(benchmark::State &state)
{
    for (auto _ : state)
        SoftwareFormat();
}
BENCHMARK(BM_FormatFixed);

void BM_FormatFixed_x87(benchmark::State &state)
{
    for (auto _ : state)
        X87Format();
}
BENCHMARK(BM_FormatFixed_x87);

void BM_WholeExtraction(benchmark::State &state)
{
    for (auto _ : state)
        SoftwareExtraction();
}
BENCHMARK(BM_WholeExtraction);

void BM_WholeExtraction_x87(benchmark::State &state)
{
    for (auto _ : state)
        X87Extraction();
}
BENCHMARK(BM_WholeExtraction_x87);

void BM_SumProp(benchmark::State &state)
{
    const std::vector<double> amounts = Amounts();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(calc::SumProp(amounts[i]));
        i = (i + 1) % amounts.size();
    }
}
BENCHMARK(BM_SumProp);

}  // namespace

int main(int argc, char **argv)
{
    PairedReport();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
