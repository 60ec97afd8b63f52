#pragma once
// Mouse mode 4: a paragraph's first-line, start and end indents are set by dragging the edges of
// its lines. Without Shift a linked edge moves along; with Shift only the dragged indent changes.
// Every coordinate is along the line axis (y in vertical writing).
#include "editing/MousePoint.h"
#include "platform/win32/Types.h"

class DocumentWindow;
class MouseModeContext;
class PageDrawContext;
class PageFrame;
class Paragraph;
class TextLine;

struct IndentHit
{
    Paragraph* paragraph = nullptr;
    PageFrame* pageFrame = nullptr;
    TextLine* line = nullptr;
    Point guideStart;
    Point guideEnd;
    int grabOffset = 0;
    int kind = 0;
    bool vertical = false;
};

// The effective first-line offset (from the start edge), start and end indents of a line's
// paragraph within its page frame.
struct EffectiveIndentValues
{
    int firstLine = 0;
    int start = 0;
    int end = 0;
};

class ParaMarginMode
{
public:
    enum Kind : int
    {
        FirstLineEdge = 1,
        StartEdge = 2,
        EndEdge = 3,
    };

    static int Mouse(MouseModeContext* context, DocumentWindow* window, UINT message, WPARAM keys, LPARAM lParam);
    static void Cancel(MouseModeContext* context, bool beep);
    static void DrawGuides(MouseModeContext* context, PageDrawContext* paint);

    static EffectiveIndentValues EffectiveIndents(const TextLine* line, int* low, int* high);
    static bool HitTest(MouseModeContext* context, POINT point, IndentHit* hit);
    // The six values the indent change takes (set flag and value of first-line, start, end) when
    // the edge of the kind is dropped at p.
    static void ReleaseValues(int kind, bool linked, int low, int p, int L, int R, EffectiveIndentValues o,
                              int32_t* values);

private:
    static void Press(MouseModeContext* context, WPARAM keys, POINT point);
    static void Move(MouseModeContext* context, POINT point);
    static void Release(MouseModeContext* context, POINT point);
    static int ClampedAxis(MouseModeContext* context, POINT point, Point* page);
};
