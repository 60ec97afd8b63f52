// The fonts at a program's start. What they report and draw does not depend on whether their
// summaries came from the cache folder or from the font files, nor on whether the installed faces
// were read ahead; a summary that no longer fits its file, or a damaged cache, is read afresh.
// Each start is a fresh process, as a program start is.
#include "platform/fonts/FontCatalog.h"
#include "platform/win32/Win32.h"
#include "tests/support/FontRequest.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

int Listed(const LOGFONTA* font, const TEXTMETRICA* metrics, DWORD, LPARAM data)
{
    std::string& out = *reinterpret_cast<std::string*>(data);
    char line[200];
    std::snprintf(line, sizeof line, "%s %ld %ld %d %d | %ld %ld %ld %ld %ld %ld %d %d\n", font->lfFaceName,
                  long(font->lfHeight), long(font->lfWidth), font->lfCharSet, font->lfPitchAndFamily,
                  long(metrics->tmHeight), long(metrics->tmAscent), long(metrics->tmDescent),
                  long(metrics->tmInternalLeading), long(metrics->tmAveCharWidth), long(metrics->tmMaxCharWidth),
                  metrics->tmPitchAndFamily, metrics->tmCharSet);
    out += line;
    return 1;
}

// The enumeration with every face's metrics, then text measured and drawn in a horizontal and a
// vertical face, the drawing as a sum over its pixels.
std::string WhatTheFontsSay()
{
    HDC screen = GetDC(nullptr);
    std::string said;
    EnumFontsA(screen, nullptr, Listed, reinterpret_cast<LPARAM>(&said));
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 160, 160);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, 160, 160, WHITENESS);
    for (const char* face : {"ＭＳ ゴシック", "@IPA明朝"}) {
        LOGFONTA request = FontRequest(face, -20);
        if (face[0] == '@') request.lfEscapement = request.lfOrientation = 2700;
        HFONT font = CreateFontIndirectA(&request);
        HGDIOBJ oldFont = SelectObject(dc, font);
        SIZE size{};
        GetTextExtentPoint32A(dc, "縦書き「あ」abc", 16, &size);
        said += std::to_string(size.cx) + "x" + std::to_string(size.cy) + "\n";
        TextOutA(dc, face[0] == '@' ? 120 : 4, 4, "縦書き「あ」abc", 16);
        SelectObject(dc, oldFont);
        DeleteObject(font);
    }
    unsigned long long ink = 0;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 160; ++x) ink = ink * 31 + (0xFFFFFF - (GetPixel(dc, x, y) & 0xFFFFFF));
    said += "ink " + std::to_string(ink) + "\n";
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return said;
}

// One start of a process that keeps its cache in `cacheFolder`.
std::string SayInANewProcess(const std::string& cacheFolder, bool readAhead = false)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return "no pipe";
    pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        setenv("XDG_CACHE_HOME", cacheFolder.c_str(), 1);
        if (readAhead) FontCatalog::StartReading();
        std::string said = WhatTheFontsSay();
        for (size_t written = 0; written < said.size();) {
            ssize_t n = write(pipeFds[1], said.data() + written, said.size() - written);
            if (n <= 0) break;
            written += size_t(n);
        }
        _exit(0);
    }
    close(pipeFds[1]);
    std::string said;
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) said.append(buffer, size_t(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the process failed";
    return said;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

void WriteAll(const std::string& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// The cache with the line of the file whose name contains `file` changed by `edit`.
std::string Edited(const std::string& cache, const char* file, std::string (*edit)(std::string))
{
    std::istringstream lines(cache);
    std::string result, line;
    while (std::getline(lines, line)) result += (line.find(file) != std::string::npos ? edit(line) : line) + "\n";
    return result;
}

// The seventh field, after path, index, size, time in seconds and nanoseconds and the em: the ascent.
std::string WithOtherAscent(std::string line)
{
    size_t field = 0;
    for (int tabs = 0; tabs < 6; ++tabs) field = line.find('\t', field) + 1;
    size_t end = line.find('\t', field);
    return line.substr(0, field) + "1" + line.substr(end);
}

std::string WithOtherSize(std::string line)
{
    size_t field = line.find('\t', line.find('\t') + 1) + 1;
    return line.substr(0, field) + "1" + line.substr(field);
}

TEST(FontStart, FontsSayTheSameWithTheCacheAndWithoutIt)
{
    ScratchFolder folder;
    const std::string cacheFile = folder.Host() + "/pennaril/fontcache.dat";
    const std::string cold = SayInANewProcess(folder.Host());
    ASSERT_NE(cold.find("IPAゴシック"), std::string::npos) << cold;
    ASSERT_EQ(cold.find("ink 0\n"), std::string::npos);
    const std::string cache = ReadAll(cacheFile);
    ASSERT_NE(cache.find("ipag.ttf"), std::string::npos) << cache;

    EXPECT_EQ(SayInANewProcess(folder.Host()), cold);

    // The summaries are what the second start used: a changed ascent shows in the metrics...
    WriteAll(cacheFile, Edited(cache, "ipag.ttf", WithOtherAscent));
    EXPECT_NE(SayInANewProcess(folder.Host()), cold);
    // ...unless the file no longer has the size the summary was made for.
    WriteAll(cacheFile, Edited(Edited(cache, "ipag.ttf", WithOtherAscent), "ipag.ttf", WithOtherSize));
    EXPECT_EQ(SayInANewProcess(folder.Host()), cold);
    // Damaged caches are read as far as they make sense, and never believed beyond.
    for (const std::string& damaged : {std::string(), std::string("pennaril font summaries 1\n/x\t0\t1\n"),
                                       cache.substr(0, cache.size() / 2), std::string("\t\t\n\n") + cache}) {
        WriteAll(cacheFile, damaged);
        EXPECT_EQ(SayInANewProcess(folder.Host()), cold);
    }
}

// Every number of a summary set to what no font file gives, and a cell without height: the entry is
// dropped, its font measured again, and the cache written sound again.
TEST(FontStart, ASummaryNoFontCouldGiveIsMeasuredAgain)
{
    ScratchFolder folder;
    const std::string cacheFile = folder.Host() + "/pennaril/fontcache.dat";
    const std::string cold = SayInANewProcess(folder.Host());
    const std::string cache = ReadAll(cacheFile);
    ASSERT_NE(cache.find("ipag.ttf"), std::string::npos) << cache;
    // After the path, index, size and time: the em, ascent, descent, largest advance, underline
    // position and thickness, strike-out position and thickness, the two PANOSE bytes, the vertical
    // flag, the advances of 'x' and of a kana, and the equal-advances flag.
    constexpr int FirstNumber = 5;
    constexpr int Numbers = 14;
    // Beyond every field's range; then values beyond one field's own range.
    const char* extremes[] = {"2147483647", "-2147483648", "9223372036854775807", "-9223372036854775808",
                              "99999999999999999999", "4294968176", "65536", "-65537"};
    struct Damage
    {
        int number;
        const char* value;
    } ownRange[] = {{0, "0"}, {3, "32768"}, {4, "-32769"}, {5, "-1"}, {7, "-1"}, {8, "256"}, {9, "-1"},
                    {10, "2"}, {11, "-2"}, {12, "-2"}, {13, "-1"}};
    auto withField = [](const std::string& line, int field, const std::string& value) {
        size_t start = 0;
        for (int tabs = 0; tabs < field; ++tabs) start = line.find('\t', start) + 1;
        size_t end = line.find('\t', start);
        return line.substr(0, start) + value + (end == std::string::npos ? "" : line.substr(end));
    };
    auto fieldOf = [](const std::string& line, int field) {
        size_t start = 0;
        for (int tabs = 0; tabs < field; ++tabs) start = line.find('\t', start) + 1;
        return line.substr(start, line.find('\t', start) - start);
    };
    const size_t at = cache.find("ipag.ttf");
    const size_t lineStart = cache.rfind('\n', at) + 1;
    const std::string original = cache.substr(lineStart, cache.find('\n', at) - lineStart);
    auto damagedWith = [&](const std::string& line) {
        return cache.substr(0, lineStart) + line + cache.substr(lineStart + original.size());
    };
    std::vector<std::string> lines;
    for (int number = 0; number < Numbers; ++number)
        for (const char* extreme : extremes)
            lines.push_back(withField(original, FirstNumber + number, extreme));
    for (const Damage& damage : ownRange)
        lines.push_back(withField(original, FirstNumber + damage.number, damage.value));
    // An ascent and a descent that each could be, but a cell without height.
    lines.push_back(withField(original, FirstNumber + 2, "-" + fieldOf(original, FirstNumber + 1)));
    for (const std::string& damaged : lines) {
        WriteAll(cacheFile, damagedWith(damaged));
        EXPECT_EQ(SayInANewProcess(folder.Host()), cold) << damaged;
        EXPECT_TRUE(ReadAll(cacheFile) == cache) << "not written sound again after " << damaged;
    }
}

TEST(FontStart, FacesReadAheadAreTheFacesReadWhenFirstNeeded)
{
    ScratchFolder folder;
    const std::string whenNeeded = SayInANewProcess(folder.Host());
    EXPECT_EQ(SayInANewProcess(folder.Host(), true), whenNeeded);
    ScratchFolder coldCache;
    EXPECT_EQ(SayInANewProcess(coldCache.Host(), true), whenNeeded);
}

}  // namespace
