#pragma once
// The mouse modes through the real mouse path of a document window: presses, drags and releases
// at screen points computed from document points with the window's view mapping, on documents
// formatted on the 360-dpi test device, with the program's dialogs answered on the screen.

#include "tests/shell/DialogTestSupport.h"
#include "tests/shell/PaintingTestSupport.h"

#include <functional>
#include <vector>

#include "document/AnchoredLayout.h"
#include "document/DocumentBody.h"
#include "foundation/Paragraph.h"
#include "editing/CaretLocation.h"
#include "editing/MouseModeContext.h"
#include "editing/MouseModeTable.h"
#include "foundation/CharCode.h"
#include "foundation/TextPos.h"
#include "resources/Resources.h"
#include "shell/Application.h"
#include "shell/Cursors.h"
#include "shell/DocumentList.h"
#include "shell/MainFrame.h"

class MouseModeTest : public PaintingTest
{
protected:
    static constexpr int UndoCommandId = 0x2101;

    void SetUp() override
    {
        PaintingTest::SetUp();
        ASSERT_TRUE(RegisterResources());
        LoadCursors(AppInstance);
    }
    void TearDown() override
    {
        pn::testing::SetKeyState(VK_CONTROL, false);
        pn::testing::SetKeyState(VK_SHIFT, false);
        ResetMouseMode();
        FreeCursors();
        PaintingTest::TearDown();
    }

    void Open(const char* text, int width = 600, int height = 400)
    {
        // Listed, so that the mode switches reach its mouse-mode context.
        document_ = AddDocument(FormattedDocument(text));
        window_ = OpenWindow(document_, width, height);
        pn::testing::RunUntilIdle();
    }

    Paragraph* ParagraphAt(int n) const
    {
        Paragraph* p = document_->GetBody()->FirstMainFlow()->FirstParagraph();
        while (n-- > 0)
            p = p->Next();
        return p;
    }
    TextPos Pos(int paragraph, int offset) const
    {
        Paragraph* p = ParagraphAt(paragraph);
        return TextPos(p, p->RawOfOffset(offset));
    }

    // The client point over a position's caret, a little above its baseline.
    POINT ClientAt(const TextPos& place) const
    {
        TextPos position(place);
        POINT doc = {};
        EXPECT_NE(nullptr, CaretPoint(&position, &doc, window_));
        return ClientOfDoc(POINT{doc.x, doc.y - 12});
    }
    POINT ClientOfDoc(POINT doc) const
    {
        ViewMapping* view = window_->GetView();
        return POINT{view->DocToDeviceX(doc.x), view->DocToDeviceY(doc.y)};
    }
    // The client point over a page point of the page.
    POINT ClientOnPage(Page* page, int x, int y) const
    {
        const POINT origin = page->GetOrigin();
        return ClientOfDoc(POINT{origin.x + x, origin.y + y});
    }
    POINT Screen(POINT client) const { return pn::testing::ScreenPoint(window_->GetHandle(), client.x, client.y); }
    int DocWidthOf(int fromX, int toX) const
    {
        ViewMapping* view = window_->GetView();
        return view->DeviceToDocX(toX) - view->DeviceToDocX(fromX);
    }
    int DocHeightOf(int fromY, int toY) const
    {
        ViewMapping* view = window_->GetView();
        return view->DeviceToDocY(toY) - view->DeviceToDocY(fromY);
    }

    // Press at one client point and drag to another (through a point on the way), the button
    // still held; presses far apart in time, so that none makes a double-click.
    void PressAndDrag(POINT from, POINT to) const
    {
        pn::testing::AdvanceClock(1000);
        pn::testing::MouseDown(Screen(from));
        pn::testing::MouseMove(Screen(POINT{(from.x + to.x) / 2, (from.y + to.y) / 2}));
        pn::testing::MouseMove(Screen(to));
        pn::testing::RunUntilIdle();
    }
    void Release(POINT at) const
    {
        pn::testing::MouseUp(Screen(at));
        pn::testing::RunUntilIdle();
    }
    void Drag(POINT from, POINT to) const
    {
        PressAndDrag(from, to);
        Release(to);
    }
    void Click(POINT at) const
    {
        pn::testing::AdvanceClock(1000);
        pn::testing::MouseDown(Screen(at));
        pn::testing::MouseUp(Screen(at));
        pn::testing::RunUntilIdle();
    }
    static int Beeps(const std::function<void()>& action)
    {
        const int before = pn::testing::BeepCount();
        action();
        return pn::testing::BeepCount() - before;
    }
    static int Route(int id) { return TheMainFrame()->RouteCommand(id, 0, 0); }

    // The objects standing in the main text, in text order.
    std::vector<AnchoredObject*> Objects() const
    {
        std::vector<AnchoredObject*> objects;
        for (Paragraph* p = document_->GetBody()->FirstMainFlow()->FirstParagraph(); p; p = p->Next())
            for (int n = 0; n < p->Length(); ++n)
                if (IsObjectCode(p->CodeAt(n)))
                    if (AnchoredObject* object = document_->GetBody()->FindObject(ObjectIdFromCode(p->CodeAt(n))))
                        objects.push_back(object);
        return objects;
    }

    // What the window shows equals a fresh paint: no feedback of a gesture is left on screen.
    bool ScreenIsFresh() const
    {
        pn::testing::RunUntilIdle();
        const ClientShot shown = Shot(window_, false);
        Repaint(window_);
        const ClientShot fresh = Shot(window_, false);
        return shown.screen.pixels == fresh.screen.pixels;
    }

    MouseModeContext* Context() const { return document_->GetMouseModeContext(); }

    Document* document_ = nullptr;
    DocumentWindow* window_ = nullptr;
};
