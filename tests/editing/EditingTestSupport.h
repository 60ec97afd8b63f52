#pragma once
// Documents formatted on the 360-dpi test device, headless document windows made current, and
// commands run through the main frame's router, with the program-wide editing state reset
// between tests.

#include "tests/document/DocumentTestSupport.h"

#include <memory>
#include <string>
#include <vector>

#include "editing/Again.h"
#include "editing/CommandRouter.h"
#include "editing/CommandTable.h"
#include "editing/EditController.h"
#include "editing/ImeControl.h"
#include "editing/SelectionKeeper.h"
#include "editing/SelectionList.h"
#include "editing/UndoHistory.h"
#include "platform/dialogs/DialogManager.h"
#include "platform/win32/Fonts.h"
#include "resources/Resources.h"
#include "shell/DocumentWindow.h"
#include "shell/MainFrame.h"
#include "shell/ViewMapping.h"

// What the internal-error hook of a test has collected; the test installs the hook and clears it.
inline std::vector<std::string>& InternalErrors()
{
    static std::vector<std::string> errors;
    return errors;
}

class EditingTest : public DocumentTest
{
protected:
    void SetUp() override
    {
        ResetNumberSettings();
        DocumentTest::SetUp();
        dc_ = PnCreateFixedMetricsIC();
        MeasuringMapping.AttachDC(dc_);
        RelayoutAllDocuments();
        ResetAgainState();
        ResetImeControl();
        BuildCommandIndexes();
    }
    void TearDown() override
    {
        CurrentDocumentWindow = nullptr;
        CurrentDocument = nullptr;
        ResetAgainState();
        ResetImeControl();
        DocumentTest::TearDown();
        // Windows the test's dialogs left are freed with the window system.
        pn::testing::ResetWindowSystem();
        MeasuringMapping.ForgetDC();
        DeleteDC(dc_);
    }

    // Every number setting at its standard value.
    static void ResetNumberSettings()
    {
        ForEachSetting(
            [](int table, SettingRecord* row, void*) {
                if (table != StringSettings && table != HistorySettings && row->variable)
                    *row->Number() = row->standardValue;
            },
            nullptr);
    }

    // The program's own dialogs on the headless screen, for tests that answer them.
    static void UseRealDialogs()
    {
        pn::dialogs::DialogManager::Reset();
        ASSERT_TRUE(RegisterResources());
    }

    // A formatted document holding the text, one paragraph per '\n'.
    Document* FormattedDocument(const char* text)
    {
        Document* document = NewDocumentWith(text);
        document->GetBody()->FormatAll();
        return document;
    }

    // A headless window in the document's window list, made the active one; it goes with the
    // document.
    static DocumentWindow* OpenWindow(Document* document)
    {
        CurrentDocumentWindow = DocumentWindow::CreateUnshown(document->GetWindowList());
        CurrentDocument = document;
        return CurrentDocumentWindow;
    }

    // A shown top-level window standing in for the main frame, holding the input context.
    static HWND AttachIme()
    {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = "PnImeFrame";
        RegisterClassA(&windowClass);
        HWND frame = CreateWindowExA(0, "PnImeFrame", "Pennaril", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 400, 300,
                                     nullptr, nullptr, nullptr, nullptr);
        ImeAttach(frame);
        return frame;
    }

    static int Route(int id, int code = 0) { return TheMainFrame()->RouteCommand(id, code, 0); }
    static int Query(int id) { return Route(id, StateQueryCode); }

    static SelectionList* Selections(DocumentWindow* window)
    {
        return window->GetEditController()->GetSelectionList();
    }

    // Types the text one character at a time, each an undo group of its own, as typing does.
    static void Type(DocumentWindow* window, const char* text)
    {
        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        {
            CharCode code = *p;
            if (*p >= 0x81 && p[1])
            {
                code = CharCode(*p << 8 | p[1]);
                ++p;
            }
            window->GetEditController()->InsertText(&code, 1, 37);
        }
    }

    // The current selection of the window as one span.
    static std::string CurrentSpan(DocumentWindow* window) { return Span(Selections(window)->First()); }

    static Paragraph* ParagraphAt(Document* document, int index)
    {
        Paragraph* paragraph = document->GetBody()->FirstMainFlow()->FirstParagraph();
        while (index-- > 0 && paragraph)
            paragraph = paragraph->Next();
        return paragraph;
    }

    // A position in the main flow: the paragraph's index and a character offset.
    static TextPos At(Document* document, int paragraph, int offset)
    {
        Paragraph* p = ParagraphAt(document, paragraph);
        return TextPos(p, p->RawOfOffset(offset));
    }

    // One letter per character of the paragraph: '.' plain, 'C' current highlight (which wins
    // over the other bit a range promoted to current still carries), 'O' other.
    static std::string Highlights(const Paragraph* paragraph)
    {
        std::string shown;
        for (int n = 0; n < paragraph->Length(); ++n)
        {
            const WORD bits = paragraph->RawAttr(paragraph->RawIndexOf(n)) & AttrHighlightMask;
            shown += (bits & AttrCurrentHighlight) ? 'C' : bits ? 'O' : '.';
        }
        return shown;
    }

    // Gives the characters from one offset to another the derivation, keeping their highlight.
    static void SetDerivations(Paragraph* paragraph, int from, int to, WORD derivation)
    {
        for (int n = from; n < to; ++n)
        {
            const int raw = paragraph->RawIndexOf(n);
            paragraph->SetRawAttr(raw, AttrWord((paragraph->RawAttr(raw) & AttrHighlightMask) | derivation));
        }
    }

    // The selection's start and end as "paragraph:offset-paragraph:offset".
    static std::string Span(const Selection* selection)
    {
        auto place = [](const TextPos* pos) {
            return std::to_string(pos->Paragraph()->Number() - 1) + ":" + std::to_string(pos->Offset());
        };
        return place(selection->GetStart()) + "-" + place(selection->GetEnd());
    }

    HDC dc_ = nullptr;
};
