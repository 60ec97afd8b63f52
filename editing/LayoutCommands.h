#pragma once
// The document's handler of the frame menu (0x15xx) and the page menu (0x16xx).
// PLACEHOLDER until the page commands are built: the page half refuses every command, and its
// menu items are grayed.
#include "platform/win32/Types.h"

class Document;
class MouseModeContext;

class LayoutCommands
{
public:
    explicit LayoutCommands(Document* document) : document_(document) {}
    LayoutCommands(const LayoutCommands&) = delete;
    LayoutCommands& operator=(const LayoutCommands&) = delete;
    virtual ~LayoutCommands() = default;

    Document* GetDocument() const { return document_; }

    // A grayed command beeps when it is run.
    int FrameCommand(int id, int code, LPARAM argument);
    // 0 enabled, 1 grayed, 8 checked; an id outside the frame menu is grayed.
    int FrameQuery(int id);
    int PageCommand(int id, int code, LPARAM argument);
    // PLACEHOLDER until the page commands are built: brings the page boxes up to date (nothing).
    void Refresh() {}

    // A table of columns x rows at every range of the active window's selection, in one undo
    // group.
    void MakeTable();
    // True when every selected frame may be replaced; otherwise says why not.
    bool CheckFlowDestination();

private:
    MouseModeContext* Context() const;
    void EditMargins();
    void AlignText(int placement);
    void Fill();
    void Split();
    void DeleteStrips();
    void CombineOrAlign(bool align);

    Document* document_;
};

constexpr int FrameMarginCommand = 0x1500;
constexpr int FrameAlignTopCommand = 0x1501;
constexpr int FrameAlignAdjustedCommand = 0x1504;
constexpr int FrameLinesCommand = 0x1505;
constexpr int FrameDefaultLinesCommand = 0x1506;
constexpr int FrameTableLinesCommand = 0x1507;
constexpr int FrameCutCommand = 0x1508;
constexpr int FrameCopyCommand = 0x1509;
constexpr int FramePasteCommand = 0x150a;
constexpr int FrameNewFlowCommand = 0x150b;
constexpr int FrameFillCommand = 0x150c;
constexpr int FrameReadFileCommand = 0x150d;
constexpr int FrameInsertCommand = 0x150e;
constexpr int FrameDeleteCommand = 0x150f;
constexpr int FrameSplitCommand = 0x1510;
constexpr int FrameCombineCommand = 0x1511;
constexpr int FrameAdjustCommand = 0x1512;
constexpr int MakeTableCommand = 0x1513;
