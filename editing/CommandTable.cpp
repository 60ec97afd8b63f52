/*
 * Holds the fixed list of commands, each with a description, a name and an id, and finds a record
 * by id or by name. The list itself is never moved or changed; three arrays of pointers into it
 * are sorted by name, id and description. They are built on the first call that needs them, since
 * every getter and lookup goes through EnsureBuilt, and are only read afterwards. Both lookups are
 * binary searches, so they depend on the arrays being sorted by the same comparison the search
 * uses.
 */
#include "editing/CommandTable.h"

#include <algorithm>
#include <cstring>

namespace {

// Each row gives description, name and id, in that order. The high byte of the id is the family by
// which the command router picks a handler, so a row's id has to agree with the router; the row
// itself runs nothing. In the size rows the low byte is the point size: 0x1848 is 0x48, or 72
// points. Ids may have gaps: 0x1407 and 0x2112 have no row, and looking them up gives null. Names
// are matched by exact spelling, so changing one makes the old spelling unknown to
// FindCommandByName.
const CommandRecord CommandTable[] = {
    {"直前コマンドの再実行", "again", 0x1100},
    {"直前コマンドの逆再実行", "again-reverse", 0x1101},

    {"短文の挿入", "short-sentence", 0x1200},
    {"欧文フォント設定", "char-english-font", 0x1201},
    {"和文フォント設定", "char-japanese-font", 0x1202},
    {"文字スタイルの適用", "char-style", 0x1203},
    {"段落スタイルの適用", "para-style", 0x1204},
    {"しおりへ移動", "goto-mark", 0x1205},
    {"和文フォントを明朝体に", "char-japanese-font-mincho", 0x1206},
    {"和文フォントをゴシック体に", "char-japanese-font-gothic", 0x1207},
    {"欧文に和文フォントを使用", "char-english-font-none", 0x1208},
    {"文字スタイルを外す", "char-style-none", 0x1209},
    {"段落スタイルを外す", "para-style-none", 0x120A},

    {"標準文字属性に戻す", "char-plain", 0x1300},
    {"太字属性の変更", "char-bold", 0x1301},
    {"斜体属性の変更", "char-italic", 0x1302},
    {"下線属性の切り替え", "char-underline", 0x1303},
    {"文字サイズ設定", "char-size", 0x1304},
    {"文字を大きくする", "char-size-inc", 0x1305},
    {"文字を小さくする", "char-size-dec", 0x1306},
    {"文字サイズ加減", "char-size-adjust", 0x1307},
    {"文字サイズ加減を大きくする", "char-size-adjust-inc", 0x1308},
    {"文字サイズ加減を小さくする", "char-size-adjust-dec", 0x1309},
    {"文字線種設定", "char-lines", 0x130A},
    {"左合わせタブ", "char-tab-left", 0x130B},
    {"右合わせタブ", "char-tab-right", 0x130C},
    {"デシマルタブ", "char-tab-decimal", 0x130D},
    {"中央合わせタブ", "char-tab-center", 0x130E},
    {"反転属性の変更", "char-invert", 0x130F},
    {"打消線の切り替え", "char-strikeout", 0x1310},
    {"下付文字", "char-subscript", 0x1311},
    {"半下付文字", "char-subscript-half", 0x1312},
    {"上付文字", "char-superscript", 0x1313},
    {"半上付文字", "char-superscript-half", 0x1314},
    {"分割禁止文字属性の変更", "char-nonbreaking", 0x1315},
    {"隠し文字属性の変更", "char-hidden", 0x1316},
    {"文字間設定", "char-spacing", 0x1317},
    {"文字間を広げる", "char-spacing-inc", 0x1318},
    {"文字間を狭める", "char-spacing-dec", 0x1319},
    {"文字属性をコピー", "char-copy-attr", 0x131A},
    {"文字属性を張り付け", "char-paste-attr", 0x131B},
    {"文字スタイル設定", "char-style-define", 0x131C},
    // Bar layouts in "pn.ini" store this name as it is spelled.
    {"文字スタイル再定義", "char-style-derefine", 0x131D},
    {"文字スタイル以外の属性を取る", "char-style-purify", 0x131E},
    {"文字スタイル検索", "char-style-search", 0x131F},

    {"行間設定", "line-spacing", 0x1400},
    {"行間を広げる", "line-spacing-inc", 0x1401},
    {"行間を狭める", "line-spacing-dec", 0x1402},
    {"段落間設定", "para-spacing", 0x1403},
    {"段落間を広げる", "para-spacing-inc", 0x1404},
    {"段落間を狭める", "para-spacing-dec", 0x1405},
    {"インデント設定", "para-indent", 0x1406},
    {"段落左寄せ", "para-align-left", 0x1408},
    {"段落センタリング", "para-align-center", 0x1409},
    {"段落右寄せ", "para-align-right", 0x140A},
    {"段落両端合わせ", "para-align-equality", 0x140B},
    {"段落均等割付け", "para-align-stretched", 0x140C},
    {"段落線種設定", "para-lines", 0x140D},
    {"段落枠", "para-boxline", 0x140E},
    {"タブ幅設定", "para-tab-size", 0x140F},
    {"段落分割禁止属性の切り替え", "para-dont-chop-in-two", 0x1410},
    {"段落を通常配置", "para-place-normal", 0x1411},
    {"段落をフレーム先頭に配置", "para-place-on-frame", 0x1412},
    {"段落を頁先頭に配置", "para-place-on-page", 0x1413},
    {"段落属性をコピー", "para-copy-attr", 0x1414},
    {"段落属性を張り付け", "para-paste-attr", 0x1415},
    {"現在の文字属性を段落に組み込む", "para-char-style", 0x1416},
    {"段落スタイル設定", "para-style-define", 0x1417},
    {"段落スタイル再定義", "para-style-redefine", 0x1418},
    {"段落スタイル以外の属性を取る", "para-style-purify", 0x1419},
    {"段落スタイル検索", "para-style-search", 0x141A},

    {"フレーム余白設定", "frame-margin", 0x1500},
    {"フレーム内上寄せ", "frame-align-top", 0x1501},
    {"フレーム内中央寄せ", "frame-align-middle", 0x1502},
    {"フレーム内下寄せ", "frame-align-bottom", 0x1503},
    {"フレーム内均等配置", "frame-align-adjusted", 0x1504},
    {"フレーム線種設定", "frame-lines", 0x1505},
    {"標準フレーム線種設定", "frame-default-lines", 0x1506},
    {"表の線種設定", "frame-table-lines", 0x1507},
    {"フレーム切り取り", "frame-cut", 0x1508},
    {"フレームコピー", "frame-copy", 0x1509},
    {"フレーム張り付け", "frame-paste", 0x150A},
    {"フレームに新しい流れ", "frame-new-flow", 0x150B},
    {"フレーム塗りつぶし", "frame-fill", 0x150C},
    {"フレームにファイル読み込み", "frame-read-file", 0x150D},
    {"フレーム挿入", "frame-insert", 0x150E},
    {"フレーム削除", "frame-delete", 0x150F},
    {"フレーム分割", "frame-split", 0x1510},
    {"フレーム結合", "frame-combine", 0x1511},
    {"フレーム大きさ調整", "frame-adjust", 0x1512},
    {"表作成", "make-table", 0x1513},

    {"用紙設定", "page-size", 0x1600},
    {"ヘッダ・フッタ設定", "page-header", 0x1601},
    {"頁番号設定", "page-number", 0x1602},
    {"新しいレイアウト", "page-new-layout", 0x1603},
    {"新しいセクション", "page-new-section", 0x1604},
    {"レイアウト置き換え", "page-replace-layout", 0x1605},
    {"レイアウト名変更", "page-rename-layout", 0x1606},
    {"頁開き", "page-open", 0x1607},
    {"頁閉じ", "page-close", 0x1608},

    {"左へ移動", "left", 0x1700},
    {"右へ移動", "right", 0x1701},
    {"上へ移動", "up", 0x1702},
    {"下へ移動", "down", 0x1703},
    {"左の段落か語へ移動", "left-para-or-word", 0x1704},
    {"右の語か段落へ移動", "right-word-or-para", 0x1705},
    {"上の段落か語へ移動", "up-para-or-word", 0x1706},
    {"下の段落か語へ移動", "down-para-or-word", 0x1707},
    {"行頭へ移動", "beginning-of-line", 0x1708},
    {"行末へ移動", "end-of-line", 0x1709},
    {"文頭へ移動", "beginning-of-text", 0x170A},
    {"文末へ移動", "end-of-text", 0x170B},
    {"左へ選択", "select-left", 0x170C},
    {"右へ選択", "select-right", 0x170D},
    {"上へ選択", "select-up", 0x170E},
    {"下へ選択", "select-down", 0x170F},
    {"左の段落か語まで選択", "select-left-para-or-word", 0x1710},
    {"右の語か段落まで選択", "select-right-word-or-para", 0x1711},
    {"上の段落か語まで選択", "select-up-para-or-word", 0x1712},
    {"下の段落か語まで選択", "select-down-para-or-word", 0x1713},
    {"行頭まで選択", "select-beginning-of-line", 0x1714},
    {"行末まで選択", "select-end-of-line", 0x1715},
    {"文頭まで選択", "select-beginning-of-text", 0x1716},
    {"文末まで選択", "select-end-of-text", 0x1717},
    {"左のセルへ移動", "cell-left", 0x1718},
    {"右のセルへ移動", "cell-right", 0x1719},
    {"上のセルへ移動", "cell-up", 0x171A},
    {"下のセルへ移動", "cell-down", 0x171B},

    {"6ポイント", "char-size-6", 0x1806},
    {"7ポイント", "char-size-7", 0x1807},
    {"8ポイント", "char-size-8", 0x1808},
    {"9ポイント", "char-size-9", 0x1809},
    {"10ポイント", "char-size-10", 0x180A},
    {"11ポイント", "char-size-11", 0x180B},
    {"12ポイント", "char-size-12", 0x180C},
    {"14ポイント", "char-size-14", 0x180E},
    {"16ポイント", "char-size-16", 0x1810},
    {"18ポイント", "char-size-18", 0x1812},
    {"20ポイント", "char-size-20", 0x1814},
    {"22ポイント", "char-size-22", 0x1816},
    {"24ポイント", "char-size-24", 0x1818},
    {"26ポイント", "char-size-26", 0x181A},
    {"28ポイント", "char-size-28", 0x181C},
    {"30ポイント", "char-size-30", 0x181E},
    {"32ポイント", "char-size-32", 0x1820},
    {"36ポイント", "char-size-36", 0x1824},
    {"40ポイント", "char-size-40", 0x1828},
    {"44ポイント", "char-size-44", 0x182C},
    {"48ポイント", "char-size-48", 0x1830},
    {"52ポイント", "char-size-52", 0x1834},
    {"56ポイント", "char-size-56", 0x1838},
    {"60ポイント", "char-size-60", 0x183C},
    {"64ポイント", "char-size-64", 0x1840},
    {"68ポイント", "char-size-68", 0x1844},
    {"72ポイント", "char-size-72", 0x1848},

    {"表示倍率設定", "window-zoom", 0x1F00},
    {"表示を拡大", "window-zoom-in", 0x1F01},
    {"表示を縮小", "window-zoom-out", 0x1F02},
    {"新しいウィンドウ", "new-window", 0x1F03},
    {"ウィンドウを重ねて表示", "window-cascade", 0x1F04},
    {"ウィンドウを並べて表示", "window-tile", 0x1F05},
    {"フレーム線の表示切り替え", "show-frame-line", 0x1F06},
    {"フレーム余白の表示切り替え", "show-frame-margin", 0x1F07},
    {"段落インデントの表示切り替え", "show-para-margin", 0x1F08},
    {"流れ線の表示切り替え", "show-flow-line", 0x1F09},
    {"補助線の自動表示切り替え", "show-auto-lines", 0x1F0A},
    {"次のウィンドウへ", "next-window", 0x1F0B},
    {"前のウィンドウへ", "prev-window", 0x1F0C},
    {"再表示", "refresh", 0x1F0D},
    {"上へスクロール", "scroll-up", 0x1F0E},
    {"下へスクロール", "scroll-down", 0x1F0F},
    {"メッセージバーの表示切り替え", "show-message-bar", 0x1F10},
    {"ボタン配置の変更", "customizable", 0x1F11},
    {"上リボンの表示切り替え", "show-ribbon-top", 0x1F12},
    {"下リボンの表示切り替え", "show-ribbon-bottom", 0x1F13},
    {"左リボンの表示切り替え", "show-ribbon-left", 0x1F14},
    {"右リボンの表示切り替え", "show-ribbon-right", 0x1F15},
    {"モードボックスの表示切り替え", "show-mode-box", 0x1F16},
    {"文字ボックスの表示切り替え", "show-char-box", 0x1F17},
    {"段落ボックスの表示切り替え", "show-para-box", 0x1F18},
    {"大きいボックスの表示切り替え", "show-big-box", 0x1F1D},

    {"新規文書", "file-new", 0x2000},
    {"文書を開く", "file-open", 0x2001},
    {"文書を閉じる", "file-close", 0x2002},
    {"上書き保存", "file-save", 0x2003},
    {"名前を付けて保存", "file-save-as", 0x2004},
    {"保存時の状態に復帰", "file-revert", 0x2005},
    {"印刷", "print", 0x2006},
    {"プリンタの設定", "printer-setup", 0x2007},
    {"文書情報", "file-info", 0x2008},
    {"環境設定", "custom", 0x2009},
    {"自動保存設定", "auto-save", 0x200A},
    {"Pennarilの終了", "exit", 0x200B},

    {"直前の操作を1ステップだけ取り消す", "undo-one-step", 0x2100},
    {"直前の操作を取り消す", "undo", 0x2101},
    {"取り消した操作を1ステップだけやり直す", "redo-one-step", 0x2102},
    {"取り消した操作をやり直す", "redo", 0x2103},
    {"切り取り", "cut", 0x2104},
    {"コピー", "copy", 0x2105},
    {"張り付け", "paste", 0x2106},
    {"削除", "delete", 0x2107},
    {"ファイルの挿入", "insert-file", 0x2108},
    {"縦書きと横書きの切り替え", "tategaki", 0x2109},
    {"欧州文字の入力", "ansi-char", 0x210A},
    {"ファイル名の挿入", "vtext-file-name", 0x210B},
    {"頁番号の挿入", "vtext-page-number", 0x210C},
    {"日付・時刻の挿入", "vtext-time", 0x210D},
    {"可変テキストの更新", "vtext-update", 0x210E},
    {"可変テキストの固定", "vtext-freeze", 0x210F},
    {"後ろの1文字を削除", "delete-forward-char", 0x2110},
    {"後ろの1語を削除", "delete-forward-word", 0x2111},
    {"前の1文字を削除", "delete-backward-char", 0x2113},
    {"前の1語を削除", "delete-backward-word", 0x2114},
    {"改行", "new-line", 0x2115},
    {"改段落", "new-para", 0x2116},
    {"1行削除", "delete-line", 0x2117},
    {"1段落削除", "delete-para", 0x2118},
    {"マウスで文字を選択", "select-text-mode", 0x2119},
    {"マウスで表を作成", "make-table-mode", 0x211A},
    {"マウスで罫線を移動", "move-line-mode", 0x211B},
    {"マウスでフレームを選択", "select-frame-mode", 0x211C},
    {"マウスで罫線を引く", "draw-line-mode", 0x211D},
    {"マウスで罫線を切る", "cut-line-mode", 0x211E},
    {"マウスで流れを設定", "set-flow-mode", 0x211F},
    {"マウスで流れを交換", "exchange-flow-mode", 0x2120},
    {"マウスでフレーム余白を設定", "frame-margin-mode", 0x2121},
    {"マウスで段落インデントを設定", "para-margin-mode", 0x2122},
    {"次のマウスモードへ", "next-mode", 0x2123},
    {"前のマウスモードへ", "prev-mode", 0x2124},
    {"IMEへの単語登録", "ime-register", 0x2125},
    {"続く2ストロークで欧州文字を入力", "ansi-char-prefix", 0x2126},
    {"IMEの開閉", "ime-toggle", 0x2127},
    {"短文の登録", "short-sentence-register", 0x2128},

    {"全ての流れを選択", "select-all-flow", 0x2210},
    {"流れ全体を選択", "select-all", 0x2211},
    {"文書の先頭へ移動", "goto-top", 0x2215},
    {"文書の末尾へ移動", "goto-bottom", 0x2216},
    {"指定頁へ移動", "goto-page", 0x2217},
    {"前の編集位置へ移動", "prev-location", 0x2218},
    {"複数選択時に次の選択へ移動", "next-selection", 0x2219},
    {"複数選択時に前の選択へ移動", "prev-selection", 0x221A},
    {"検索", "search", 0x221B},
    {"選択文字列で検索", "search-quickly", 0x221C},
    {"前方へ再検索", "search-backward", 0x221D},
    {"後方へ再検索", "search-forward", 0x221E},
    {"しおりの設定", "make-mark", 0x221F},
    {"しおりの削除", "remove-mark", 0x2220},

    {"ヘルプ/目次", "help-index", 0x2300},
    {"ヘルプ/キー操作", "help-keyboard", 0x2301},
    {"ヘルプ/コマンド", "help-commands", 0x2302},
    {"ヘルプ/ひとめぐり", "help-concepts", 0x2303},
    {"ヘルプ/機能ガイド", "help-procedures", 0x2304},
    {"ヘルプ/ヘルプの使い方", "help-for-help", 0x2305},
    {"ヘルプ/Pennarilについて", "help-about", 0x2306},
    {"ヘルプ/画面の説明", "help-screen", 0x2307},
    {"ヘルプ/Pennaril開発情報", "help-devinfo", 0x2308},

    {"何も行なわない", "no-operation", 0x2400},
};

constexpr int CommandCount = int(sizeof(CommandTable) / sizeof(CommandTable[0]));
// Adding or removing a row stops the build until this number is changed too, so the table cannot
// grow or shrink unnoticed.
static_assert(CommandCount == 257, "the command table has 257 records");

// The three orders of the same records. Each array holds every record once and has no terminator,
// so a reader needs GetCommandCount for its length. The pointers lead into the constant table
// above and stay valid as long as the program runs.
const CommandRecord* byName[CommandCount];
const CommandRecord* byId[CommandCount];
const CommandRecord* byDescription[CommandCount];
// Becomes true once all three arrays are sorted and is never reset, so the sorting done through
// EnsureBuilt happens at most once.
bool built = false;

// Byte-wise, so Shift-JIS descriptions sort by their bytes.
bool BytesBefore(const char* a, const char* b)
{
    // strcmp compares bytes as unsigned values, so digits and Latin letters come before Japanese
    // characters, and numbers do not sort by size: "10ポイント" precedes "6ポイント" because '1' is less
    // than '6'. Equal strings give false, which std::sort requires of its comparison.
    return strcmp(a, b) < 0;
}

// Has to run before any of the three arrays is read: until then they hold null pointers, and a
// search would dereference them.
void EnsureBuilt()
{
    if (!built)
        BuildCommandIndexes();
}

} // namespace

// Can also be called directly, ahead of the first lookup. A second call starts again from table
// order and arrives at the same result, but while it runs the arrays are out of order, so nothing
// may be searching them.
void BuildCommandIndexes()
{
    // Every slot of all three arrays needs a record before the sorts, because their comparisons
    // follow the pointers. Only pointers are moved later, never the records.
    for (int n = 0; n < CommandCount; ++n)
        byName[n] = byId[n] = byDescription[n] = &CommandTable[n];
    // FindCommandByName searches with this same byte order; changing one comparison without the
    // other would make it miss names that are present.
    std::sort(byName, byName + CommandCount,
              [](const CommandRecord* a, const CommandRecord* b) { return BytesBefore(a->name, b->name); });
    // The rows already stand in rising id order, but sorting here frees FindCommandById from
    // relying on that: a new row may be put anywhere in the table. Two rows with one id would end
    // up in no fixed order, and the lookup would return whichever came first.
    std::sort(byId, byId + CommandCount, [](const CommandRecord* a, const CommandRecord* b) { return a->id < b->id; });
    // No search here uses this order; it only serves callers that go through the commands by
    // description.
    std::sort(byDescription, byDescription + CommandCount, [](const CommandRecord* a, const CommandRecord* b) {
        return BytesBefore(a->description, b->description);
    });
    // Set last, so that EnsureBuilt does not take half-sorted arrays for finished ones.
    built = true;
}

int GetCommandCount()
{
    // The length of each of the three indexes as well, since none leaves out a record. It needs no
    // built index and can be asked for at any time.
    return CommandCount;
}

CommandIndex GetCommandNameIndex()
{
    // The caller gets the shared array itself, not a copy, so there is nothing to free and the
    // order must be left as it is.
    EnsureBuilt();
    return byName;
}

CommandIndex GetCommandIdIndex()
{
    EnsureBuilt();
    return byId;
}

CommandIndex GetCommandDescriptionIndex()
{
    EnsureBuilt();
    return byDescription;
}

// The whole 32-bit value is compared. The router cuts an id to 16 bits first, but here an id with
// higher bits set is simply not found.
const CommandRecord* FindCommandById(int32_t id)
{
    EnsureBuilt();
    // Gives the first record whose id is not less than the one sought, which need not be a match:
    // 0x2112 lands on 0x2113, and 0x2401 lies beyond the last record and gives the end.
    const CommandRecord* const* found = std::lower_bound(
        byId, byId + CommandCount, id, [](const CommandRecord* record, int32_t value) { return record->id < value; });
    // The end is tested first because there is no record there to read. The id comparison then
    // turns a neighbour such as 0x2113 for 0x2112 into null.
    return found != byId + CommandCount && (*found)->id == id ? *found : nullptr;
}

// Case and every character count, and a mere beginning of a name is no match. Null is returned for
// an unknown name.
const CommandRecord* FindCommandByName(const char* name)
{
    // strcmp may not be given a null pointer, so a missing name is answered before the search
    // starts.
    if (!name)
        return nullptr;
    EnsureBuilt();
    // The comparison takes a record on the left and the bare text on the right, the form
    // lower_bound calls it in, so no dummy record is needed for the search.
    const CommandRecord* const* found =
        std::lower_bound(byName, byName + CommandCount, name,
                         [](const CommandRecord* record, const char* value) { return BytesBefore(record->name, value); });
    // As with ids, the search may stop at a neighbour: "char-size-5" lands on "char-size-52", the
    // next name in byte order, and only this full comparison rejects it.
    return found != byName + CommandCount && strcmp((*found)->name, name) == 0 ? *found : nullptr;
}
