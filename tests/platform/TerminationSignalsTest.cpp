// SIGTERM and SIGHUP on the X display: the program is asked to close as its close box asks it,
// from the message loop, once no dialog holds its main window.
#include "WindowFixture.h"
#include "XServer.h"

#include "platform/backend/X11Backend.h"

#include <csignal>
#include <memory>

namespace {

using pn::backend::X11Backend;

class TerminationSignalsTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        if (XServer::Program().empty()) GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(server_.Start()) << "Xvfb did not start";
        std::string error;
        backend_ = X11Backend::Open(server_.Name().c_str(), &error);
        ASSERT_TRUE(backend_) << error;
        pn::backend::Backend::Install(backend_.get());
        frame_ = CreateWindowExA(0, kClass, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                                 nullptr, nullptr, nullptr);
        ASSERT_NE(frame_, nullptr);
        ASSERT_TRUE(backend_->Show());
    }
    void TearDown() override
    {
        pn::testing::ResetWindowSystem();
        backend_.reset();
        WindowTest::TearDown();
    }

    // Runs the message loop for `milliseconds`.
    void RunFor(int milliseconds)
    {
        uint64_t end = backend_->Now() + uint64_t(milliseconds);
        while (backend_->Now() < end) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
            backend_->Wait(true, backend_->Now() + 10);
        }
    }
    int CloseRequests() const
    {
        int count = 0;
        for (const Delivered& delivered : log)
            if (delivered.hwnd == frame_ && delivered.message == WM_CLOSE) ++count;
        return count;
    }

    XServer server_;
    std::unique_ptr<X11Backend> backend_;
    HWND frame_ = nullptr;
};

TEST_F(TerminationSignalsTest, ASignalAsksTheMainWindowToClose)
{
    // Closing is the program's own answer: the window stays until it decides.
    answers[WM_CLOSE] = [](HWND, WPARAM, LPARAM) -> LRESULT { return 0; };
    for (int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        log.clear();
        ASSERT_EQ(raise(signal), 0);
        RunFor(200);
        EXPECT_EQ(CloseRequests(), 1);
        EXPECT_TRUE(IsWindow(frame_));
    }
}

TEST_F(TerminationSignalsTest, WhileADialogHoldsTheMainWindowTheRequestWaits)
{
    answers[WM_CLOSE] = [](HWND, WPARAM, LPARAM) -> LRESULT { return 0; };
    EnableWindow(frame_, FALSE);
    log.clear();
    ASSERT_EQ(raise(SIGTERM), 0);
    ASSERT_EQ(raise(SIGTERM), 0);
    RunFor(300);
    EXPECT_EQ(CloseRequests(), 0);
    // The dialog is answered: the request comes, once for both signals.
    EnableWindow(frame_, TRUE);
    RunFor(200);
    EXPECT_EQ(CloseRequests(), 1);
}

}  // namespace
