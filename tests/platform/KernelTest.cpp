#include "platform/kernel/TickClock.h"
#include "platform/win32/Kernel.h"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <string>

TEST(Kernel, VersionIsFourPointZero)
{
    DWORD version = GetVersion();
    // The program keeps major * 256 + minor: the two low bytes swapped.
    WORD windowsVersion = static_cast<WORD>((LOBYTE(version) << 8) | HIBYTE(LOWORD(version)));
    EXPECT_EQ(windowsVersion, 0x0400);
    EXPECT_GE(windowsVersion, 0x030A);
}

TEST(Kernel, ModuleFileNameIsTheProgramInWindowsForm)
{
    char name[261];
    DWORD length = GetModuleFileNameA(nullptr, name, sizeof name);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(length, std::strlen(name));
    std::string path(name);
    EXPECT_EQ(path.rfind("Z:\\", 0), 0u) << path;
    EXPECT_EQ(path.find('/'), std::string::npos) << path;
    EXPECT_EQ(path.substr(path.size() - 14), "\\test_platform");

    char cut[6];
    EXPECT_EQ(GetModuleFileNameA(nullptr, cut, sizeof cut), sizeof cut);
    EXPECT_STREQ(cut, path.substr(0, 5).c_str()) << "cut to fit and still terminated";
}

TEST(Kernel, MulDivRoundsThroughSixtyFourBits)
{
    struct Case {
        int number, numerator, denominator, expected;
    } cases[] = {
        {10, 3, 4, 8},            // 7.5 rounds up
        {-10, 3, 4, -8},          // and away from zero when negative
        {10, 3, -4, -8},
        {-10, -3, -4, -8},
        {1, 2, 3, 1},             // 0.67
        {1, 1, 3, 0},             // 0.33
        {96, 254, 360, 68},       // 67.7
        {2000000000, 3, 4, 1500000000}, // the product needs 64 bits
        {INT_MAX, 2, 1, -1},      // does not fit
        {5, 5, 0, -1},
        {0, 7, 3, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
            << c.number << " * " << c.numerator << " / " << c.denominator;
}

namespace {
DWORD fakeTicks = 0;
DWORD FakeTickSource()
{
    return fakeTicks;
}
} // namespace

TEST(Kernel, TickCountFollowsAnInstalledClock)
{
    fakeTicks = 0xFFFFFFF0u;
    pn::kernel::SetTickSource(FakeTickSource);
    EXPECT_EQ(GetTickCount(), 0xFFFFFFF0u);
    fakeTicks += 0x20; // wraps as a 32-bit count does
    EXPECT_EQ(GetTickCount(), 0x10u);
    pn::kernel::SetTickSource(nullptr);

    DWORD first = GetTickCount();
    DWORD second = GetTickCount();
    EXPECT_GE(static_cast<int32_t>(second - first), 0) << "the host clock does not run backwards";
}

TEST(Kernel, LocalTimeMatchesTheRunTimeLibrary)
{
    // time() may read a coarser clock than the one behind GetLocalTime, so the two can straddle a
    // second: the local time must fall within a second of the run-time library's reading.
    time_t before = time(nullptr);
    SYSTEMTIME now;
    GetLocalTime(&now);
    time_t after = time(nullptr);
    struct tm local = {};
    local.tm_year = now.wYear - 1900;
    local.tm_mon = now.wMonth - 1;
    local.tm_mday = now.wDay;
    local.tm_hour = now.wHour;
    local.tm_min = now.wMinute;
    local.tm_sec = now.wSecond;
    local.tm_isdst = -1;
    time_t reported = mktime(&local);
    EXPECT_GE(reported, before - 1);
    EXPECT_LE(reported, after + 1);
    EXPECT_EQ(now.wDayOfWeek, local.tm_wday);
    EXPECT_LT(now.wMilliseconds, 1000);
}

TEST(KernelDeathTest, DebugBreakStopsOnTheBreakpointSignal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(DebugBreak(), ::testing::KilledBySignal(SIGTRAP), "");
}
