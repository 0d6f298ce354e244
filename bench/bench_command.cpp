// One whole command as the window runs it: both texts read, the VAT and the
// second amount computed, formatted and written in words (RunVatCommand),
// over mixed amounts, both commands and the common rates. Prints the median
// processor time of the thread per command, in ns, over ROUNDS rounds of
// CALLS commands. Uses nothing but calc/panel.h, so that the same file builds
// against the core of an earlier revision (bench/against_revision.sh).
//
// Usage: bench_command [ROUNDS] [CALLS]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "calc/panel.h"

namespace {

double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Amounts as a user types them: kopecks alone up to billions, some negative.
std::vector<std::string> Amounts()
{
    std::mt19937_64 rng(7);
    std::vector<std::string> amounts;
    for (int i = 0; i < 1024; ++i) {
        const int digits = 1 + static_cast<int>(rng() % 13);
        std::uint64_t limit = 1;
        for (int d = 0; d < digits; ++d)
            limit *= 10;
        const std::uint64_t kopecks = rng() % (limit * 100);
        char text[32];
        std::snprintf(text, sizeof text, "%s%llu,%02llu", i % 7 == 0 ? "-" : "",
                      static_cast<unsigned long long>(kopecks / 100), static_cast<unsigned long long>(kopecks % 100));
        amounts.emplace_back(text);
    }
    return amounts;
}

}  // namespace

int main(int argc, char **argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 21;
    const int calls = argc > 2 ? std::atoi(argv[2]) : 20000;
    const std::vector<std::string> amounts = Amounts();
    const char *rates[] = {"20", "22", "10", "18"};
    std::size_t sink = 0;
    std::vector<double> perCall;
    for (int round = -1; round < rounds; ++round) {  // round -1 warms the caches
        const double start = ThreadSeconds();
        for (int i = 0; i < calls; ++i) {
            const auto command = (i & 1) ? calc::VatCommand::Add : calc::VatCommand::Extract;
            const calc::VatPanel panel = calc::RunVatCommand(command, amounts[i % amounts.size()], rates[i / 2 % 4], ',');
            sink += panel.secondWords.size() + panel.vatWords.size() + panel.sumNds.size();
        }
        if (round >= 0)
            perCall.push_back((ThreadSeconds() - start) / calls * 1e9);
    }
    std::sort(perCall.begin(), perCall.end());
    std::printf("%.1f\n", perCall[perCall.size() / 2]);
    return sink == 0 ? 1 : 0;
}
