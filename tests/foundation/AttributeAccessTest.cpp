/*
 * Checks how character attributes are looked up, stepped and recomputed, and which fonts survive a
 * relayout. A derivation is a small number standing for a set of attributes; what is read from it
 * is an effective set computed earlier, so a changed standard set shows after RederiveAll and not
 * before. The relayout marks what styles use and frees fonts left unmarked. The last test fixes
 * the order of the tables those marks run over.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/AttributeAccess.h"
#include "foundation/AttsTable.h"
#include "foundation/DerivTable.h"
#include "foundation/FontTable.h"
#include "foundation/StyleTable.h"
#include "shell/Cursors.h"
#include "shell/DocumentList.h"
#include "tests/foundation/AttributeTestSupport.h"

namespace {

using AttributeAccessTest = AttributeTest;

TEST(StepCharSizeTest, StepsThroughTheSizeList)
{
    // A size between two entries goes to the nearest one in the given direction: 13 gives 14 or
    // 12. Past either end it stays as it is unless the step leads back, so 100 down gives 72 and 3
    // up gives 4. Direction 0 counts as down: 24 gives 20.
    struct Case
    {
        int size, direction, expected;
    } cases[] = {{12, 1, 14},  {12, -1, 11}, {72, 1, 72},  {4, -1, 4},   {3, -1, 3},  {100, 1, 100},
                 {100, -1, 72}, {13, 1, 14}, {13, -1, 12}, {3, 1, 4},    {24, 0, 20}, {48, 1, 72}};
    for (const Case& c : cases)
        EXPECT_EQ(StepCharSize(c.size, c.direction), c.expected) << c.size << " by " << c.direction;
}

TEST_F(AttributeAccessTest, ValueListIsFilledFromTheEffectiveSet)
{
    WORD derivation = SetDerivValue(GetEmptyDeriv(true), CharAttr::Script, -2);
    // The pair with attribute 0 ends the list. 99 is a filler that shows which values were
    // written.
    AttrPair list[] = {{CharAttr::Script, 99}, {CharAttr::Size, 99}, {CharAttr::TabKind, 99}, {0, 99}};
    GetDerivValueList(derivation, list);
    EXPECT_EQ(list[0].value, -2);
    EXPECT_EQ(list[1].value, 12);
    EXPECT_EQ(list[2].value, 1);
    EXPECT_EQ(list[3].value, 99) << "the end of the list is left alone";
    EXPECT_EQ(GetDerivValues(derivation)[CharAttr::Script], -2);
    EXPECT_EQ(GetDerivStyle(derivation), 0);
}

TEST_F(AttributeAccessTest, RederiveAllFollowsAStandardSetChangedInPlace)
{
    // Sets bold alone, so the size 12 comes from the standard set.
    WORD text = SetDerivValue(GetEmptyDeriv(true), CharAttr::Bold, 1);
    ASSERT_EQ(GetDerivValue(text, CharAttr::Size), 12);
    SetDefaultCharSize(10);
    EXPECT_EQ(GetDerivValue(text, CharAttr::Size), 12) << "effective sets are computed, not live";
    RederiveAll();
    EXPECT_EQ(GetDerivValue(text, CharAttr::Size), 10);
    // 0 puts the standard size back to 12, again seen after the next RederiveAll.
    SetDefaultCharSize(0);
    RederiveAll();
    EXPECT_EQ(GetDerivValue(text, CharAttr::Size), 12);
}

TEST_F(AttributeAccessTest, RelayoutKeepsFontsThatStylesUseAndReleasesTheRest)
{
    auto define = [](const char* face) {
        LOGFONTA logFont = {};
        std::strcpy(logFont.lfFaceName, face);
        logFont.lfCharSet = SHIFTJIS_CHARSET;
        return TheFontTable.Define(FontEntry::FromLogFont(logFont, TRUETYPE_FONTTYPE));
    };
    int styleFont = define("様式だけの書体");
    // The style is the one user of this font; no text in a document names it.
    int style = DefineCharStyle(UniqueName("書体スタイル").c_str(), SetDerivValue(GetEmptyDeriv(true), CharAttr::JapaneseFont, styleFont));
    ASSERT_NE(style, 0);
    // Start-up binds the measuring device once, which makes the virtual fonts; a later change
    // keeps them in their slots.
    RelayoutAllDocuments();
    int unused = define("使われない書体");
    // Taken before the relayout to show that it leaves the busy count as it found it.
    const int busy = BusyCount;

    RelayoutAllDocuments();
    EXPECT_EQ(GetFontEntry(styleFont)->freeFlag, 0) << "a font only a style names survives the sweep";
    EXPECT_EQ(GetFontEntry(unused)->freeFlag, 1);
    EXPECT_EQ(GetStyleEntry(style)->mark, 1) << "the marks are left set";
    EXPECT_EQ(BusyCount, busy);
    // Read before the next definition: an index below it can only be a slot freed by the sweep,
    // not a new one at the end.
    const int nextFree = TheFontTable.NextFree();
    int next = define(UniqueName("次の書体").c_str());
    EXPECT_LT(next, nextFree) << "a released slot is reused";
    // The relayout left the marks set, and they would carry over into later tests.
    ResetTableMarks();
}

} // namespace

namespace {

TEST(MarkedTablesTest, AttributeTablesFollowTheBookmarkTableInOrder)
{
    const char* names[] = {"BaseBorderTable", "BaseFontTable", "BaseAttsTable", "BaseDerivTable", "BaseStyleTable"};
    // Slot 0 is left to the bookmark table, so the names are shifted by one. The null in slot 6
    // ends the list.
    for (int slot = 1; slot <= 5; ++slot)
    {
        ASSERT_NE(MarkedTables[slot], nullptr) << slot;
        EXPECT_STREQ(MarkedTables[slot]->Name(), names[slot - 1]);
    }
    EXPECT_EQ(MarkedTables[6], nullptr);
}

} // namespace
