// Tables whose grids hold a cell of no width, as the program once saved them after an Alt move
// of a border past a divider, open with the cell widened; and a save never writes a grid that
// would not build again.

#include "tests/document/DocumentTestSupport.h"
#include "tests/document/GridTestSupport.h"

#include "document/AnchoredLayout.h"
#include "document/FrameGrid.h"
#include "document/InlineSection.h"
#include "document/Layout.h"
#include "document/Page.h"
#include "document/Section.h"
#include "foundation/Paragraph.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"
#include "foundation/CharCode.h"

namespace {

// The file as saved: a table of two cells in the first paragraph, "left" and "right", its left
// border moved past the divider so that the divider lay on the border.
const char ClosedCellFile[] =
    "2673700001266b7602005140030000000000000006000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000024636424656d60212669700200636226796c0200"
    "26706204006b266473050061606060606021266473050061606060606021266473050061606060606021266473050061"
    "606060606021266473050065606060602126647305006160606060602126647305006160606060602126647305006060"
    "60413c413c64212664730500616060606060212664730500606060413c413c6421266473050061606060606021413060"
    "429d0b427010606060616164421b01606061616442820a606061626342a901606061626342c70e6060616566421b0160"
    "6061656642550f6060656a65666060606569656660606065686265606060656865666060606568666360606065676265"
    "60606065676566606060656766636060606566616960606065666967606060656667686060606566686a60606065666a"
    "646060606565616960606065656967606060656567686060606565686a60606065656a64606060656462656060606564"
    "656660606065646663606060656361676060606563676860606065636864606060656261676060606562676860606065"
    "626864606060656162656060606561656660606065616663606060666261616060666561626060666661636060666267"
    "6460606665676560606666676660606662686760606666686960606665696a606066656868606066656a6b6060216161"
    "00602126796c02002670620400612664730500606060413c413c64216660426709421e0d606060656462636060606563"
    "6164606060656261646060606561626360606066626161606021606595578f800060212673700100266d700100616162"
    "616261740100000021720100720000749d0b701078a901a9011b011b017201002161266d700100626161636174010000"
    "002161212473746326667401006161246170632465646324656162420080420080420080420080420080420080614200"
    "804200806142008042008021602124756260212160212666740100626124617064247562602121602126667401006362"
    "2461706424756268416163246564632465616163266566010064513cc4ffffff00000000000000000000000090010000"
    "00000000000000004669786564204c6174696e0000000000000000000000000000000000000000006021632665660100"
    "64513cc4ffffff0000000000000000000000009001000000000080000000004669786564204d696e63686f0000000000"
    "000000000000000000000000000000602142008042008042008042008042008042008042008042008061420080420080"
    "420080216021416264416364420110426e7061614270746226796c02002670620400622664730500606060411e411e64"
    "212664730500606060411e411e64216b6042fe0142900160606061616460606065656164646063246562616562604110"
    "216564626567606324656261656260622165646563676064656361646660632465626165626064216562616465606324"
    "656261656260682165616265616063246562616562606121656165636160646662616160606665616260602162610060"
    "21266d70010061616261626174010000002126667401006461246170626124756264416c626241656441666441746421"
    "216021266674010065612461706261247562654172626241696441676441686441746421216021644120644164644165"
    "64416664212124617062612475626341676262416864416964212160212124746d602121247064612477644132606060"
    "6060246564247364246c6961636164616421212121212121";

std::string Bytes(const char* hex)
{
    std::string bytes;
    for (const char* p = hex; p[0] && p[1]; p += 2)
        bytes += char(std::stoi(std::string(p, 2), nullptr, 16));
    return bytes;
}

class TableGridFileTest : public DocumentTest
{
protected:
    static AnchoredLayout* FirstTable(Document* document)
    {
        Paragraph* first = document->GetBody()->FirstMainFlow()->FirstParagraph();
        for (int n = 0; n < first->Length(); ++n)
            if (IsObjectCode(first->CodeAt(n)))
                return static_cast<AnchoredLayout*>(document->GetBody()->FindObject(ObjectIdFromCode(first->CodeAt(n))));
        return nullptr;
    }
    static std::string CellTexts(AnchoredLayout* table)
    {
        std::string texts;
        Section* cells = table->PrivateSection();
        for (int slot = 1; slot <= cells->SlotCount(); ++slot)
        {
            Paragraph* paragraph = cells->FlowAt(slot)->FirstParagraph();
            for (int n = 0; n < paragraph->Length(); ++n)
                texts += char(paragraph->CodeAt(n));
            texts += "/";
        }
        return texts;
    }
};

TEST_F(TableGridFileTest, AClosedCellOfAStoredTableOpensWidenedWithItsText)
{
    folder.WriteBytes("closed.pn", Bytes(ClosedCellFile));
    Document* document = AddDocument(Document::Open(folder.Program("closed.pn").c_str()));
    ASSERT_NE(nullptr, document) << LastMessage();
    AnchoredLayout* table = FirstTable(document);
    ASSERT_NE(nullptr, table);
    FrameGrid* grid = table->GetPage()->GetLayout()->Grid();
    EXPECT_EQ("", CheckGrid(grid));
    EXPECT_EQ(2u, Cells(grid).size());
    EXPECT_EQ("left/right/", CellTexts(table));
    // The divider stands one unit inside the border, and the table grew by that unit.
    EXPECT_EQ(511, grid->Extent().x);
    // The document differs from its file.
    EXPECT_TRUE(document->GetBody()->IsModified());

    // Saved again, it opens as it is, unchanged.
    document->SaveBusy();
    ASSERT_FALSE(document->GetError()) << LastMessage();
    Document* again = AddDocument(Document::Open(folder.Program("closed.pn").c_str()));
    ASSERT_NE(nullptr, again) << LastMessage();
    EXPECT_FALSE(again->GetBody()->IsModified());
    EXPECT_EQ("left/right/", CellTexts(FirstTable(again)));
    EXPECT_EQ(511, FirstTable(again)->GetPage()->GetLayout()->Grid()->Extent().x);
}

// A table whose grid could not be built again (here pressed to no width by a change that no
// gesture makes any more) is not written: the save fails with its message and the old file stays.
TEST_F(TableGridFileTest, ASaveThatWouldWriteAnUnreadableGridFailsAndKeepsTheOldFile)
{
    Document* document = NewDocumentWith("abc");
    ASSERT_TRUE(document->SetPath(folder.Program("table.pn").c_str()));
    Paragraph* first = document->GetBody()->FirstMainFlow()->FirstParagraph();
    TextPos where(first, first->RawOfOffset(1));
    AnchoredLayout* table = AnchoredLayout::CreateTable(document->GetBody(), &where, 1500, 400, 2, 1);
    ASSERT_NE(nullptr, table);
    document->SaveBusy();
    ASSERT_FALSE(document->GetError()) << LastMessage();
    const std::string saved = folder.ReadBytes("table.pn");

    table->GetPage()->GetLayout()->Grid()->MoveEdges(0, 0, 0, -1500);
    document->GetBody()->SetModified(true);
    ClearMessages();
    EXPECT_EQ(0, document->HandleCommand(0, Document::CommandSave));
    char message[512];
    snprintf(message, sizeof message, "ファイル「%s」の書き込みに失敗しました。", folder.Program("table.pn").c_str());
    EXPECT_EQ(message, LastMessage());
    EXPECT_EQ(saved, folder.ReadBytes("table.pn"));
    EXPECT_TRUE(document->GetBody()->IsModified());
    EXPECT_EQ(std::vector<std::string>{"table.pn"}, FolderNames());
}

} // namespace
