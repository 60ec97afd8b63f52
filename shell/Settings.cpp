/*
 * Holds the settings as global variables and describes them in tables that tie a text key to a
 * variable, its standard value, its limits or names, a help text and a change callback. Small
 * builder functions fill the rows, and Tables joins the row arrays so that ForEachSetting can walk
 * them all and FindSettingByKey can search them. A callback stores the new value first and then
 * refreshes what depends on it. The rows are filled by static initialisers, so the static
 * initialisers of other files must not search them.
 */
#include "shell/Settings.h"

#include <cstring>

#include "editing/ImeControl.h"
#include "foundation/MemoryManager.h"
#include "shell/Bars.h"
#include "document/Document.h"
#include "shell/DocumentList.h"
#include "shell/DocumentWindow.h"
#include "shell/DynamicMenu.h"
#include "shell/EuroCharPalette.h"
#include "shell/HistoryList.h"
#include "shell/MainFrame.h"

// The numeric variables start with the value that their rows give as standard. Building a row does
// not write the variable, so a default has to be changed in both places: StartupAbout is 1 here
// and 1 again in YesNoTable.
int StartupAbout = 1;
int StartupMaxed = 1;
int StartupNew = 1;
int NewMaxed = 1;
int RestoreWindowPosition = 0;
int ShowShortcuts = 1;
int StartupToolboxVisible = 1;
int InternalMessageBar = 0;
int GuideButton = 1;
int GuideMenu = 0;
int CacheButtons = 1;
int AnsiVarFont = 1;
int ScreenFlicker = 0;
int ScrollFlush = 1;
int BeepIfCannotMove = 1;
int BeepIfCannotDelete = 1;
int ImeAutoStart = 1;
int ImeSystemLine = 0;
int ImeSystemFont = 0;
int ShowHiddenText = 0;
int FastPrint = 1;
int ReadHighAnsi = 0;
int MakeBackup = 0;
int AutoSaveEnabled = 0;
int AutoSaveConfirm = 0;
int DisplayFrameLine = 1;
int DisplayFrameMargin = 0;
int DisplayParaMargin = 0;
int DisplayFlowLine = 0;
int DisplayAutoLines = 1;
int InterleaveOutput = 0;
int PrinterBanding = 0;
int ShowTategakiFont = 0;
int ShowDollarFont = 0;
int AutoMingoFontMechanism = 1;
int AutoDefFontMechanism = 1;
int NoMessageBox = 0;
int NoUndo = 0;
int SoftZenkakuSpace = 0;
int Over128PointCharSize = 0;

// For these the second place is the closing entry of the name list: DefaultPaper = 1 has to agree
// with the 1 beside the empty name in PaperNames.
int ScrollBarHorizontal = 0;
int ScrollBarVertical = 0;
int ButtonSize = 0;
int CaretType = 0;
int PrintQuality = 0;
int DefaultPaper = 1;
int DefaultOrientation = 0;
int MessageBarPosition = 1;
int DisplayMetafile = 0;
int PrinterMetafile = 0;

// The limits stand only in the rows, for example 10 to 50 for MenuLines. The change callbacks
// store whatever they are given, so a value has to be checked against its row before the call.
int MenuLines = 16;
int MenuColumns = 1;
int CaretWidth = 3;
int ScrollStepHorizontal = 16;
int ScrollStepVertical = 16;
int FlowLineWidth = 2;
int ImeKeepLines = 0;
int DefaultMarginDiv = 18;
// A real setting, not a mark for "unset": the row admits −1 as its minimum, and its help text says
// that the window border width then applies.
int MouseTolerance = -1;
int MouseMinMove = 5;
int AutoSaveFrequency = 5;
int DefaultFontSize = 12;
int GengoStart = 88;

int CharOverSpace = 0;
int CharUnderSpace = 0;
int DefaultHeaderSize = 100;
int DefaultFooterSize = 100;
int MinTopMargin = 300;
int MinBottomMargin = 300;
int MinLeftMargin = 200;
int MinRightMargin = 200;
int UserPageWidth = 1000;
int UserPageHeight = 1000;
int UserTopMargin = 300;
int UserBottomMargin = 300;
int UserLeftMargin = 200;
int UserRightMargin = 200;
int PrinterXOffset = 0;
int PrinterYOffset = 0;

// A text default is written only here, because Text() takes the standard from the variable itself.
// The pointers start at literals, which must never be given to FreeBlock; ReleaseSettingTexts
// therefore frees the row's own copies and not what the variable points at.
const char* DefaultAnsiFont = "";
const char* DefaultKanjiFont = "ＭＳ ゴシック";
const char* DefaultMinchoFont = "ＭＳ 明朝";
const char* DefaultGothicFont = "ＭＳ ゴシック";
const char* NoDecimalTabChars = ",，";
const char* DocumentDirectory = "";
const char* Gengo = "平成";

// HistoryTable refers to these objects by address, so a list reached through its row is the list
// itself and not a copy.
HistoryList RecentFiles;
HistoryList PictureFiles;
HistoryList SearchTexts;

// Turns true as soon as a page default goes through its callback, even when the value is the one
// it already had.
bool PageDefaultsChanged = false;

// ---------------------------------------------------------------- change callbacks
void SettingChangedStore(int* variable, int value)
{
    *variable = value;
}

// Serves both menu rows. The store comes first so that the rebuild already finds the new number of
// lines or columns.
void SettingChangedMenus(int* variable, int value)
{
    *variable = value;
    RebuildDynamicMenusIfStarted();
}

// Either scroll bar row leads to the same update of all bars, so the callback need not know which
// direction changed.
void SettingChangedScrollBars(int* variable, int value)
{
    *variable = value;
    UpdateAllScrollBars();
}

// Shared by the shape and the width of the caret.
void SettingChangedCaret(int* variable, int value)
{
    *variable = value;
    RefreshCurrentCaret();
}

void SettingChangedButtonSize(int* variable, int value)
{
    *variable = value;
    UpdateButtonUnit();
}

// Frees the icons for Yes as well as for No, so that none made under the previous choice is left
// in use.
void SettingChangedCacheButtons(int* variable, int value)
{
    *variable = value;
    FreeStandardButtonIcons();
}

void SettingChangedAnsiFont(int* variable, int value)
{
    *variable = value;
    // The palette object may not exist; the stored value is then all that has to change.
    if (EuroCharPaletteObject != nullptr)
        EuroCharPaletteObject->OnFontSetting();
}

void SettingChangedShortcuts(int* variable, int value)
{
    *variable = value;
    ReloadMainMenu();
}

void SettingChangedHiddenText(int* variable, int value)
{
    *variable = value;
    RederiveAllParagraphs();
}

// Used by the rows for the inner message bar and for the lines kept free for the IME, both of
// which change how the frame divides its client area. The main frame must exist when this is
// called.
void SettingChangedFrameLayout(int* variable, int value)
{
    *variable = value;
    TheMainFrame()->LayoutClient();
}

// Both IME rows share it, and both pass on the system-font choice.
void SettingChangedImeFont(int* variable, int value)
{
    *variable = value;
    // Reads ImeSystemFont and not value, because for the row "ime-system-line" value is the choice
    // of the line. In that case the font mode is simply sent again unchanged.
    SetImeSystemFontMode(ImeSystemFont != 0);
    UpdateCurrentImeWindow();
}

void SettingChangedPageDefaults(int* variable, int value)
{
    *variable = value;
    // Open documents are not touched; the flag only records that the defaults have changed.
    PageDefaultsChanged = true;
}

// The space over and under characters alters the layout, so painting again, as
// SettingChangedRepaint does, would not be enough.
void SettingChangedSpacing(int* variable, int value)
{
    *variable = value;
    ReformatAllDocuments();
}

// For settings that alter only how existing content is drawn: the flow line width and the two
// metafile modes.
void SettingChangedRepaint(int* variable, int value)
{
    *variable = value;
    RepaintAllDocuments();
}

void RepaintAllDocuments()
{
    // Documents form one linked list and each has its own list of windows. Both end with null, so
    // nothing happens when no document is open.
    for (Document* document = GetFirstDocument(); document != nullptr; document = document->NextLink())
        for (DocumentWindow* window = document->GetFirstWindow(); window != nullptr; window = window->NextWindow())
            window->InvalidateAll();
}

// ---------------------------------------------------------------- the tables
namespace {

// Builds a row for an on/off setting. A null change callback makes the row hidden, whatever else
// it holds. Names and limits stay empty, since {} clears the fields that are not set here.
SettingRecord YesNo(const char* key, int* variable, int standard, SettingChange change, const char* help)
{
    SettingRecord row = {};
    row.kind = change != nullptr ? YesNoSetting : HiddenSetting;
    row.change = change;
    row.help = help;
    row.key = key;
    row.variable = variable;
    row.startupValue = standard;
    row.standardValue = standard;
    return row;
}

SettingRecord Choice(const char* key, int* variable, const SettingNameValue* names, SettingChange change, const char* help)
{
    // The list has no count, so the entry with the empty name is its only end. A list without it
    // would be read past its last element.
    const SettingNameValue* end = names;
    while (end->name[0] != 0)
        ++end;
    SettingRecord row = {};
    row.kind = change != nullptr ? ChoiceSetting : HiddenSetting;
    row.change = change;
    row.help = help;
    row.key = key;
    row.variable = variable;
    // The closing entry also carries the standard value. ButtonSizeNames ends with 0, the value of
    // "Auto"; PaperNames ends with 1, the value of "A4".
    row.startupValue = end->value;
    row.standardValue = end->value;
    row.names = names;
    return row;
}

SettingRecord Number(const char* key, int kind, int* variable, int standard, int minimum, int maximum,
                     SettingChange change, const char* help)
{
    SettingRecord row = {};
    // The kind passed in holds only together with a callback. The row "auto-save-frequency" has
    // none, so it would be hidden even if it asked for another kind.
    row.kind = change != nullptr ? kind : HiddenSetting;
    row.change = change;
    row.help = help;
    row.key = key;
    row.variable = variable;
    row.startupValue = standard;
    row.standardValue = standard;
    row.minimum = minimum;
    row.maximum = maximum;
    return row;
}

// A Number whose kind is fixed to MillimetreSetting; the hidden rule for a null callback applies
// here too.
SettingRecord Length(const char* key, int* variable, int standard, int minimum, int maximum, SettingChange change,
                     const char* help)
{
    return Number(key, MillimetreSetting, variable, standard, minimum, maximum, change, help);
}

SettingRecord Text(const char* key, const char** variable)
{
    SettingRecord row = {};
    row.kind = HiddenSetting;
    row.help = "";
    row.key = key;
    row.variable = variable;
    // Takes the text that the variable points at while the table is being built. The variable must
    // therefore still hold its default then, which it does, as literals are in place before any
    // such code runs.
    row.standardText = *variable;
    return row;
}

SettingRecord History(const char* key, HistoryList* list)
{
    SettingRecord row = {};
    row.kind = HiddenSetting;
    row.help = "";
    row.key = key;
    // A history row has neither a standard nor a callback; only its key and the address of the
    // list are filled in.
    row.variable = list;
    return row;
}

// In these lists several names may share one value, so a value does not lead back to a single
// name. Here 0 belongs to both "自動" and "Auto".
const SettingNameValue ScrollBarNames[] = {
    {"自動", 0}, {"表示", 1}, {"非表示", 2}, {"Auto", 0}, {"Shown", 1}, {"Hidden", 2}, {"", 0},
};
// The values are not positions in the list: the sizes are 8, 6 and 5, and 0 stands for automatic.
const SettingNameValue ButtonSizeNames[] = {
    {"自動", 0}, {"大", 8}, {"中", 6}, {"小", 5}, {"Auto", 0}, {"Large", 8}, {"Medium", 6}, {"Small", 5}, {"", 0},
};
const SettingNameValue CaretTypeNames[] = {
    {"棒", 0}, {"枠", 1}, {"箱", 2}, {"Bar", 0}, {"Frame", 1}, {"Box", 2}, {"", 0},
};
// The long and the short spellings must keep equal numbers: "Draft-Quality" and "Draft" are both
// 1. The order of the entries does not matter to the value.
const SettingNameValue PrintQualityNames[] = {
    {"Proof-Quality", 2}, {"Default-Quality", 0}, {"Draft-Quality", 1},
    {"Default", 0},       {"Draft", 1},           {"Proof", 2},
    {"", 0},
};
// The 28 papers are listed twice, under Japanese and then English names, each half numbered 0 to
// 27. "A3" to "B5" are spelt alike in both halves, which does no harm while their numbers agree. A
// new paper needs an entry in both halves.
const SettingNameValue PaperNames[] = {
    {"A3", 0},
    {"A4", 1},
    {"A5", 2},
    {"B4", 3},
    {"B5", 4},
    {"はがき", 5},
    {"レター", 6},
    {"レター(小)", 7},
    {"タブロイド", 8},
    {"レジャー", 9},
    {"リーガル", 10},
    {"ステートメント", 11},
    {"エグゼクティブ", 12},
    {"フォリオ", 13},
    {"クオルト", 14},
    {"10 x 14 インチ", 15},
    {"11 x 17 インチ", 16},
    {"ノート", 17},
    {"#9 封筒", 18},
    {"#10 封筒", 19},
    {"#11 封筒", 20},
    {"#12 封筒", 21},
    {"#14 封筒", 22},
    {"レター エクストラ", 23},
    {"リーガル エクストラ", 24},
    {"タブロイド エクストラ", 25},
    {"A4エクストラ", 26},
    {"ユーザサイズ", 27},
    {"A3", 0},
    {"A4", 1},
    {"A5", 2},
    {"B4", 3},
    {"B5", 4},
    {"PostCard", 5},
    {"Letter", 6},
    {"Letter Small", 7},
    {"Tabloid", 8},
    {"Ledger", 9},
    {"Legal", 10},
    {"Statement", 11},
    {"Executive", 12},
    {"Folio", 13},
    {"Quarto", 14},
    {"10 x 14 Inch", 15},
    {"11 x 17 Inch", 16},
    {"Note", 17},
    {"#9 Envelope", 18},
    {"#10 Envelope", 19},
    {"#11 Envelope", 20},
    {"#12 Envelope", 21},
    {"#14 Envelope", 22},
    {"Letter Extra", 23},
    {"Legal Extra", 24},
    {"Tabloid Extra", 25},
    {"A4 Extra", 26},
    {"User Size", 27},
    {"", 1},
};
const SettingNameValue OrientationNames[] = {{"Portrait", 0}, {"Landscape", 1}, {"", 0}};
// The empty name carries 1, so the bar stands at the bottom by default, in step with
// MessageBarPosition above.
const SettingNameValue MessageBarNames[] = {
    {"Top", 0}, {"Bottom", 1}, {"Left", 2}, {"Right", 3}, {"None", 4}, {"", 1},
};
// Number 1 is left out because the screen has no fine mode; the others keep the numbers they have
// in PrinterMetafileNames, so 2 means rough in both.
const SettingNameValue DisplayMetafileNames[] = {
    {"直接表示", 0}, {"ラフ表示", 2}, {"高速ラフ表示", 3}, {"Direct", 0}, {"Rough", 2}, {"Fast Rough", 3}, {"", 0},
};
const SettingNameValue PrinterMetafileNames[] = {
    {"直接表示", 0}, {"ファイン表示", 1}, {"ラフ表示", 2}, {"高速ラフ表示", 3}, {"Direct", 0},
    {"Fine", 1},     {"Rough", 2},        {"Fast Rough", 3}, {"", 0},
};

// Rows ending in nullptr and an empty help text are hidden, such as "auto-save" or
// "no-message-box". They can still be found by key, but have no callback, so change must be tested
// before it is called.
SettingRecord YesNoTable[] = {
    YesNo("startup-about", &StartupAbout, 1, SettingChangedStore, "Yesにすると起動時にアバウトダイアログを表示します。"),
    YesNo("startup-maxed", &StartupMaxed, 1, SettingChangedStore, "Yesにすると起動時にウィンドウを最大化します。"),
    YesNo("startup-new", &StartupNew, 1, SettingChangedStore, "Yesにすると起動時に新規文書を作成します。"),
    YesNo("new-maxed", &NewMaxed, 1, SettingChangedStore, "Yesにすると新規文書作成時にウィンドウを最大化します。"),
    YesNo("restore-window-position", &RestoreWindowPosition, 0, SettingChangedStore,
          "Yesにすると文書を開いたときに保存時のウィンドウ配置に戻します。"),
    YesNo("show-shortcuts", &ShowShortcuts, 1, SettingChangedShortcuts,
          "Yesにするとメニュー上にショートカットキーを表示します。Noにすると表示しません。"),
    YesNo("startup-toolbox-visible", &StartupToolboxVisible, 1, SettingChangedStore,
          "Noにすると起動時に、ツールボックスを右クリックで一時的に消した状態となります。"),
    YesNo("internal-message-bar", &InternalMessageBar, 0, SettingChangedFrameLayout,
          "Yesにするとメッセージバーを表示する際に、リボンの内側に配置します。Noにするとリボンの外側に配置します。"),
    YesNo("guide-button", &GuideButton, 1, SettingChangedStore,
          "Yesにするとボタン上にマウスカーソルをもってきたときに、ガイドメッセージを表示します。"),
    YesNo("guide-menu", &GuideMenu, 0, SettingChangedStore, "Yesにすると、メニュー選択時にガイドメッセージを表示します。"),
    YesNo("cache-buttons", &CacheButtons, 1, SettingChangedCacheButtons,
          "Yesにするとボタンに表示するビットマップのキャッシュを有効にします。Noにするとキャッシュを無効にします。"
          "システムリソースが不足している場合、この設定をNoにすると状況が改善されます。"),
    YesNo("ansi-var-font", &AnsiVarFont, 1, SettingChangedAnsiFont,
          "仏独文字入力のダイアログに、可変幅フォントを表示するかどうかを指定します。Yesにすると可変幅フォントが、"
          "Noにすると固定幅フォントが表示されます。"),
    YesNo("screen-flicker", &ScreenFlicker, 0, SettingChangedStore,
          "Yesにすると高速表示モードになります。この場合、多少のちらつきが発生します。Noにするとちらつきを抑えた表示に"
          "なります。ディスプレイドライバの原因で正常に表示されない場合、この指定をNoにすることで解決できることがあります。"),
    YesNo("scroll-flush", &ScrollFlush, 1, SettingChangedStore, "Yesにするとスクロールした領域を一度白く塗り潰します。"),
    YesNo("beep-if-cannot-move", &BeepIfCannotMove, 1, SettingChangedStore,
          "Yesにするとカーソル移動できないときにビープを鳴らします。"),
    YesNo("beep-if-cannot-delete", &BeepIfCannotDelete, 1, SettingChangedStore,
          "Yesにすると削除できないときにビープを鳴らします。"),
    YesNo("ime-auto-start", &ImeAutoStart, 1, SettingChangedStore, "Yesにすると起動時にかな漢字変換を起動します。"),
    YesNo("ime-system-line", &ImeSystemLine, 0, SettingChangedImeFont,
          "Yesにすると画面下部でかな漢字変換を行ないます。Noにすると入力位置でかな漢字変換を行ないます。"),
    YesNo("ime-system-font", &ImeSystemFont, 0, SettingChangedImeFont,
          "Yesにするとかな漢字変換にシステムフォントを使います。Noにすると入力結果と同じフォントを使います。"),
    YesNo("show-hidden-text", &ShowHiddenText, 0, SettingChangedHiddenText,
          "隠し文字の表示を指定します。Yesにすると表示され、Noにすると非表示になります。"),
    YesNo("fast-print", &FastPrint, 1, SettingChangedStore,
          "Yesにすると多くのプリンタで印刷は数倍高速になります。ただし、文字配置などが狂ってしまうプリンタもあります。"
          "Noにすると、打消線がつながらないプリンタもあります。"),
    YesNo("read-high-ansi", &ReadHighAnsi, 0, SettingChangedStore,
          "Yesにすると、ファイルやクリップボードからのテキストを、仏独文字として読み込みます。Noにすると、漢字、"
          "または半角カタカナとして読み込みます。"),
    YesNo("make-backup", &MakeBackup, 0, SettingChangedStore,
          "Yesにするとファイル保存時にバックアップファイルを作成します。バックアップファイルの拡張子は\".pn$\"です。"
          "Noにするとバックアップファイルを作成しません。"),
    YesNo("auto-save", &AutoSaveEnabled, 0, nullptr, ""),
    YesNo("auto-save-confirm", &AutoSaveConfirm, 0, nullptr, ""),
    YesNo("display-frame-line", &DisplayFrameLine, 1, nullptr, ""),
    YesNo("display-frame-margin", &DisplayFrameMargin, 0, nullptr, ""),
    YesNo("display-para-margin", &DisplayParaMargin, 0, nullptr, ""),
    YesNo("display-flow-line", &DisplayFlowLine, 0, nullptr, ""),
    YesNo("display-auto-lines", &DisplayAutoLines, 1, nullptr, ""),
    YesNo("interleave-output", &InterleaveOutput, 0, SettingChangedStore,
          "2部以上の印刷を行なう際の印刷順を指定します。Noを指定すると、各頁を指定部数ごとにまとめて印刷します。"
          "Yesを指定すると、通常の順に印刷します。なお、この指定はプリンタによっては動作しないことがあります。"),
    YesNo("printer-banding", &PrinterBanding, 0, SettingChangedStore,
          "Yesにすると印刷時にBANDING処理を行います。通常BANDINGは必要ありませんが、古いプリンタドライバによっては"
          "これをYesにしないと印刷できないものがあります。"),
    YesNo("show-tategaki-font", &ShowTategakiFont, 0, SettingChangedStore,
          "Yesにするとフォント一覧に \"@\"で始まる縦書き用フォントを表示します。この指定は再起動後に有効になります。"),
    YesNo("show-dollar-font", &ShowDollarFont, 0, SettingChangedStore,
          "Yesにするとフォント一覧に \"$\"で始まるフォントを表示します。この指定は再起動後に有効になります。"),
    YesNo("auto-mingo-font-mechanism", &AutoMingoFontMechanism, 1, SettingChangedStore,
          "Noにすると[明朝]、[ゴシック]等の仮想フォント自動選択機構を無効にします。通常は指定する必要はありませんが"
          "[明朝]、[ゴシック]が文字化けを起こす場合にYesにしてください。この指定は再起動後に有効になります。"),
    YesNo("auto-def-font-mechanism", &AutoDefFontMechanism, 1, SettingChangedStore,
          "Noにするとデフォルトフォントの自動選択機構を無効にします。通常は指定する必要はありませんがデフォルトフォントが"
          "文字化けを起こす場合にYesにしてください。この指定は再起動後に有効になります。"),
    YesNo("no-message-box", &NoMessageBox, 0, nullptr, ""),
    YesNo("no-undo", &NoUndo, 0, SettingChangedStore, "Yesにするとアンドゥできなくなりますが、メモリを節約できます。"),
    YesNo("soft-zenkaku-space", &SoftZenkakuSpace, 0, nullptr, ""),
    YesNo("over-128-point-char-size", &Over128PointCharSize, 0, SettingChangedStore,
          "Yesにすると128ポイント以上255ポイント以下の文字サイズも使用できるようになりますが、ディスプレイドライバによっては、"
          "動作が不安定になることがあります。また、プリンタの機種によっては印刷できないことがあります。"
          "このオプションは注意して変更してください。"),
};

// No standard value appears in these rows, since Choice reads it from the end of the name list. To
// change a default, edit that closing entry and the variable's initial value.
SettingRecord ChoiceTable[] = {
    Choice("scroll-bar-horizontal", &ScrollBarHorizontal, ScrollBarNames, SettingChangedScrollBars,
           "横スクロールバー表示方法を指定します。"),
    Choice("scroll-bar-vertical", &ScrollBarVertical, ScrollBarNames, SettingChangedScrollBars,
           "縦スクロールバー表示方法を指定します。"),
    Choice("button-size", &ButtonSize, ButtonSizeNames, SettingChangedButtonSize,
           "リボン上、およびツールボックス上のボタンの大きさを指定します。"),
    Choice("caret-type", &CaretType, CaretTypeNames, SettingChangedCaret, "キャレットの形状を指定します。"),
    Choice("print-quality", &PrintQuality, PrintQualityNames, SettingChangedStore,
           "プリンタに対するフォントの出力品質を指定します。Proof-Qualityが最も品質が高く、Draft-Qualityは最も品質が"
           "低くなります。印刷の結果、期待した大きさの文字が出力されない場合、品質を落すことで問題を解決できることがあります。"),
    Choice("default-paper", &DefaultPaper, PaperNames, SettingChangedPageDefaults, "新規文書作成時の用紙を指定します。"),
    Choice("default-orientation", &DefaultOrientation, OrientationNames, SettingChangedPageDefaults,
           "新規文書作成時の用紙方向を指定します。Portraitは縦方向に、Landscapeは横方向になります。"),
    Choice("message_bar", &MessageBarPosition, MessageBarNames, nullptr, ""),
    Choice("display-metafile", &DisplayMetafile, DisplayMetafileNames, SettingChangedRepaint,
           "メタファイルの表示方法を指定します。\n"
           "表示速度はおおよそ、直接表示、高速ラフ表示、ラフ表示、の順になりますが、表示品質はその逆になります。"),
    Choice("printer-metafile", &PrinterMetafile, PrinterMetafileNames, SettingChangedRepaint,
           "メタファイルの印刷方法を指定します。\n"
           "表示速度はおおよそ、直接表示、高速ラフ表示、ラフ表示、ファイン表示、の順になりますが、印刷品質はその逆に"
           "なります。"),
};

// The three numbers are standard, minimum and maximum, in that order: "menu-lines" starts at 16
// and runs from 10 to 50. The kind before the variable names the unit.
SettingRecord IntegerTable[] = {
    Number("menu-lines", LinesSetting, &MenuLines, 16, 10, 50, SettingChangedMenus,
           "動的に変化するメニューの最大行数を指定します。"),
    Number("menu-columns", ColumnsSetting, &MenuColumns, 1, 1, 5, SettingChangedMenus,
           "動的に変化するメニューの最大列数を指定します。"),
    Number("caret-width", DotsSetting, &CaretWidth, 3, 1, 24, SettingChangedCaret,
           "キャレットの幅をドット単位で指定します。"),
    Number("scroll-step-horizontal", DotsSetting, &ScrollStepHorizontal, 16, 1, 1000, SettingChangedStore,
           "スクロールバーの矢印ボタンによる横スクロール量をドット単位で指定します。"),
    Number("scroll-step-vertical", DotsSetting, &ScrollStepVertical, 16, 1, 1000, SettingChangedStore,
           "スクロールバーの矢印ボタンによる縦スクロール量をドット単位で指定します。"),
    Number("flow-line-width", DotsSetting, &FlowLineWidth, 2, 1, 10, SettingChangedRepaint,
           "フローの流れを示すフロー線の太さをドット単位で指定します。"),
    Number("ime-keep-lines", LinesSetting, &ImeKeepLines, 0, 0, 3, SettingChangedFrameLayout,
           "ウィンドウの最大化時に画面下部に確保する、かな漢字変換用の行数を指定します。0にすると確保しません。"),
    Number("default-margin-div", DivisionsSetting, &DefaultMarginDiv, 18, 3, 100, SettingChangedPageDefaults,
           "新規文書作成時のマージン幅を、用紙サイズの何分の1にするかを指定します。"),
    Number("mouse-tolerance", DotsSetting, &MouseTolerance, -1, -1, 50, SettingChangedStore,
           "フレーム編集時におけるマウス位置誤差の許容範囲をピクセル単位で設定します。-1に設定するとコントロールパネルで"
           "設定したウィンドウの枠の太さになります。"),
    Number("mouse-min-move", DotsSetting, &MouseMinMove, 5, 0, 50, SettingChangedStore,
           "マウスをクリックして移動する際の最低移動距離を設定します。"),
    Number("auto-save-frequency", HiddenSetting, &AutoSaveFrequency, 5, 1, 99, nullptr, ""),
    Number("default-font-size", PointsSetting, &DefaultFontSize, 12, 1, 72, SettingChangedStore,
           "標準の文字サイズを指定します。"),
    Number("gengo-start", HiddenSetting, &GengoStart, 88, 0, 100, nullptr, ""),
};

// Limits differ by purpose: the minimum margins may go down to 0, the margins of the user page
// only to 10, and the two printer offsets alone may be negative. Rows that affect new pages set
// PageDefaultsChanged, the two spacing rows reformat, and the offsets are merely stored.
SettingRecord LengthTable[] = {
    Length("char-over-space", &CharOverSpace, 0, 0, 100, SettingChangedSpacing, "文字と文字上線との最小間隔を指定します。"),
    Length("char-under-space", &CharUnderSpace, 0, 0, 100, SettingChangedSpacing,
           "文字と文字下線との最小間隔を指定します。"),
    Length("default-header-size", &DefaultHeaderSize, 100, 0, 3000, SettingChangedPageDefaults,
           "新規文書作成時のヘッダの高さを指定します。"),
    Length("default-footer-size", &DefaultFooterSize, 100, 0, 3000, SettingChangedPageDefaults,
           "新規文書作成時のフッタの高さを指定します。"),
    Length("min-top-margin", &MinTopMargin, 300, 0, 500, SettingChangedPageDefaults, "上マージンの最小幅を指定します。"),
    Length("min-bottom-margin", &MinBottomMargin, 300, 0, 500, SettingChangedPageDefaults,
           "下マージンの最小幅を指定します。"),
    Length("min-left-margin", &MinLeftMargin, 200, 0, 500, SettingChangedPageDefaults, "左マージンの最小幅を指定します。"),
    Length("min-right-margin", &MinRightMargin, 200, 0, 500, SettingChangedPageDefaults,
           "右マージンの最小幅を指定します。"),
    Length("user-page-width", &UserPageWidth, 1000, 0, 32000, SettingChangedPageDefaults, "ユーザサイズ用紙の幅の初期値。"),
    Length("user-page-height", &UserPageHeight, 1000, 0, 32000, SettingChangedPageDefaults,
           "ユーザサイズ用紙の高さの初期値。"),
    Length("user-top-margin", &UserTopMargin, 300, 10, 10000, SettingChangedPageDefaults,
           "ユーザサイズ用紙の上マージン幅の初期値。"),
    Length("user-bottom-margin", &UserBottomMargin, 300, 10, 10000, SettingChangedPageDefaults,
           "ユーザサイズ用紙の下マージン幅の初期値。"),
    Length("user-left-margin", &UserLeftMargin, 200, 10, 10000, SettingChangedPageDefaults,
           "ユーザサイズ用紙の左マージン幅の初期値。"),
    Length("user-right-margin", &UserRightMargin, 200, 10, 10000, SettingChangedPageDefaults,
           "ユーザサイズ用紙の右マージン幅の初期値。"),
    Length("printer-x-offset", &PrinterXOffset, 0, -10000, 10000, SettingChangedStore,
           "印刷位置の微調整を行ないます。正の値は右に、負の値は左に、プリントイメージをずらします。"),
    Length("printer-y-offset", &PrinterYOffset, 0, -10000, 10000, SettingChangedStore,
           "印刷位置の微調整を行ないます。正の値は下に、負の値は上に、プリントイメージをずらします。"),
};

// The only rows that can own memory, which is why ReleaseSettingTexts looks at this table alone.
SettingRecord StringTable[] = {
    Text("default-ansi-font", &DefaultAnsiFont),
    Text("default-kanji-font", &DefaultKanjiFont),
    Text("default-mincho-font", &DefaultMinchoFont),
    Text("default-gothic-font", &DefaultGothicFont),
    Text("no-decimal-tab-chars", &NoDecimalTabChars),
    Text("document-directory", &DocumentDirectory),
    Text("gengo", &Gengo),
};

// Here variable points to a HistoryList and not to an int or a text pointer, so code that walks
// the rows must look at the table type before using it.
SettingRecord HistoryTable[] = {
    History("file", &RecentFiles),
    History("picture-file", &PictureFiles),
    History("search", &SearchTexts),
};

struct SettingTable
{
    SettingRecord* rows;
    int count;
};

template <int N>
constexpr SettingTable TableOf(SettingRecord (&rows)[N])
{
    // The count comes from the array type, so a row added to a table is picked up without a number
    // to keep in step.
    return {rows, N};
}

// The position in this array is the type number handed to visitors and returned by
// FindSettingByKey: 0 for the yes/no rows, 1 for choices, up to 5 for histories. Moving an entry
// changes the type reported for its rows.
const SettingTable Tables[SettingTableCount] = {
    TableOf(YesNoTable),  TableOf(ChoiceTable),  TableOf(IntegerTable),
    TableOf(LengthTable), TableOf(StringTable), TableOf(HistoryTable),
};

// Carries the wanted key into the walk and the result out of it, since a visitor has only a
// context pointer to work with.
struct KeySearch
{
    const char* key;
    SettingRecord* row;
    int type;
};

void RememberKey(int tableType, SettingRecord* row, void* context)
{
    auto* search = static_cast<KeySearch*>(context);
    // The walk cannot be stopped from here, so the null test keeps the first match if a key should
    // occur twice. The comparison is exact, with case and punctuation counting.
    if (search->row == nullptr && std::strcmp(row->key, search->key) == 0)
    {
        search->row = row;
        search->type = tableType;
    }
}

} // namespace

// Accepted spellings of the two values, ended by an empty name like the other lists. YesNo() does
// not put this list into its rows, so their names field stays null.
const SettingNameValue YesNoNames[] = {
    {"No", 0},     {"Yes", 1}, {"False", 0}, {"True", 1}, {"0", 0},    {"1", 1},
    {"nil", 0},    {"t", 1},   {"Cancel", 0}, {"Ok", 1},  {"null", 0}, {"nul", 0},
    {"", 0},
};

// Visits the rows in table order and, within a table, in the order written. The visitor gets the
// row itself and may change it; its return type gives it no way to end the walk early.
void ForEachSetting(SettingVisitor visitor, void* context)
{
    for (int type = 0; type < SettingTableCount; ++type)
        for (int i = 0; i < Tables[type].count; ++i)
            visitor(type, &Tables[type].rows[i], context);
}

void ReleaseSettingTexts()
{
    for (SettingRecord& row : StringTable)
    {
        // A variable that uses the row's own copy is put back on the standard text before that
        // copy is freed, or it would point at released memory. A variable pointing elsewhere is
        // left as it is.
        if (*row.Text() == row.variableText)
            *row.Text() = row.standardText;
        if (row.variableText != nullptr)
            FreeBlock(row.variableText);
        // The cast only removes const for FreeBlock; this copy belongs to the row as well.
        if (row.startupText != nullptr)
            FreeBlock(const_cast<char*>(row.startupText));
        // Clearing both pointers makes a second call harmless: it finds nothing left to free.
        row.variableText = nullptr;
        row.startupText = nullptr;
    }
}

// Returns the row inside its static table, so the caller must not free it and any change to it
// lasts. For example "gengo" gives its row in StringTable and type 4.
SettingRecord* FindSettingByKey(const char* key, int* tableType)
{
    // The values for "not found": an unknown key leaves the row null and the type −1.
    KeySearch search = {key, nullptr, -1};
    ForEachSetting(RememberKey, &search);
    // A caller that does not need the type may pass null.
    if (tableType != nullptr)
        *tableType = search.type;
    return search.row;
}
