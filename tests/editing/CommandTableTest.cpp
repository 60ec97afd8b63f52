// The command table: every name unique and found, the three orders, and the look-ups by id.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "editing/CommandTable.h"

namespace {

// Takes each record from the name index and checks that the look-ups by name and by id lead back
// to it.
TEST(CommandTableTest, EveryNameIsUniqueAndFoundByNameAndById)
{
    BuildCommandIndexes();
    // The exact count is pinned, so adding or removing a record means changing this number too.
    ASSERT_EQ(257, GetCommandCount());
    CommandIndex byName = GetCommandNameIndex();
    std::set<std::string> names;
    std::set<int32_t> ids;
    for (int n = 0; n < GetCommandCount(); ++n)
    {
        const CommandRecord* record = byName[n];
        // insert().second is false when the set already holds the value, which is how a duplicate
        // shows up.
        EXPECT_TRUE(names.insert(record->name).second) << record->name;
        EXPECT_TRUE(ids.insert(record->id).second) << record->name;
        EXPECT_NE(0u, strlen(record->description)) << record->name;
        // Pointers are compared, not contents: a look-up must return the very record the index
        // holds.
        EXPECT_EQ(record, FindCommandByName(record->name)) << record->name;
        EXPECT_EQ(record, FindCommandById(record->id)) << record->name;
    }
}

TEST(CommandTableTest, IndexesAreSortedByNameIdAndDescriptionBytes)
{
    CommandIndex byName = GetCommandNameIndex();
    CommandIndex byId = GetCommandIdIndex();
    CommandIndex byDescription = GetCommandDescriptionIndex();
    for (int n = 1; n < GetCommandCount(); ++n)
    {
        // Strictly less, for names and ids alike, so two equal neighbours fail as well.
        EXPECT_LT(strcmp(byName[n - 1]->name, byName[n]->name), 0);
        EXPECT_LT(byId[n - 1]->id, byId[n]->id);
        // Equal descriptions are allowed here. strcmp goes by byte value, so Japanese text is in
        // the order of its encoded bytes, not of its reading.
        EXPECT_LE(strcmp(byDescription[n - 1]->description, byDescription[n]->description), 0);
    }
}

TEST(CommandTableTest, NamesAndDescriptionsAsFilesAndTheReadoutUseThem)
{
    struct Case
    {
        const char* name;
        int32_t id;
        const char* description;
    } cases[] = {
        {"again", 0x1100, "直前コマンドの再実行"},
        {"char-style-derefine", 0x131D, "文字スタイル再定義"},
        {"select-frame-mode", 0x211C, "マウスでフレームを選択"},
        {"char-bold", 0x1301, "太字属性の変更"},
        {"frame-split", 0x1510, "フレーム分割"},
        {"page-open", 0x1607, "頁開き"},
        {"char-size-72", 0x1848, "72ポイント"},
        {"no-operation", 0x2400, "何も行なわない"},
    };
    for (const Case& c : cases)
    {
        const CommandRecord* record = FindCommandByName(c.name);
        // Stops before the lines below dereference a null record.
        ASSERT_NE(nullptr, record) << c.name;
        EXPECT_EQ(c.id, record->id) << c.name;
        EXPECT_STREQ(c.description, record->description) << c.name;
    }
}

TEST(CommandTableTest, IdsAndNamesWithoutARecordAreNotFound)
{
    // Routed ids that have no record: a dynamic-menu item, the Delete key, the dialog's search, a
    // help topic, the repeat of typed text, the indent replay.
    for (int32_t id : {0x120B, 0x2112, 0x2221, 0x2309, 0x2401, 0x1407, 0, 0xF060})
        EXPECT_EQ(nullptr, FindCommandById(id)) << std::hex << id;
    // Names match whole and by exact case: "Again" and "again " both miss. The table spells its
    // command char-style-derefine, so the redefine spelling finds nothing.
    for (const char* name : {"", "char-style-redefine", "Again", "again ", "zzz"})
        EXPECT_EQ(nullptr, FindCommandByName(name)) << name;
    // A null name gives null, like an unknown one.
    EXPECT_EQ(nullptr, FindCommandByName(nullptr));
}

} // namespace
