/*
 * One static procedure serves three window classes: it logs each message while recording is on,
 * then lets the test's answer reply, or DefWindowProcA where there is none. The log and the
 * answers are static because a window procedure is a plain function with no test object to reach.
 * A test makes windows with TopLevel and Child, clears the log just before the step it examines,
 * and reads the result through Messages, Sequence, Find or Count.
 */
#pragma once
// A clean headless screen per test and a window class whose procedure records the messages it
// gets, with per-test answers for the ones a test cares about.

#include "platform/testing/Headless.h"
#include "platform/win32/Win32.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

// The raw arguments only. What lParam points to, such as the CREATESTRUCTA of WM_CREATE, may be
// gone once the message is handled, so a test that needs it reads it inside an answer.
struct Delivered {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class WindowTest : public ::testing::Test {
public:
    static constexpr const char* kClass = "PnTestWindow";
    static constexpr const char* kDoubleClickClass = "PnTestDblClk";
    static constexpr const char* kBrushClass = "PnTestBrush";

    static std::vector<Delivered> log;
    static std::map<UINT, std::function<LRESULT(HWND, WPARAM, LPARAM)>> answers;
    static bool recording;

    static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // Logged before the answer runs, so messages the answer itself causes stand after this
        // one.
        if (recording) log.push_back(Delivered{hwnd, message, wParam, lParam});
        auto it = answers.find(message);
        // An entry holding an empty function counts as no answer.
        if (it != answers.end() && it->second) return it->second(hwnd, wParam, lParam);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }

protected:
    void SetUp() override
    {
        pn::testing::ResetWindowSystem();
        log.clear();
        answers.clear();
        recording = true;
        RegisterOnce(kClass, 0, nullptr);
        RegisterOnce(kDoubleClickClass, CS_DBLCLKS, nullptr);
        RegisterOnce(kBrushClass, 0, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    void TearDown() override
    {
        // Answers often capture the test body's locals by reference, and those are gone by now.
        // They are dropped before the reset, so that no message it may cause can run them.
        recording = false;
        answers.clear();
        pn::testing::ResetWindowSystem();
    }

    // SetUp runs for every test, but registering a name twice fails, so a class that is already
    // there is left as it is.
    static void RegisterOnce(const char* name, UINT style, HBRUSH brush)
    {
        WNDCLASSA wc{};
        wc.style = style;
        wc.lpfnWndProc = &WindowTest::Proc;
        // Tests rely on this size: the last pointer fits at offset 32, the last LONG at 36.
        wc.cbWndExtra = 40;
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.hbrBackground = brush;
        wc.lpszClassName = name;
        WNDCLASSA existing;
        if (!GetClassInfoA(nullptr, name, &existing)) {
            ASSERT_NE(RegisterClassA(&wc), 0);
        }
    }

    // The rectangle holds edges, not a size: the default is a 400 by 300 window at (100, 100),
    // hidden unless the style has WS_VISIBLE.
    static HWND TopLevel(DWORD style = WS_OVERLAPPEDWINDOW, RECT r = RECT{100, 100, 500, 400},
                         const char* className = kClass)
    {
        return CreateWindowExA(0, className, "Top", style, r.left, r.top, r.right - r.left, r.bottom - r.top, nullptr,
                               nullptr, nullptr, nullptr);
    }
    static HWND Child(HWND parent, RECT r, int id = 1, DWORD style = WS_CHILD | WS_VISIBLE,
                      const char* className = kClass)
    {
        // For a child window the menu argument carries its id, the one GetDlgItem looks up.
        return CreateWindowExA(0, className, "Child", style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                               reinterpret_cast<HMENU>(INT_PTR(id)), nullptr, nullptr);
    }

    // The messages of the log, optionally only those to one window, leaving out the chatter
    // of hit testing and cursors unless asked.
    static std::vector<UINT> Messages(HWND only = nullptr, bool withChatter = false)
    {
        std::vector<UINT> out;
        for (const Delivered& d : log) {
            if (only && d.hwnd != only) continue;
            // Text queries are left out too, so reading a title does not upset an expected list.
            if (!withChatter && (d.message == WM_NCHITTEST || d.message == WM_SETCURSOR || d.message == WM_GETTEXT ||
                                 d.message == WM_GETTEXTLENGTH))
                continue;
            out.push_back(d.message);
        }
        return out;
    }
    static std::vector<std::pair<HWND, UINT>> Sequence(std::initializer_list<UINT> keep)
    {
        std::vector<std::pair<HWND, UINT>> out;
        for (const Delivered& d : log)
            for (UINT k : keep)
                if (d.message == k) out.emplace_back(d.hwnd, d.message);
        return out;
    }
    // The first match, or null. The pointer goes into the log's storage: clearing the log or
    // receiving another message may invalidate it.
    static const Delivered* Find(HWND hwnd, UINT message)
    {
        for (const Delivered& d : log)
            if (d.hwnd == hwnd && d.message == message) return &d;
        return nullptr;
    }
    // A null window counts the message for all windows.
    static int Count(HWND hwnd, UINT message)
    {
        int n = 0;
        for (const Delivered& d : log)
            if ((!hwnd || d.hwnd == hwnd) && d.message == message) ++n;
        return n;
    }
};

inline std::vector<Delivered> WindowTest::log;
inline std::map<UINT, std::function<LRESULT(HWND, WPARAM, LPARAM)>> WindowTest::answers;
inline bool WindowTest::recording = false;
