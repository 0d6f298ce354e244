// The native side of bench/web_bench.py's comparison: the page's call into
// the core (web::CommandJson, what the module's tavrelo_run answers with) on
// this machine's processor, timed in rounds; prints the median and the
// range of one call in nanoseconds, one line, for the script to read.
//   web_native_call ROUNDS CALLS_PER_ROUND
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "web/core_api.h"

int main(int argc, char **argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 21;
    const int calls = argc > 2 ? std::atoi(argv[2]) : 2000;
    // The error box's width measure is not asked on success; it is there as
    // the page's is.
    const auto width = [](std::string_view text) { return static_cast<int>(text.size()) * 8; };
    // Amounts the optimiser cannot see, different in every call, as typed.
    std::vector<std::string> amounts;
    for (int i = 0; i < 64; ++i)
        amounts.push_back(std::to_string(1000 + i * 37) + "," + std::to_string(i % 100));
    std::vector<double> ns;
    std::size_t sink = 0;
    for (int r = 0; r < rounds; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < calls; ++i)
            sink += web::CommandJson(calc::VatCommand::Extract, amounts[i % amounts.size()], "20", ',', width).size();
        const auto t1 = std::chrono::steady_clock::now();
        ns.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count() / calls);
    }
    std::sort(ns.begin(), ns.end());
    std::printf("native_ns median %.0f min %.0f max %.0f (checksum %zu)\n", ns[ns.size() / 2], ns.front(), ns.back(),
                sink);
    return 0;
}
