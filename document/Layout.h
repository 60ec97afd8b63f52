#pragma once
// A page design: a frame grid whose cells hold frames, with the text frames chained into flows.
// Sections lay their pages out with a layout; the page-setup layout describes the paper; inline
// layouts are the tables and pictures anchored in the text. A layout is stored as its blueprint.

#include <cstdint>

#include "document/LayoutBase.h"
#include "foundation/PointerList.h"

class ContentStream;
class DocumentBody;
class GridLine;
class LayoutBlueprint;
class TextFrame;

enum LayoutKind : int32_t
{
    LayoutOrdinary = 0,
    LayoutPageSetup = 1,
    LayoutInline = 2,
};

class Layout final : public LayoutBase
{
public:
    static constexpr int NameSize = 33;
    static constexpr uint16_t ChunkTagLy = 0x6C79;
    static constexpr uint16_t ChunkVersion = 2;

    // A layout whose grid, frames and flows are rebuilt from the blueprint; an ordinary layout
    // registers in the layout catalog. Null when the blueprint makes no grid.
    static Layout* LayoutFromBlueprint(DocumentBody* body, LayoutBlueprint* blueprint, int32_t kind,
                                       const char* name);
    // The same from a blueprint captured from the source's grid, with the source's kind.
    static Layout* LayoutCopy(DocumentBody* body, Layout* source, const char* name);
    static void Delete(Layout* layout);

    // The text frames alone, as when a section gives its layout up.
    void DeleteTextFrames();
    void AddUse() { ++useCount_; }
    // The layout is deleted with its last use.
    void Release();
    uint16_t UseCount() const { return useCount_; }

    DocumentBody* Body() const { return body_; }
    int32_t Kind() const { return kind_; }
    // The lines around the page-body frame; false unless this is a page-setup layout that has one.
    bool PageBodyLines(GridLine** top, GridLine** bottom, GridLine** left, GridLine** right) const;
    bool IsPageSetup() const { return kind_ == LayoutPageSetup; }
    bool IsInline() const { return kind_ == LayoutInline; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    const char* Name() const { return name_; }
    // At most 32 bytes, never splitting a double-byte character; null gives an empty name.
    void SetName(const char* text);
    uint8_t Flag() const { return flag_; }

    // Flow numbers are 1-based positions in the flow-head list.
    int FlowCount() const { return flowHeads_.Count(); }
    TextFrame* FlowHead(int n) const;
    int FlowNumberOfHead(const TextFrame* frame) const;
    int FlowNumberOf(const TextFrame* frame) const;
    void AppendFlowHead(TextFrame* frame);
    void SetFlowHeadAt(int n, TextFrame* frame);
    // Later flows are renumbered one lower.
    void RemoveFlowHeadAt(int n);

    TextFrame* FirstTextFrame() const { return textFrames_; }
    // Answers the old first frame, which becomes the new frame's next in the layout.
    TextFrame* PushTextFrame(TextFrame* frame);
    void RemoveTextFrame(TextFrame* frame);

    // False when a frame stands for a picture whose data was lost.
    bool HasNoLostPictures();

    void Write(ContentStream* stream);
    // Null on any stream error; nothing of the layout is left behind then.
    static Layout* Read(ContentStream* stream, DocumentBody* body);

    Frame* NewDefaultFrame(GridNode* cell) override;
    Frame* NewPlacedFrame(GridNode* cell) override;
    void GridResized() override;
    void GridChanging() override;
    uint16_t VerticalSegmentKind(GridNode* node, uint16_t kind) override;
    uint16_t HorizontalSegmentKind(GridNode* node, uint16_t kind) override;

private:
    Layout(DocumentBody* body, int32_t kind);
    ~Layout();

    DocumentBody* body_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    TextFrame* textFrames_ = nullptr;
    PointerList flowHeads_;
    int32_t kind_;
    uint16_t useCount_ = 0;
    char name_[NameSize] = {};
    uint8_t flag_ = 0;
};
