#pragma once
// The seeds a seeded random test runs: 1 to 6 in CI (or to the test's own last seed); by hand
// PN_RANDOM_SEEDS=N runs 1 to N and PN_RANDOM_SEEDS=A-B runs A to B. A value that cannot be read
// fails the test that asks.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

// The seeds the text names ("N" or "A-B", each number at least 1, A not above B); false for a
// text that names none.
inline bool ReadRandomSeeds(const std::string& text, unsigned* from, unsigned* to)
{
    auto number = [](const std::string& digits, unsigned* value) {
        if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        *value = unsigned(std::strtoul(digits.c_str(), nullptr, 10));
        return *value >= 1;
    };
    const size_t dash = text.find('-');
    if (dash == std::string::npos) {
        *from = 1;
        return number(text, to);
    }
    return number(text.substr(0, dash), from) && number(text.substr(dash + 1), to) && *from <= *to;
}

inline std::vector<unsigned> RandomSeedsToRun(unsigned lastInCi = 6)
{
    const char* asked = std::getenv("PN_RANDOM_SEEDS");
    unsigned from = 1, to = lastInCi;
    if (asked && *asked && !ReadRandomSeeds(asked, &from, &to)) {
        ADD_FAILURE() << "PN_RANDOM_SEEDS=\"" << asked << "\" names no seeds: give N for 1 to N or A-B for A to B";
        return {};
    }
    std::vector<unsigned> seeds;
    for (unsigned seed = from; seed <= to; ++seed)
        seeds.push_back(seed);
    return seeds;
}
