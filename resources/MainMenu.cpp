/*
 * Turns static tables of menu lines and key bindings, written with command names, into the numeric
 * templates that the layer takes. RegisterMenuResources walks both tables once, resolves names
 * through MenuLineId and AccelLineId, and keeps the results in one static object that later calls
 * hand over again. The command table must be able to answer by then, since a name it lacks becomes
 * id 0 and makes that building call return false. MainMenuLines and AcceleratorLines expose the
 * unresolved source tables.
 */
#include "resources/MainMenu.h"

#include <iterator>
#include <memory>
#include <vector>

#include "editing/CommandTable.h"

// The header's extern declarations give these two arrays external linkage. A const array defined
// without such a declaration would stay local to this file, so the header has to be included
// above.
const char MainMenuName[] = "VizOvoMenu";
const char AcceleratorTableName[] = "vKoruAccel";

namespace {

// Each kind of line fills different fields, and BuildItems tells them apart by which ones are set.
// This kind carries a command name, so its id stays 0 until MenuLineId looks the name up.
constexpr MenuLine Item(const char* text, const char* command)
{
    return {text, command, 0, nullptr, 0};
}
// The null command makes MenuLineId return the given id without a lookup, so such a line works
// without a record in the command table.
constexpr MenuLine ItemById(const char* text, UINT id)
{
    return {text, nullptr, id, nullptr, 0};
}
// Null text together with null items marks a separator. BuildItems tests items first and text
// second.
constexpr MenuLine Separator{nullptr, nullptr, 0, nullptr, 0};
// Taking the array by reference lets the compiler deduce N, so the count follows when lines are
// added or removed: RecentFiles gives N = 1, RibbonMenu gives N = 4. A submenu has to be defined
// above the menu that refers to it.
template <int N>
constexpr MenuLine Popup(const char* text, const MenuLine (&items)[N])
{
    // Only the address of the lines is kept, so the array must live as long as this line does. The
    // ones used here are static.
    return {text, nullptr, 0, items, N};
}

// Items of commands that have no record: the recent-file list, the user toolboxes and a help topic.
constexpr UINT RecentFileListId = 0x120B;
// ToolboxMenu picks these by index, so the first value belongs to user box 1 and the last to user
// box 4. Reordering them would swap the boxes behind unchanged labels.
constexpr UINT UserBoxIds[] = {0x1F19, 0x1F1A, 0x1F1B, 0x1F1C};
constexpr UINT LicenceTopicId = 0x2309;
// Used by the Delete row of Keys, which has a null command. The delete line in EditMenu goes
// through its command name instead.
constexpr WORD DeleteKeyId = 0x2112;

const MenuLine RecentFiles[] = {ItemById("一覧...(&L)", RecentFileListId)};

// The part of a label after the tab is display text only. The key works through its row in Keys,
// so a changed shortcut needs an edit in both places. Alt+F4 has no row there because Windows
// itself turns it into a request to close the window.
const MenuLine FileMenu[] = {
    Item("新規作成(&N)\tCtrl+Shift+N", "file-new"),
    Item("開く(&O)...\tCtrl+Shift+O", "file-open"),
    Item("閉じる(&C)", "file-close"),
    Popup("最近使ったファイル(&F)", RecentFiles),
    Separator,
    Item("保存(&S)\tCtrl+Shift+Q", "file-save"),
    Item("名前を付けて保存(&A)...", "file-save-as"),
    Item("復帰(&R)\tCtrl+Shift+R", "file-revert"),
    Separator,
    Item("文書情報(&I)...", "file-info"),
    Item("カスタム(&M)...", "custom"),
    Item("自動保存(&V)...", "auto-save"),
    Separator,
    Item("印刷(&P)...\tCtrl+Shift+P", "print"),
    Item("プリンタ設定(&T)...", "printer-setup"),
    Separator,
    Item("Pennarilの終了(&X)\tAlt+F4", "exit"),
};

const MenuLine InsertMenu[] = {
    Item("ファイル(&F)...", "insert-file"),
    Item("欧州文字(&E)...", "ansi-char"),
    Item("表(&T)...", "make-table"),
};
const MenuLine VariableTextMenu[] = {
    Item("ファイル名(&F)", "vtext-file-name"),
    Item("頁番号(&P)...", "vtext-page-number"),
    Item("日付時刻(&T)...", "vtext-time"),
    Separator,
    Item("更新(&U)", "vtext-update"),
    Item("確定(&Z)", "vtext-freeze"),
};
const MenuLine ShortSentenceMenu[] = {
    Item("登録(&R)...", "short-sentence-register"),
    Item("挿入(&I)...", "short-sentence"),
};
const MenuLine ModeMenu[] = {
    Item("テキスト選択(&T)", "select-text-mode"),
    Item("フレーム選択(&F)", "select-frame-mode"),
    Item("フレーム余白(&G)", "frame-margin-mode"),
    Item("インデント(&I)", "para-margin-mode"),
    Item("表作成(&M)", "make-table-mode"),
    Item("手(&L)", "move-line-mode"),
    Item("鉛筆(&P)", "draw-line-mode"),
    Item("はさみ(&C)", "cut-line-mode"),
    Item("フロー設定(&S)", "set-flow-mode"),
    Item("フロー交換(&X)", "exchange-flow-mode"),
};
// Undo here is the command that Alt+Backspace sends. Ctrl+Z sends undo-one-step, a separate
// command with no line in the menus, and redo is split in the same way.
const MenuLine EditMenu[] = {
    Item("アンドゥ(&U)\tAlt+BkSp", "undo"),
    Item("リドゥ(&R)\tShift+Alt+BkSp", "redo"),
    Item("もう一度(&A)\tCtrl+V", "again"),
    Separator,
    Item("切り抜き(&T)\tShift+Del", "cut"),
    Item("コピー(&C)\tCtrl+C", "copy"),
    Item("貼り付け(&P)\tCtrl+V", "paste"),
    Item("削除(&D)\tDel", "delete"),
    Separator,
    Item("縦書き/横書き(&J)...", "tategaki"),
    Popup("挿入(&I)", InsertMenu),
    Popup("可変文字(&V)", VariableTextMenu),
    Popup("短文(&S)", ShortSentenceMenu),
    Separator,
    Popup("モード(&M)", ModeMenu),
    Separator,
    Item("IME 単語登録(&W)", "ime-register"),
};

const MenuLine JapaneseFontMenu[] = {
    Item("設定(&S)...", "char-japanese-font"),
    Item("[明朝](&M)", "char-japanese-font-mincho"),
    Item("[ゴシック](&G)", "char-japanese-font-gothic"),
};
const MenuLine EnglishFontMenu[] = {
    Item("設定(&S)...", "char-english-font"),
    Item("和文フォントを使用(&J)", "char-english-font-none"),
};
// The character after & is the one typed to pick the line. For two-digit sizes it is often the
// second digit, since they share the first: 10 takes 0, 12 takes 2 and 14 takes 4. The lines for
// 20 and 24 have none and need the arrows or the mouse.
const MenuLine SizeMenu[] = {
    Item("設定!(&S)...", "char-size"),
    Item("加減!(&A)...", "char-size-adjust"),
    Separator,
    Item(" &8 ポイント", "char-size-8"),
    Item(" &9 ポイント", "char-size-9"),
    Item("1&0 ポイント", "char-size-10"),
    Item("&11 ポイント", "char-size-11"),
    Item("1&2 ポイント", "char-size-12"),
    Item("1&4 ポイント", "char-size-14"),
    Item("1&8 ポイント", "char-size-18"),
    Item("20 ポイント", "char-size-20"),
    Item("24 ポイント", "char-size-24"),
};
const MenuLine TabKindMenu[] = {
    Item("左(&L)", "char-tab-left"),
    Item("中央(&C)", "char-tab-center"),
    Item("右(&R)", "char-tab-right"),
    Item("デシマル(&D)", "char-tab-decimal"),
};
const MenuLine OtherAttributesMenu[] = {
    Item("上付(&P)", "char-superscript"),
    Item("半上付(&L)", "char-superscript-half"),
    Item("半下付(&A)", "char-subscript-half"),
    Item("下付(&B)", "char-subscript"),
    Separator,
    Item("反転(&R)", "char-invert"),
    Item("打消線(&S)", "char-strikeout"),
    Item("分割禁止(&N)", "char-nonbreaking"),
    Item("隠し文字(&H)", "char-hidden"),
};
const MenuLine CharStyleMenu[] = {
    Item("定義(&D)...", "char-style-define"),
    Item("再定義(&R)\tF8", "char-style-derefine"),
    Item("純粋(&P)", "char-style-purify"),
    Item("検索(&S)...", "char-style-search"),
    Separator,
    Item("設定(&Y)...", "char-style"),
    Item("スタイル無し(&N)", "char-style-none"),
};
// BuildItems passes labels on unchanged, so the ! in some of them reaches the template as part of
// the text.
const MenuLine CharacterMenu[] = {
    Item("標準(&P)\tCtrl+P", "char-plain"),
    Separator,
    Item("太字(&B)\tCtrl+B", "char-bold"),
    Item("斜体(&I)\tCtrl+I", "char-italic"),
    Item("下線(&U)\tCtrl+U", "char-underline"),
    Separator,
    Popup("和文フォント(&J)", JapaneseFontMenu),
    Popup("英文フォント(&E)", EnglishFontMenu),
    Popup("サイズ(&S)", SizeMenu),
    Separator,
    Item("線種(&L)...\tCtrl+Shift+U", "char-lines"),
    Item("文字間!(&C)...", "char-spacing"),
    Popup("タブ属性(&T)", TabKindMenu),
    Popup("その他の属性(&O)", OtherAttributesMenu),
    Separator,
    Popup("スタイル(&Y)", CharStyleMenu),
};

const MenuLine AlignMenu[] = {
    Item("左寄せ(&L)\tCtrl+J", "para-align-left"),
    Item("センタリング(&C)\tCtrl+O", "para-align-center"),
    Item("右寄せ(&R)\tCtrl+L", "para-align-right"),
    Item("両端合わせ(&J)\tCtrl+K", "para-align-equality"),
    Item("均等割付け(&K)", "para-align-stretched"),
};
// Breaking to a new frame can also be reached by F6 through Keys, though its label shows no key.
const MenuLine PlacementMenu[] = {
    Item("通常配置(&N)", "para-place-normal"),
    Item("段落先頭で改頁(&P)", "para-place-on-page"),
    Item("段落先頭で改フレーム(&F)", "para-place-on-frame"),
    Separator,
    Item("分割禁止(&D)", "para-dont-chop-in-two"),
};
// The labels match CharStyleMenu apart from the key shown, but the commands are the para- ones, so
// a change to one menu does not carry over to the other.
const MenuLine ParaStyleMenu[] = {
    Item("定義(&D)...", "para-style-define"),
    Item("再定義(&R)\tF7", "para-style-redefine"),
    Item("純粋(&P)", "para-style-purify"),
    Item("検索(&S)...", "para-style-search"),
    Separator,
    Item("設定(&Y)...", "para-style"),
    Item("スタイル無し(&N)", "para-style-none"),
};
const MenuLine ParagraphMenu[] = {
    Item("行間!(&L)...", "line-spacing"),
    Item("段落間!(&P)...", "para-spacing"),
    Item("インデント(&I)...", "para-indent"),
    Separator,
    Item("線種(&N)...", "para-lines"),
    Item("タブ幅(&T)...", "para-tab-size"),
    Popup("左右合わせ(&A)", AlignMenu),
    Popup("配置(&O)", PlacementMenu),
    Separator,
    Item("文字スタイル設定(&C)\tF9", "para-char-style"),
    Popup("スタイル(&Y)", ParaStyleMenu),
};

const MenuLine LayoutMenu[] = {
    Item("新規作成(&N)...", "page-new-layout"),
    Item("名前変更(&A)...", "page-rename-layout"),
    Item("変更(&R)...", "page-replace-layout"),
    Separator,
    Item("新文節作成(&S)...", "page-new-section"),
    Separator,
    Item("頁開き(&O)", "page-open"),
    Item("頁詰め(&C)", "page-close"),
};
const MenuLine TextPlacementMenu[] = {
    Item("上(&T)", "frame-align-top"),
    Item("中央(&M)", "frame-align-middle"),
    Item("下(&B)", "frame-align-bottom"),
    Item("上下(&V)", "frame-align-adjusted"),
};
// Cut, copy and paste here are commands of their own, distinct from those in EditMenu, and Keys
// has no row for them.
const MenuLine FrameMenu[] = {
    Item("新規フロー(&N)...", "frame-new-flow"),
    Item("塗りつぶし(&F)...", "frame-fill"),
    Item("図形読み込み(&R)...", "frame-read-file"),
    Separator,
    Item("切り抜き(&T)", "frame-cut"),
    Item("コピー(&C)", "frame-copy"),
    Item("貼り付け(&P)", "frame-paste"),
};
const MenuLine FrameAreaMenu[] = {
    Item("そろえ(&A)...", "frame-adjust"),
    Item("挿入(&I)...", "frame-insert"),
    Item("削除(&D)...", "frame-delete"),
    Item("分割(&S)...", "frame-split"),
    Item("合併(&C)...", "frame-combine"),
};
const MenuLine FormatMenu[] = {
    Item("用紙(&P)...", "page-size"),
    Item("ヘッダ/フッタ表示(&H)...", "page-header"),
    Item("開始頁番号(&N)...", "page-number"),
    Popup("レイアウト(&L)", LayoutMenu),
    Separator,
    Item("線種(&S)...", "frame-lines"),
    Item("既定線種(&D)...", "frame-default-lines"),
    Item("既定表線種(&T)...", "frame-table-lines"),
    Separator,
    Item("フレーム余白(&M)...", "frame-margin"),
    Popup("テキスト配置(&A)", TextPlacementMenu),
    Popup("フレーム(&F)", FrameMenu),
    Popup("フレーム領域(&R)", FrameAreaMenu),
};

const MenuLine BookmarkMenu[] = {
    Item("登録(&M)...", "make-mark"),
    Item("削除(&D)...", "remove-mark"),
    Item("移動(&J)...", "goto-mark"),
};
// The four keys shown here, F5, Shift+F4, F4 and Ins, each have a row in Keys with the same
// command name.
const MenuLine MoveMenu[] = {
    Item("選択文字を検索(&E)", "search-quickly"),
    Item("検索(&S)...\tF5", "search"),
    Item("後方再検索(&B)\tShift+F4", "search-backward"),
    Item("前方再検索(&F)\tF4", "search-forward"),
    Separator,
    Item("全フロー選択(&A)", "select-all-flow"),
    Item("全文選択(&T)", "select-all"),
    Separator,
    Item("文頭(&O)", "goto-top"),
    Item("文末(&B)", "goto-bottom"),
    Item("頁(&G)...", "goto-page"),
    Item("戻る(&R)\tIns", "prev-location"),
    Separator,
    Popup("しおり(&M)...", BookmarkMenu),
};

const MenuLine DocumentWindowMenu[] = {
    Item("複製(&D)", "new-window"),
    Separator,
    Item("カスケード(&C)", "window-cascade"),
    Item("タイル(&T)", "window-tile"),
};
const MenuLine GuideLineMenu[] = {
    Item("フレーム線(&F)", "show-frame-line"),
    Item("フレーム余白線(&R)", "show-frame-margin"),
    Item("インデント線(&I)", "show-para-margin"),
    Item("フロー線(&L)", "show-flow-line"),
    Separator,
    Item("自動(&A)", "show-auto-lines"),
};
// Lines by name and lines by id are mixed here. The four user boxes skip the lookup, so a command
// missing from the table cannot turn their ids into 0.
const MenuLine ToolboxMenu[] = {
    Item("モードボックス(&M)", "show-mode-box"),
    Item("文字ボックス(&T)", "show-char-box"),
    Item("段落ボックス(&P)", "show-para-box"),
    ItemById("ユーザボックス1(&1)", UserBoxIds[0]),
    ItemById("ユーザボックス2(&2)", UserBoxIds[1]),
    ItemById("ユーザボックス3(&3)", UserBoxIds[2]),
    ItemById("ユーザボックス4(&4)", UserBoxIds[3]),
    Item("ビッグボックス(&B)", "show-big-box"),
};
const MenuLine RibbonMenu[] = {
    Item("上(&T)", "show-ribbon-top"),
    Item("下(&B)", "show-ribbon-bottom"),
    Item("左(&L)", "show-ribbon-left"),
    Item("右(&R)", "show-ribbon-right"),
};
const MenuLine ScreenMenu[] = {
    Item("表示倍率!(&Z)...", "window-zoom"),
    Popup("文書ウィンドウ(&W)", DocumentWindowMenu),
    Popup("補助線表示(&S)", GuideLineMenu),
    Separator,
    Popup("ツールボックス(&T)", ToolboxMenu),
    Popup("リボン(&R)", RibbonMenu),
    Item("メッセージバー(&M)...", "show-message-bar"),
    Item("画面カスタマイズ(&C)...", "customizable"),
};

// The licence topic is given by id, the other topics by command name. F1 in Keys sends the same
// command as the first line.
const MenuLine HelpMenu[] = {
    Item("目次(&I)", "help-index"),
    Item("Pennaril ひとめぐり(&C)", "help-concepts"),
    Item("機能ガイド(&P)", "help-procedures"),
    ItemById("使用許諾(&L)", LicenceTopicId),
    Item("ヘルプの使い方(&U)", "help-for-help"),
    Separator,
    Item("Pennaril 開発情報(&D)...", "help-devinfo"),
    Item("Pennaril について(&A)...", "help-about"),
};

// This is the root that BuildItems starts from. A popup not reachable from here is never built,
// and its command names are never checked against the command table.
const MenuLine MenuBar[] = {
    Popup("ファイル(&F)", FileMenu),
    Popup("編集(&E)", EditMenu),
    Popup("文字(&C)", CharacterMenu),
    Popup("段落(&P)", ParagraphMenu),
    Popup("整形(&L)", FormatMenu),
    Popup("移動(&M)", MoveMenu),
    Popup("画面(&S)", ScreenMenu),
    Popup("ヘルプ(&H)", HelpMenu),
};

// FVIRTKEY makes the key column a virtual-key code instead of a character. A letter's code equals
// its capital, so 'B' (0x42) is the B key, while 'b' (0x62) would mean 2 on the numeric keypad.
constexpr BYTE Key = FVIRTKEY;
constexpr BYTE Ctrl = FVIRTKEY | FCONTROL;
constexpr BYTE Shift = FVIRTKEY | FSHIFT;
constexpr BYTE Alt = FVIRTKEY | FALT;
// Shift is part of the match, so Ctrl+P and Ctrl+Shift+P can be different commands. The flags here
// add up to 0x01 + 0x08 + 0x04 = 0x0D, against 0x09 for Ctrl alone.
constexpr BYTE CtrlShift = FVIRTKEY | FCONTROL | FSHIFT;
constexpr BYTE AltShift = FVIRTKEY | FALT | FSHIFT;
constexpr BYTE CtrlAlt = FVIRTKEY | FCONTROL | FALT;
constexpr BYTE CtrlAltShift = FVIRTKEY | FCONTROL | FALT | FSHIFT;

// Several keys may share a command, as Ctrl+S and Left both send "left", but no pair of flags and
// key occurs twice; a new row should keep it so. Adding Shift to a movement key usually gives its
// select- variant. VK_ADD, VK_SUBTRACT, VK_MULTIPLY and VK_DIVIDE are the numeric keypad's keys,
// not the ones in the main block. The Delete row has no command name and gives its id directly.
const AccelLine Keys[] = {
    {CtrlShift, 'B', "again", 0},
    {CtrlShift, 'V', "again-reverse", 0},
    {Ctrl, 'P', "char-plain", 0},
    {Ctrl, 'B', "char-bold", 0},
    {Ctrl, 'I', "char-italic", 0},
    {Ctrl, 'U', "char-underline", 0},
    {Ctrl, VK_ADD, "char-size-inc", 0},
    {Ctrl, VK_SUBTRACT, "char-size-dec", 0},
    {CtrlShift, 'U', "char-lines", 0},
    {CtrlShift, VK_ADD, "char-spacing-inc", 0},
    {CtrlShift, VK_SUBTRACT, "char-spacing-dec", 0},
    {Key, VK_F8, "char-style-derefine", 0},
    {Ctrl, VK_MULTIPLY, "line-spacing-inc", 0},
    {Ctrl, VK_DIVIDE, "line-spacing-dec", 0},
    {CtrlShift, VK_MULTIPLY, "para-spacing-inc", 0},
    {CtrlShift, VK_DIVIDE, "para-spacing-dec", 0},
    {Ctrl, 'J', "para-align-left", 0},
    {Ctrl, 'O', "para-align-center", 0},
    {CtrlShift, 'J', "para-align-right", 0},
    {Ctrl, 'K', "para-align-equality", 0},
    {Key, VK_F6, "para-place-on-frame", 0},
    {Key, VK_F9, "para-char-style", 0},
    {Key, VK_F7, "para-style-redefine", 0},
    {Ctrl, 'S', "left", 0},
    {Key, VK_LEFT, "left", 0},
    {Ctrl, 'D', "right", 0},
    {Key, VK_RIGHT, "right", 0},
    {Ctrl, 'E', "up", 0},
    {Key, VK_UP, "up", 0},
    {Ctrl, 'X', "down", 0},
    {Key, VK_DOWN, "down", 0},
    {Ctrl, VK_LEFT, "left-para-or-word", 0},
    {Ctrl, VK_RIGHT, "right-word-or-para", 0},
    {Ctrl, 'W', "up-para-or-word", 0},
    {Ctrl, VK_UP, "up-para-or-word", 0},
    {Ctrl, 'L', "down-para-or-word", 0},
    {Ctrl, VK_DOWN, "down-para-or-word", 0},
    {Ctrl, 'A', "beginning-of-line", 0},
    {Ctrl, 'F', "end-of-line", 0},
    {Key, VK_F2, "beginning-of-text", 0},
    {Key, VK_HOME, "beginning-of-text", 0},
    {Key, VK_END, "end-of-text", 0},
    {Key, VK_F3, "end-of-text", 0},
    {CtrlShift, 'S', "select-left", 0},
    {Shift, VK_LEFT, "select-left", 0},
    {CtrlShift, 'D', "select-right", 0},
    {Shift, VK_RIGHT, "select-right", 0},
    {CtrlShift, 'E', "select-up", 0},
    {Shift, VK_UP, "select-up", 0},
    {CtrlShift, 'X', "select-down", 0},
    {Shift, VK_DOWN, "select-down", 0},
    {CtrlShift, VK_LEFT, "select-left-para-or-word", 0},
    {CtrlShift, VK_RIGHT, "select-right-word-or-para", 0},
    {CtrlShift, 'W', "select-up-para-or-word", 0},
    {CtrlShift, VK_UP, "select-up-para-or-word", 0},
    {CtrlShift, 'L', "select-down-para-or-word", 0},
    {CtrlShift, VK_DOWN, "select-down-para-or-word", 0},
    {CtrlShift, 'A', "select-beginning-of-line", 0},
    {CtrlShift, 'F', "select-end-of-line", 0},
    {Shift, VK_F2, "select-beginning-of-text", 0},
    {Shift, VK_HOME, "select-beginning-of-text", 0},
    {Shift, VK_END, "select-end-of-text", 0},
    {Shift, VK_F3, "select-end-of-text", 0},
    {Alt, VK_LEFT, "cell-left", 0},
    {Alt, VK_RIGHT, "cell-right", 0},
    {Alt, VK_UP, "cell-up", 0},
    {Alt, VK_DOWN, "cell-down", 0},
    {Ctrl, VK_F6, "next-window", 0},
    {CtrlShift, VK_F6, "prev-window", 0},
    {Ctrl, 'Q', "refresh", 0},
    {Ctrl, 'R', "scroll-up", 0},
    {CtrlShift, 'C', "scroll-down", 0},
    {CtrlShift, 'N', "file-new", 0},
    {CtrlShift, 'O', "file-open", 0},
    {CtrlShift, 'Q', "file-save", 0},
    {CtrlShift, 'R', "file-revert", 0},
    {CtrlShift, 'P', "print", 0},
    {Ctrl, 'Z', "undo-one-step", 0},
    {CtrlAlt, VK_BACK, "undo-one-step", 0},
    {Alt, VK_BACK, "undo", 0},
    {CtrlShift, 'Z', "redo-one-step", 0},
    {CtrlAltShift, VK_BACK, "redo-one-step", 0},
    {AltShift, VK_BACK, "redo", 0},
    {Shift, VK_DELETE, "cut", 0},
    {Ctrl, 'C', "copy", 0},
    {Ctrl, VK_INSERT, "copy", 0},
    {Ctrl, 'V', "paste", 0},
    {Shift, VK_INSERT, "paste", 0},
    {Ctrl, 'G', "delete-forward-char", 0},
    {CtrlShift, 'G', "delete-forward-word", 0},
    {Ctrl, VK_DELETE, "delete-forward-word", 0},
    {Key, VK_DELETE, nullptr, DeleteKeyId},
    {Ctrl, 'H', "delete-backward-char", 0},
    {Key, VK_BACK, "delete-backward-char", 0},
    {CtrlShift, 'H', "delete-backward-word", 0},
    {Ctrl, VK_BACK, "delete-backward-word", 0},
    {Ctrl, 'M', "new-line", 0},
    {Shift, VK_RETURN, "new-line", 0},
    {CtrlShift, 'M', "new-para", 0},
    {Key, VK_RETURN, "new-para", 0},
    {CtrlShift, 'Y', "delete-line", 0},
    {Ctrl, 'Y', "delete-para", 0},
    {CtrlShift, 'T', "ime-register", 0},
    {Ctrl, 'T', "ansi-char-prefix", 0},
    {Key, VK_INSERT, "prev-location", 0},
    {Ctrl, 'N', "next-selection", 0},
    {Key, VK_F5, "search", 0},
    {Shift, VK_F4, "search-backward", 0},
    {Key, VK_F4, "search-forward", 0},
    {Key, VK_F1, "help-index", 0},
};

// The layer keeps pointers to the registered tables, so they live until the program ends.
struct BuiltMenus
{
    // Owns one array for each menu and submenu. When the vector grows it moves the owners, not the
    // arrays, so the raw pointers stored in parent items and in the menu template stay good.
    std::vector<std::unique_ptr<PnMenuItem[]>> arrays;
    PnMenuTemplate menu{};
    // The accelerator template points into this vector's buffer, so nothing may be added once that
    // pointer has been taken.
    std::vector<ACCEL> keys;
    PnAcceleratorTemplate accelerators{};
};

// The object is made on the first call, so it exists whenever registration happens to run,
// independent of the order in which static objects of other files are set up.
BuiltMenus& Built()
{
    static BuiltMenus built;
    return built;
}

// Copies one level of lines into a new array and calls itself for each popup, which with these
// tables goes three levels deep: bar, popup, submenu. The returned pointer is owned by Built(), so
// callers must not delete it. The complete flag is only ever cleared here, so the caller sets it
// to true first and one missing name at any depth is enough.
const PnMenuItem* BuildItems(const MenuLine* lines, int count, bool* complete)
{
    // The array has its full size from the start and never moves, so the reference to the current
    // item stays good across the recursive call below.
    auto items = std::make_unique<PnMenuItem[]>(size_t(count));
    for (int i = 0; i < count; ++i)
    {
        const MenuLine& line = lines[i];
        PnMenuItem& item = items[size_t(i)];
        // Starts as a plain text item with id 0; the branches below change just what differs. A
        // separator keeps the null text it gets here.
        item = {line.text, 0, MF_STRING, nullptr, 0};
        // Popups are tested first because they have text too and would otherwise be taken for
        // commands. Their id stays 0, which is not counted as a missing name.
        if (line.items)
        {
            item.flags = MF_POPUP;
            // The submenu is finished and stored before its parent. For the File popup,
            // RecentFiles is stored first, then FileMenu, and the bar comes last of all.
            item.items = BuildItems(line.items, line.itemCount, complete);
            item.itemCount = line.itemCount;
        }
        else if (!line.text)
        {
            item.flags = MF_SEPARATOR;
        }
        else
        {
            item.id = MenuLineId(line);
            // The item is kept with id 0 rather than dropped, so itemCount still equals the number
            // of lines and the positions of later items do not shift.
            if (item.id == 0)
                *complete = false;
        }
    }
    // Has to be read before the move, which leaves items null.
    const PnMenuItem* result = items.get();
    Built().arrays.push_back(std::move(items));
    return result;
}

} // namespace

// Gives the lines as written, with names not yet resolved; MenuLineId supplies the id for one of
// them. count is written without a check, so it must point to an int.
const MenuLine* MainMenuLines(int* count)
{
    *count = int(std::size(MenuBar));
    return MenuBar;
}

// Works without RegisterMenuResources having run, since it returns the static source rows and not
// the built ACCEL entries. count must not be null.
const AccelLine* AcceleratorLines(int* count)
{
    *count = int(std::size(Keys));
    return Keys;
}

// Separators and popups have neither a command nor an id and also give 0, so 0 means a missing
// name only for a line with text and no items. BuildItems calls this for such lines alone.
UINT MenuLineId(const MenuLine& line)
{
    // A command name takes precedence: the line's own id is read only when there is no name.
    if (!line.command)
        return line.id;
    const CommandRecord* record = FindCommandByName(line.command);
    return record ? UINT(record->id) : 0;
}

// Follows the same rule as MenuLineId but yields a WORD, the width of the command field in ACCEL.
// The id of a command bound to a key therefore has to fit in 16 bits.
WORD AccelLineId(const AccelLine& line)
{
    if (!line.command)
        return line.id;
    const CommandRecord* record = FindCommandByName(line.command);
    return record ? WORD(record->id) : 0;
}

// Can be called more than once: the first call builds the tables, and each call registers the same
// ones. Missing names do not stop registration; those entries go in with id 0 and the call that
// finds them returns false.
bool RegisterMenuResources()
{
    BuiltMenus& built = Built();
    bool complete = true;
    // A finished build always leaves at least the bar's array here, so an empty vector means
    // nothing has been built. Building again would append a second set and could move the keys
    // that the layer already points to.
    if (built.arrays.empty())
    {
        const PnMenuItem* bar = BuildItems(MenuBar, int(std::size(MenuBar)), &complete);
        built.menu = {MainMenuName, bar, int(std::size(MenuBar))};
        // Every row is added, even one without an id, so the built keys keep the order and number
        // of the rows in Keys.
        for (const AccelLine& line : Keys)
        {
            const WORD id = AccelLineId(line);
            if (id == 0)
                complete = false;
            built.keys.push_back({line.flags, line.key, id});
        }
        // Taken after the loop because push_back may reallocate the buffer, and an earlier data()
        // pointer would then dangle.
        built.accelerators = {AcceleratorTableName, built.keys.data(), int(built.keys.size())};
    }
    // Both calls are stored in variables before being combined. Written as one && expression, a
    // failed menu registration would skip the accelerators.
    const bool menu = PnRegisterMenuTemplate(&built.menu) != FALSE;
    const bool keys = PnRegisterAcceleratorTemplate(&built.accelerators) != FALSE;
    return complete && menu && keys;
}
