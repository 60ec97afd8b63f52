#pragma once
// An inline table or picture: a private section with one page of an inline layout, whose cells
// hold text flows or a picture frame.
#include "document/AnchoredObject.h"

class DibPicture;
class InlineSection;
class Layout;
class MetafilePicture;
class Section;

class AnchoredLayout : public AnchoredObject {
 public:
  static constexpr int KindLayout = 1;
  static constexpr WORD RecordMark = 0x7470;
  static constexpr LONG MaxExtent = 10800;
  static constexpr LONG MinExtent = 60;
  // The size given to a picture without a natural size.
  static constexpr LONG DefaultExtent = 709;

  // A table of columns x rows equal cells; its character is put into the text.
  static AnchoredLayout* CreateTable(DocumentBody* body, TextPos* anchor, LONG width, LONG height, int columns,
                                     int rows);
  // A picture in one cell; the caller puts the character into the text. The object takes the
  // picture over.
  static AnchoredLayout* CreateForBitmap(DocumentBody* body, TextPos* anchor, LONG width, LONG height,
                                         DibPicture* picture);
  static AnchoredLayout* CreateForMetafile(DocumentBody* body, TextPos* anchor, LONG width, LONG height,
                                           MetafilePicture* picture);
  // Around a finished section on the layout, with the layout's extent as its size.
  static AnchoredLayout* CreateAroundSection(DocumentBody* body, TextPos* anchor, Layout* layout,
                                             InlineSection* section, WORD wantedId = 0);
  // Nothing of the object, its layout, section or flows is left behind when it answers null.
  static AnchoredLayout* ReadBody(DocumentBody* body, TextPos* anchor, ContentStream* stream, WORD wantedId);

  ~AnchoredLayout() override;
  LONG ExtraWidth() const override;
  LONG ExtraHeight() const override;
  int Kind() const override { return KindLayout; }
  void SetSize(LONG width, LONG height) override;
  void MoveEdges(LONG top, LONG bottom, LONG left, LONG right) override;
  void SetPosition(LONG x, LONG y) override;
  void Write(ContentStream* stream) const override;
  // Every cell flow's text in slot order, each followed by CR LF.
  void WriteText(BufferedStream* stream) const override;
  Page* GetPage() const override;
  void MarkUsedAttributes(ContentStream* marks) const override;
  // False when the layout holds a picture that was lost.
  bool IsValid() const override;

  Section* PrivateSection() const;
  InlineSection* GetInlineSection() const { return section_; }
  // Where the private page lies inside the object: behind the left and top border rooms.
  POINT InnerOffset() const;

 private:
  AnchoredLayout(DocumentBody* body, TextPos* anchor, LONG width, LONG height, InlineSection* section,
                 WORD wantedId = 0);

  InlineSection* section_;
};
