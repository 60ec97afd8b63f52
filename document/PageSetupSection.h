#pragma once
// The section on the page-setup layout whose one page is the sheet of paper: the header and footer
// frames and the page body frame where the pages of the ordinary sections are placed. It keeps the
// paper, the orientation, the extent, the margins and the first page number.

#include <cstdint>

#include "document/FrameMargins.h"
#include "document/PageDefaults.h"
#include "document/Section.h"

class Frame;

class PageSetupSection : public Section
{
public:
    static constexpr uint16_t ChunkTagPs = 0x7073;  // 'ps'
    static constexpr uint16_t ChunkVersionPs = 1;

    // A section on a new page-setup layout, with its flows, its sheet and the default paper.
    explicit PageSetupSection(DocumentBody* body);

    // A layout of the page-setup kind from the built-in page-setup blueprint, without a name.
    static Layout* NewLayout(DocumentBody* body);

    // Makes the sheet from the stored page and looks the body frame up, once the body is read.
    void FinishReading();
    void Write(ContentStream* stream, PointerSet* layouts);
    // Null on a stream error; a record whose paper values are out of range is mended, and
    // refused where the mended paper would close a cell of its grid.
    static PageSetupSection* Read(ContentStream* stream, DocumentBody* body, PointerSet* layouts);

    void SetPaperIndex(int index, int orientation);
    void SetPaper(int index, int orientation, PaperExtent size, FrameMargins margins);
    // The margins follow the body frame's lines after they were moved.
    void MarginsFromBodyFrame();
    void BodyFrameChanged();
    // Moves the sheet so that the body frame's top-left lies at the document point.
    void PlaceAt(int32_t x, int32_t y);

    Page* GetPaperPage() const { return paperPage_; }
    // The first frame of the layout's grid, in grid order, that shows the page body; null when none.
    Frame* GetBodyFrame() const { return bodyFrame_; }
    void LookUpBodyFrame();
    int32_t GetBodyLeft() const;
    int32_t GetBodyTop() const;
    int GetPaperIndex() const { return paperIndex_; }
    int GetOrientation() const { return orientation_; }
    int32_t GetPaperWidth() const { return width_; }
    int32_t GetPaperHeight() const { return height_; }
    PaperExtent GetPaperSize() const { return PaperExtent{width_, height_}; }
    const FrameMargins& GetMargins() const { return margins_; }
    uint16_t GetFirstPageNumber() const { return firstPageNumber_; }
    void SetFirstPageNumber(uint16_t number) { firstPageNumber_ = number; }

    // Four 16-bit little-endian values, in the order top, bottom, left, right.
    void MarginsToRecord(uint8_t bytes[8]) const;

private:
    struct ForReading
    {
    };
    // The defaults without layout, flows or sheet: the reader fills the rest.
    PageSetupSection(DocumentBody* body, ForReading);
    void InitDefaults();
    // Range checks on values read from a file; whether any value changed.
    bool MendPaperValues();
    // The margins the body frame's lines give on the grid as it is.
    FrameMargins MarginsOnTheGrid() const;
    // The grid's size and the body frame's lines follow the paper size and margins.
    void RemapGridToPaper();
    // Whether each body edge lies on the paper's edge exactly where its margin is 0.
    bool BodyEdgesMatchMargins() const;
    // A new paper layout for the paper and margins, with the header and footer flows kept.
    void RebuildPaperLayout();
    // The margins as the lines can show them: 0 where the body edge is the paper's edge.
    void KeepMarginsOnTheLines();

    Page* paperPage_ = nullptr;
    int paperIndex_ = 0;
    int orientation_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    FrameMargins margins_;
    Frame* bodyFrame_ = nullptr;
    uint16_t firstPageNumber_ = 1;
};
