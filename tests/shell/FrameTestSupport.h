#pragma once
// Shell tests with the program's own main frame and MDI client on the headless screen, text
// measured on the 360-dpi test device, and the settings at their standard values.

#include "tests/shell/ShellTestSupport.h"

#include <functional>
#include <vector>

#include "document/Document.h"
#include "document/DocumentBody.h"
#include "platform/win32/Fonts.h"
#include "shell/DialogBase.h"
#include "shell/DocumentList.h"
#include "shell/DocumentWindow.h"
#include "shell/MainFrame.h"
#include "shell/MdiClientWindow.h"
#include "shell/PennMsg.h"
#include "shell/PopupMessage.h"
#include "shell/ViewMapping.h"
#include "shell/WindowList.h"

namespace shelltest {

class FrameTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        for (const char* name : {MainFrameClass, DocumentWindowClass, PopupMessageClass})
            UnregisterClassA(name, AppInstance);
        InitApplication(AppInstance);
        ASSERT_TRUE(RegisterWindowClasses());
        MainFrameObject = new MainFrame(AppInstance);
        MainFrameHandle = MainFrameObject->GetHwnd();
        ShowWindow(MainFrameHandle, SW_SHOWNORMAL);
        measuring_ = PnCreateFixedMetricsIC();
        MeasuringMapping.AttachDC(measuring_);
        RelayoutAllDocuments();
        pn::testing::RunUntilIdle();
    }
    void TearDown() override
    {
        while (GetFirstDocument())
            delete GetFirstDocument();
        MainFrame* frame = MainFrameObject;
        MainFrameObject = nullptr;
        MainFrameHandle = nullptr;
        delete frame;
        MeasuringMapping.ForgetDC();
        DeleteDC(measuring_);
        ShellTest::TearDown();
    }

    // Runs the action once a message box is up (inside its modal loop), with the box's text.
    static void WhenBoxAsks(std::function<void(HWND box, const std::string& text)> answer)
    {
        pn::testing::WhenIdle([answer] {
            DialogBase* top = GetTopModalDialog();
            if (top == nullptr || !IsWindowVisible(top->GetHwnd()))
                return false;
            char text[512] = {};
            GetDlgItemTextA(top->GetHwnd(), MessageTextItem, text, int(sizeof text));
            answer(top->GetHwnd(), text);
            return true;
        });
    }

    static int CountDocuments()
    {
        int count = 0;
        for (Document* document = GetFirstDocument(); document; document = document->NextLink())
            ++count;
        return count;
    }

    // The document's windows in list order.
    static std::vector<DocumentWindow*> Windows(Document* document)
    {
        std::vector<DocumentWindow*> windows;
        for (DocumentWindow* window = document->GetFirstWindow(); window; window = window->NextWindow())
            windows.push_back(window);
        return windows;
    }
    // The window's rectangle on the screen.
    static RECT Placement(DocumentWindow* window)
    {
        RECT rect;
        GetWindowRect(window->GetHwnd(), &rect);
        return rect;
    }

    // A saved document file in the scratch folder, with one window; the document stays open.
    Document* SavedDocument(const std::string& name)
    {
        Document* document = AddDocument(Document::CreateNew());
        EXPECT_NE(document, nullptr);
        document->SetPath(scratch.Program(name).c_str());
        document->GetBody()->SetModified(true);
        document->HandleCommand(0, Document::CommandSave);
        return document;
    }

    HDC measuring_ = nullptr;
};

} // namespace shelltest
