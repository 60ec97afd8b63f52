#pragma once
// The seeds a seeded random test runs: 1 to 6 in CI; by hand PN_RANDOM_SEEDS=N runs 1 to N and
// PN_RANDOM_SEEDS=A-B runs A to B.

#include <cstdlib>
#include <string>
#include <vector>

inline std::vector<unsigned> RandomSeedsToRun()
{
    const char* asked = std::getenv("PN_RANDOM_SEEDS");
    unsigned from = 1, to = 6;
    if (asked && *asked) {
        const std::string text = asked;
        const size_t dash = text.find('-');
        if (dash == std::string::npos)
            to = unsigned(std::strtoul(text.c_str(), nullptr, 10));
        else {
            from = unsigned(std::strtoul(text.substr(0, dash).c_str(), nullptr, 10));
            to = unsigned(std::strtoul(text.substr(dash + 1).c_str(), nullptr, 10));
        }
    }
    std::vector<unsigned> seeds;
    for (unsigned seed = from; seed <= to; ++seed)
        seeds.push_back(seed);
    return seeds;
}
