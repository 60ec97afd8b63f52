#pragma once
// The content of one open document: its text flows, its sections of pages, the paper, the objects
// anchored in the text, the undo history and the memo. It stacks the pages of all sections in
// document coordinates, runs the background formatting one step at a time and warns once per
// body when a hard limit is reached.

#include <cstdint>
#include <vector>

#include "foundation/AvlSet.h"
#include "foundation/CharCode.h"
#include "foundation/PointerList.h"
#include "document/FrameMark.h"
#include "document/LinelessTail.h"
#include "document/PlainTextImport.h"

class AnchoredLayout;
class AnchoredObject;
class BitSet;
class BufferedStream;
class ContentStream;
class Document;
class DocumentWindow;
class Frame;
class Layout;
class Page;
class PageFrame;
class PageSetupSection;
class PointerSet;
class RecordStream;
class Section;
class SelectionList;
class TextFlow;
class UndoHistory;
struct DocumentStatistics;

class DocumentBody
{
public:
    static constexpr WORD MaxObjectId = 4000;
    static constexpr WORD ObjectCodeBase = 0x1000;
    static constexpr WORD ObjectIdMask = 0x0FFF;
    // A quarter inch between two stacked pages.
    static constexpr int32_t PageGap = 90;

    static constexpr uint16_t BodyTag = 0x6463;       // 'dc'
    static constexpr uint16_t MemoTag = 0x6D65;       // 'me'
    static constexpr uint16_t LayoutsTag = 0x7069;    // 'pi'
    static constexpr uint16_t LayoutsVersion = 2;
    static constexpr uint16_t FlowsTag = 0x7473;      // 'ts'

    static constexpr uint16_t CommandUndoOneStep = 0x2100;
    static constexpr uint16_t CommandUndo = 0x2101;
    static constexpr uint16_t CommandRedoOneStep = 0x2102;
    static constexpr uint16_t CommandRedo = 0x2103;

    explicit DocumentBody(Document* owner = nullptr);
    DocumentBody(const DocumentBody&) = delete;
    DocumentBody& operator=(const DocumentBody&) = delete;
    ~DocumentBody();

    // The paper, a layout from the standard blueprint and one section with one page.
    void ResetToNew();
    // The first new page.
    Page* AddSectionOnLayout(Layout* layout, uint16_t pages);
    // For a document that failed to open: the program-wide entries only.
    void DropGlobalEntries();

    // Sections, 1-based.
    Section* NewSection(Layout* layout);
    void AppendSection(Section* section);
    // Unlinks without deleting.
    void RemoveSection(Section* section);
    // At the front when after is null.
    void InsertSectionAfter(Section* section, Section* after);
    Section* SectionAt(int n) const;
    Section* NextSection(Section* section) const;
    Section* PreviousSection(Section* section) const;
    int SectionCount() const { return sectionCount_; }
    Section* FirstSection() const { return SectionAt(1); }
    Section* LastSection() const { return SectionAt(sectionCount_); }

    // Flows.
    void AppendFlow(TextFlow* flow);
    void UnlinkFlow(TextFlow* flow);
    uint16_t CountFlows() const;
    // 1-based, in list order.
    TextFlow* FlowAtIndex(uint16_t n) const;
    // The first flow whose saved number is n or is unset.
    TextFlow* FindFlowByNumber(DWORD n) const;
    TextFlow* FindFlowByIdentity(DWORD identity) const;
    // The first flow that is neither a header or footer flow nor inside an object; else the first.
    TextFlow* FirstMainFlow() const;
    TextFlow* FirstFlow() const { return firstFlow_; }
    // The flows in the order they were made, the document's order, which files, exported text,
    // searches and the start of the document keep: the list's own order is the idle formatting's,
    // which moves the flows it finds laid out to its end. A flow brought back by undo with its old
    // identity stands where it stood.
    std::vector<TextFlow*> FlowsInMakingOrder() const;
    TextFlow* FirstFlowMade() const { return firstMade_; }
    TextFlow* LastFlowMade() const { return lastMade_; }
    // The flow's identity changed: it moves to the place its identity gives it among the flows made.
    void PlaceInMakingOrder(TextFlow* flow);
    TextFlow* GetLastFlow() const { return lastFlow_; }

    // Pages.
    Page* FirstPage() const;
    Page* LastPage() const;
    uint16_t CountPages() const;
    uint16_t PageIndexOf(const Page* page) const;
    Page* PageAtIndex(uint16_t index) const;
    uint16_t GetFirstPageNumber() const;
    void SetFirstPageNumber(uint16_t number);
    uint16_t IndexToPageNumber(uint16_t index) const;
    uint16_t PageNumberToIndex(uint16_t number) const;
    uint16_t PageNumberOf(const Page* page) const;
    Page* PageByNumber(uint16_t number) const;
    Page* GetPaperPage() const;
    Frame* GetPageBodyFrame() const;
    PageSetupSection* GetPageSetupSection() const { return pageSetup_; }
    void SetPageSetupSection(PageSetupSection* section) { pageSetup_ = section; }
    Page* FirstPageShowingLayout(Layout* layout) const;
    PageFrame* FindPageFrameOfFlow(TextFlow* flow) const;
    uint16_t GetHeaderStartPage() const { return headerStartPage_; }
    void SetHeaderStartPage(uint16_t page) { headerStartPage_ = page; }

    // Objects anchored in the text, ids 1 to 4000.
    WORD FreeObjectId() const;
    bool CanAddObject();
    void RegisterObject(AnchoredObject* object);
    void UnregisterObject(AnchoredObject* object);
    AnchoredObject* FindObject(WORD id) const;
    bool HasObjects() const;
    // The wanted id while it is free, else the lowest free one (0 when none is).
    WORD ObjectIdFor(WORD wanted) const;
    WORD ObjectIdOf(const AnchoredObject* object) const;
    int CountObjects() const;
    // In ascending id order, 1-based; null past the end.
    AnchoredObject* ObjectAt(int n) const;
    AnchoredLayout* FindAnchoredLayoutFor(Layout* layout) const;
    uint16_t CountObjectFlows() const;
    CharCode ObjectCharCode(const AnchoredObject* object) const { return CharCodeOfId(ObjectIdOf(object)); }
    static CharCode CharCodeOfId(WORD id) { return CharCode(id | ObjectCodeBase); }
    static WORD ObjectIdOfCode(CharCode code) { return WORD(code & ObjectIdMask); }

    // Views.
    DocumentWindow* FirstWindow() const;
    void UpdateVisiblePages();
    void UpdateScrollBars();
    void RelayoutViews();
    void InvalidateAllPages();
    void InvalidatePagesFrom(Section* section);

    // The undo and redo commands; 0 for any other id.
    int UndoCommand(uint16_t id, int code);

    // Files.
    void Write(ContentStream* stream);
    // Whether every grid of the body, written and read back, builds again as it is: a file with
    // a grid that does not could not be opened.
    bool GridsReadBack() const;
    void Read(ContentStream* stream);
    void ReadMemoOnly(ContentStream* stream);
    void ReadMemo(ContentStream* stream);
    // What the text file's bytes lost on the way in.
    TextImportLoss InsertTextFile(BufferedStream* stream, int mode);
    // Answers the stream error, 0 on success.
    int32_t ExportText(BufferedStream* stream);
    SelectionList* FindAll(const CharCode* text);
    void MarkUsedAttributes(ContentStream* marks);
    void CollectStatistics(DocumentStatistics* statistics);

    // Variable text: 1 page numbers, 2 file names, 3 dates and times.
    void RefreshVariables(int kind);
    void RefreshPageNumbers() { RefreshVariables(1); }
    void RefreshFileNames() { RefreshVariables(2); }
    void RefreshDateTimes() { RefreshVariables(3); }

    void WarnParagraphFull();
    void WarnObjectsFull();
    bool ParagraphFullWarned() const { return warnedParagraphFull_; }

    bool IsModified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }
    bool NeedsFormatting() const { return needsFormatting_; }
    void SetNeedsFormatting(bool needs) { needsFormatting_ = needs; }
    bool IsDestroying() const { return destroying_; }
    Document* GetDocument() const { return owner_; }
    UndoHistory* GetUndoHistory() const { return undoHistory_; }
    const char* GetMemo() const { return memo_; }
    // Takes a copy; null or empty clears the memo.
    void SetMemo(const char* text);
    // An edit of the user's: a changed memo marks the document modified, so closing asks.
    void ReplaceMemo(const char* text);

    // Formatting.
    bool FormatIdleStep();
    void FormatAll();
    // With every flow laid out, the pages past each flow's end that no flow uses go; true when
    // any went or a flow was found to need laying out. (While the flows were laid out one after
    // another, such a page could still seem used by a flow not laid out yet.)
    bool DropPagesPastFlowEnds();
    void LayOutPages();
    // Pages appended at `first` and after it get their places; the pages before keep theirs when
    // nothing has moved them since they were laid out, else every page is laid out again.
    void LayOutPagesFrom(Page* first);
    // Page frames of the body that are dirty or laid out since their paragraphs last recorded
    // them (PageFrame flags Dirty and BehindFront); none means every flow's formatting is final.
    int PendingFrames() const { return pendingFrames_; }
    void CountPendingFrame(int delta) { pendingFrames_ += delta; }
    // Where the last marking for layout began (see FrameMark), and where a flow's frames stop
    // holding lines (see LinelessTail). Whatever makes, resets or deletes a page frame, or gives
    // frames another flow or order, forgets both; laying a frame out forgets the mark.
    FrameMark* GetFrameMark() { return &frameMark_; }
    LinelessTail* GetLinelessTail() { return &linelessTail_; }
    void ForgetFrameMarks()
    {
        frameMark_.Forget();
        linelessTail_.Forget();
    }
    int32_t GetDocumentWidth() const { return documentWidth_; }
    int32_t GetDocumentHeight() const { return documentHeight_; }

private:
    // The idle formatting's list, and the list of the flows in making order.
    void LinkAtListEnd(TextFlow* flow);
    void UnlinkFromList(TextFlow* flow);
    void LinkInMakingOrder(TextFlow* flow);
    void UnlinkFromMakingOrder(TextFlow* flow);
    void WriteLayoutsAndSections(ContentStream* stream);
    void WriteFlows(ContentStream* stream);
    void ReadLayoutsAndSections(ContentStream* stream);
    void ReadFlows(ContentStream* stream);
    void FinishLoadingPages();
    void NumberFlows();
    uint16_t CountFlowsOutsideObjects() const;
    void RecountSections()
    {
        sectionCount_ = uint16_t(sections_.Count());
        pagesInPlace_ = false;
        ForgetFrameMarks();
    }
    void DeleteSectionList();

    Document* owner_;
    TextFlow* firstFlow_ = nullptr;
    TextFlow* lastFlow_ = nullptr;
    TextFlow* firstMade_ = nullptr;
    TextFlow* lastMade_ = nullptr;
    PointerList sections_;
    uint16_t sectionCount_ = 0;
    bool modified_ = false;
    UndoHistory* undoHistory_;
    int32_t documentWidth_ = 0;
    int32_t documentHeight_ = 0;
    char* memo_ = nullptr;
    AvlSet* objects_;
    BitSet* objectIds_;
    PageSetupSection* pageSetup_ = nullptr;
    bool destroying_ = false;
    // Every page stands where the last whole layout put it, with the step and corner kept here.
    bool pagesInPlace_ = false;
    int32_t laidOutStep_ = 0;
    int32_t laidOutX_ = 0;
    int32_t laidOutTop_ = 0;
    int pendingFrames_ = 0;
    FrameMark frameMark_;
    LinelessTail linelessTail_;
    bool needsFormatting_ = true;
    bool warnedParagraphFull_ = false;
    bool warnedObjectsFull_ = false;
    uint16_t headerStartPage_ = 1;
};
