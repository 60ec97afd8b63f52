#pragma once
// Editing through a window's editor: selections set as a person would leave them, characters
// typed as WM_CHAR messages, and the program-wide typing, clipboard and setting state reset
// between tests.

#include "tests/editing/EditingTestSupport.h"

#include <initializer_list>
#include <vector>

#include "editing/ClipboardCommands.h"
#include "editing/TypingHandler.h"
#include "platform/testing/ClipboardFaults.h"
#include "platform/testing/GlobalMemoryFaults.h"
#include "platform/testing/Headless.h"
#include "platform/win32/Clipboard.h"
#include "platform/win32/GlobalMemory.h"
#include "platform/win32/User.h"
#include "shell/HVSetDialog.h"
#include "shell/Settings.h"
#include "tests/shell/ShellTestSupport.h"

// A range of the main flow: anchor and caret as paragraph index and offset.
struct Range
{
    int anchorParagraph;
    int anchorOffset;
    int caretParagraph;
    int caretOffset;
};

class EditorTest : public EditingTest
{
protected:
    void SetUp() override
    {
        EditingTest::SetUp();
        ResetEditorState();
    }
    void TearDown() override
    {
        EditingTest::TearDown();
        ResetEditorState();
        // Dialogs a test answered leave no window behind.
        pn::testing::ResetWindowSystem();
    }
    static void ResetEditorState()
    {
        ResetTypingState();
        ClipboardFaults::Reset();
        GlobalMemoryFaults::Reset();
        shelltest::ResetSettings();
        HVSwapMarginsFlag = false;
    }

    // The writing-direction box answered the next time it comes: the radio clicked, then OK; with
    // no radio, Escape.
    static void AnswerDirection(int radio)
    {
        AnswerBox("縦書き/横書き設定", radio, radio != 0);
    }

    // A formatted document with a window on it, made current.
    DocumentWindow* Open(const char* text)
    {
        document_ = FormattedDocument(text);
        window_ = OpenWindow(document_);
        return window_;
    }
    EditController* Editor() const { return window_->GetEditController(); }

    // The window's selection becomes the spans, the first current.
    void Select(const std::vector<Range>& spans)
    {
        SelectionList* list = new SelectionList();
        for (auto it = std::rbegin(spans); it != std::rend(spans); ++it)
        {
            TextPos anchor = At(document_, it->anchorParagraph, it->anchorOffset);
            TextPos caret = At(document_, it->caretParagraph, it->caretOffset);
            list->AddSpan(&anchor, &caret);
        }
        Editor()->SetSelection(list);
    }

    // Each byte as one WM_CHAR.
    void TypeBytes(std::initializer_list<int> bytes, LPARAM lParam = 0)
    {
        for (int byte : bytes)
            Editor()->GetTypingHandler()->CharInput(WM_CHAR, WPARAM(byte), lParam);
    }
    void Type(const char* text)
    {
        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
            Editor()->GetTypingHandler()->CharInput(WM_CHAR, WPARAM(*p), 0);
    }

    std::string Text() const { return MainText(document_); }
    // Every selection of the window, current first.
    std::vector<std::string> Spans() const
    {
        std::vector<std::string> spans;
        SelectionList* list = Selections(window_);
        for (Selection* s = list->First(); s; s = GetFirstOrNextSelection(list, s))
            spans.push_back(EditingTest::Span(s));
        return spans;
    }

    Document* document_ = nullptr;
    DocumentWindow* window_ = nullptr;
};
