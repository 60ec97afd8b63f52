// The list of open documents: only the application adds to it, and a device change keeps the
// fonts that open text uses.

#include "tests/document/DocumentTestSupport.h"

#include "foundation/AttsEntry.h"
#include "foundation/CachedFont.h"
#include "foundation/FontEntry.h"
#include "foundation/FontTable.h"
#include "platform/win32/Fonts.h"
#include "shell/ViewMapping.h"
#include "tests/support/FontRequest.h"

#include <cstring>

namespace {

// Text is measured against an information context with fixed metrics, attached to the measuring
// mapping for the length of a test. Documents are laid out again whenever that device comes or
// goes.
class DocumentListModelTest : public DocumentTest
{
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        dc_ = PnCreateFixedMetricsIC();
        MeasuringMapping.AttachDC(dc_);
        RelayoutAllDocuments();
    }
    void TearDown() override
    {
        DocumentTest::TearDown();
        RelayoutAllDocuments();
        // The mapping lets go of the DC before it is deleted, so it is not left holding a dead
        // handle.
        MeasuringMapping.ForgetDC();
        DeleteDC(dc_);
    }

    HDC dc_ = nullptr;
};

TEST_F(DocumentListModelTest, AFontThatOnlyOpenTextUsesSurvivesADeviceChange)
{
    Document* document = NewDocumentWith("");
    // A face the device does not list, named by nothing but this text.
    const int own = TheFontTable.Intern(FontEntry::FromLogFont(FontRequest("Own Mincho", -60), TRUETYPE_FONTTYPE));
    // The pair of zeros ends the list.
    AttrPair pairs[] = {{CharAttr::JapaneseFont, own}, {0, 0}};
    const WORD derivation = SetDerivValues(GetEmptyDeriv(true), pairs);
    TextPos* end = document->GetBody()->FirstMainFlow()->CreateEndPos();
    const CharCode code = 0x82A0;
    end->Insert(&code, 1, derivation);
    delete end;

    // Two device changes in a row, so that a slot given up in the first and refilled in the second
    // would show.
    RelayoutAllDocuments();
    RelayoutAllDocuments();
    ASSERT_EQ(GetDerivValue(derivation, CharAttr::JapaneseFont), own);
    // The text refers to its font by index, so an unchanged index proves little; the entry behind
    // it must still be the same face.
    const FontEntry* entry = TheFontTable.At(own);
    EXPECT_EQ(entry->freeFlag, 0);
    EXPECT_STREQ(entry->logFont.lfFaceName, "Own Mincho") << "the slot was not handed to another face";
    CachedFont* measured = GetDerivFont(derivation, 1, false);
    ASSERT_NE(measured, nullptr);
    EXPECT_STREQ(measured->key.lfFaceName, "Own Mincho") << "the text measures with its own font";
}

TEST_F(DocumentListModelTest, OnlyTheApplicationAddsDocuments)
{
    Document* added = AddDocument(Document::CreateNew());
    ASSERT_NE(added, nullptr);
    // This one is created but not added. It gets number 2 because one untitled document is open,
    // and so does the next, since this one does not count.
    Document* unlisted = Document::CreateNew();
    ASSERT_NE(unlisted, nullptr);
    EXPECT_EQ(GetFirstDocument(), added);
    EXPECT_EQ(added->NextLink(), nullptr);
    EXPECT_STREQ(unlisted->GetTitle(), "無名<2>") << "titled against the open documents";
    Document* newest = AddDocument(Document::CreateNew());
    EXPECT_EQ(GetFirstDocument(), newest) << "the newest first";
    EXPECT_EQ(newest->NextLink(), added);
    EXPECT_STREQ(newest->GetTitle(), "無名<2>") << "the unlisted document takes no number";
    // It is in no list, so the test has to delete it itself.
    delete unlisted;
    EXPECT_EQ(AddDocument(nullptr), nullptr);
}

} // namespace
