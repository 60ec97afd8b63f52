#pragma once
// The document's handler of the page menu, and of the frame menu whose commands share its current
// section and page and its small operations. The current section and page are found anew before
// every command and query, from the active window's caret.
#include "platform/win32/Types.h"

class Document;
class DocumentBody;
class MouseModeContext;
class Page;
class Section;

class LayoutCommands
{
public:
    static constexpr int PageSizeId = 0x1600;
    static constexpr int PageHeaderId = 0x1601;
    static constexpr int PageNumberId = 0x1602;
    static constexpr int PageNewLayoutId = 0x1603;
    static constexpr int PageNewSectionId = 0x1604;
    static constexpr int PageReplaceLayoutId = 0x1605;
    static constexpr int PageRenameLayoutId = 0x1606;
    static constexpr int PageOpenId = 0x1607;
    static constexpr int PageCloseId = 0x1608;

    explicit LayoutCommands(Document* document) : document_(document) {}
    LayoutCommands(const LayoutCommands&) = delete;
    LayoutCommands& operator=(const LayoutCommands&) = delete;

    Document* GetDocument() const { return document_; }
    Section* GetCurrentSection() const { return currentSection_; }
    Page* GetCurrentPage() const { return currentPage_; }

    // A grayed frame command beeps when it is run.
    int FrameCommand(int id, int code, LPARAM argument);
    // 0 enabled, 1 grayed, 8 checked; an id outside the frame menu is grayed.
    int FrameQuery(int id);
    // A grayed command does nothing, without a beep.
    int PageCommand(int id, int code, LPARAM argument);
    // 0 enabled, 1 grayed.
    int PageQuery(int id);
    void Refresh();

    // Shared with the frame commands.
    void InvalidateAllWindows();
    // Every page from the section on; every window without a section.
    void InvalidateFromSection(Section* section);
    void MarkModified();
    void SetWindowsCurrentPage(Page* page);
    // Deletes the section and joins its neighbours when they then show the same layout and
    // flows; answers the section before it.
    Section* RemoveSection(Section* section);
    bool CanOpenPage() const;
    bool CanClosePage() const;

    void PageSize();
    void AfterPaperChange();
    void PageHeader();
    void SetStartPageNumber();
    void NewLayout();
    void NewLayoutForPage(const char* name);
    void NewSection();
    void InsertNewSection(bool before);
    void ReplaceLayout();
    void ReplaceLayoutOfSections(int entry);
    void ReplaceLayoutOfPage(int entry);
    void RenameLayout();
    void OpenPage();
    void ClosePage();

    // A table of columns x rows at every range of the active window's selection, in one undo
    // group.
    void MakeTable();
    // True when every selected frame may be replaced; otherwise says why not.
    bool CheckFlowDestination();

private:
    DocumentBody* Body() const;
    MouseModeContext* Context() const;
    void EditMargins();
    void AlignText(int placement);
    void Fill();
    void Split();
    void DeleteStrips();
    void CombineOrAlign(bool align);
    void EditLines();
    void EditLinesOfLineSelection();
    void EditLinesOfFrameSelection();
    // The default kind of ruled lines outside tables, or of those inside them.
    void EditDefaultLines(bool table);
    void CutFrames();
    void CopyFrames();
    void PasteFrames();
    void NewFlow();
    void ReadPicture();
    void InsertStrips();
    // Gives every selected cell the frame the maker answers for it (none: the cell keeps its
    // frame), marked selected, or keeping the old frame's selected flag; then repaints and marks
    // the document modified.
    template <class Make>
    void ReplaceSelectedFrames(Make make, bool keepSelectedFlag);

    Document* document_;
    Section* currentSection_ = nullptr;
    Page* currentPage_ = nullptr;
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
