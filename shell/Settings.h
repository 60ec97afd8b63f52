#pragma once
// The program-wide variables of the settings, each bound to one row of the settings tables, and
// the tables themselves. Lengths are in tenths of a millimetre.

#include <cstdint>

class HistoryList;

// ---------------------------------------------------------------- yes/no (1 Yes, 0 No)
extern int StartupAbout;          // startup-about
extern int StartupMaxed;          // startup-maxed
extern int StartupNew;            // startup-new
extern int NewMaxed;              // new-maxed
extern int RestoreWindowPosition; // restore-window-position
extern int ShowShortcuts;         // show-shortcuts
extern int StartupToolboxVisible; // startup-toolbox-visible
extern int InternalMessageBar;    // internal-message-bar
extern int GuideButton;           // guide-button
extern int GuideMenu;             // guide-menu
extern int CacheButtons;          // cache-buttons
extern int AnsiVarFont;           // ansi-var-font
extern int ScreenFlicker;         // screen-flicker
extern int ScrollFlush;           // scroll-flush
extern int BeepIfCannotMove;      // beep-if-cannot-move
extern int BeepIfCannotDelete;    // beep-if-cannot-delete
extern int ImeAutoStart;          // ime-auto-start
extern int ImeSystemLine;         // ime-system-line
extern int ImeSystemFont;         // ime-system-font
// show-hidden-text: hidden text is laid out and shown.
extern int ShowHiddenText;
extern int FastPrint; // fast-print
// read-high-ansi: plain text from files and the clipboard is read as single-byte European
// characters instead of Shift-JIS and half-width katakana.
extern int ReadHighAnsi;
// make-backup: the previous file is kept as ".pn$" when a document is saved.
extern int MakeBackup;
extern int AutoSaveEnabled;    // auto-save
extern int AutoSaveConfirm;    // auto-save-confirm
extern int DisplayFrameLine;   // display-frame-line
extern int DisplayFrameMargin; // display-frame-margin
extern int DisplayParaMargin;  // display-para-margin
extern int DisplayFlowLine;    // display-flow-line
extern int DisplayAutoLines;   // display-auto-lines
extern int InterleaveOutput;   // interleave-output
extern int PrinterBanding;     // printer-banding
// show-tategaki-font, show-dollar-font: "@" and "$" faces are listed in the font menu.
extern int ShowTategakiFont;
extern int ShowDollarFont;
// auto-mingo-font-mechanism, auto-def-font-mechanism: the ranking chooses the fonts.
extern int AutoMingoFontMechanism;
extern int AutoDefFontMechanism;
// no-message-box: status texts are not shown at all while the message bar is hidden.
extern int NoMessageBox;
extern int NoUndo;              // no-undo
extern int SoftZenkakuSpace;    // soft-zenkaku-space
extern int Over128PointCharSize; // over-128-point-char-size

// ---------------------------------------------------------------- choices
extern int ScrollBarHorizontal; // scroll-bar-horizontal: 0 automatic, 1 shown, 2 hidden
extern int ScrollBarVertical;   // scroll-bar-vertical
extern int ButtonSize;          // button-size: 0 automatic, 8 large, 6 medium, 5 small
extern int CaretType;           // caret-type: 0 bar, 1 frame, 2 box
// print-quality: the quality asked of every measured font (0 default, 1 draft, 2 proof).
extern int PrintQuality;
extern int DefaultPaper;       // default-paper: a paper index, 27 the user size
extern int DefaultOrientation; // default-orientation: 0 portrait, 1 landscape
extern int MessageBarPosition; // message_bar: 0 top, 1 bottom, 2 left, 3 right, 4 none
// display-metafile, printer-metafile: how metafiles are drawn on the screen and when printing:
// 0 played directly, 1 through a bitmap at device size set as a DIB, 2 through a screen-size
// bitmap stretched as a DIB, 3 through a bitmap compatible with the target.
extern int DisplayMetafile;
extern int PrinterMetafile;

// ---------------------------------------------------------------- integers
extern int MenuLines;            // menu-lines
extern int MenuColumns;          // menu-columns
extern int CaretWidth;           // caret-width
extern int ScrollStepHorizontal; // scroll-step-horizontal
extern int ScrollStepVertical;   // scroll-step-vertical
extern int FlowLineWidth;        // flow-line-width
extern int ImeKeepLines;         // ime-keep-lines
extern int DefaultMarginDiv;     // default-margin-div: margins are this part of the paper
extern int MouseTolerance;       // mouse-tolerance: -1 the system's frame width
extern int MouseMinMove;         // mouse-min-move
extern int AutoSaveFrequency;    // auto-save-frequency, minutes
extern int DefaultFontSize;      // default-font-size, points
// gengo-start: the year since 1900 before the first year of the current era.
extern int GengoStart;

// ---------------------------------------------------------------- lengths
// char-over-space, char-under-space: the least gap between a character and its over- or
// under-line.
extern int CharOverSpace;
extern int CharUnderSpace;
extern int DefaultHeaderSize; // default-header-size
extern int DefaultFooterSize; // default-footer-size
extern int MinTopMargin;      // min-top-margin
extern int MinBottomMargin;   // min-bottom-margin
extern int MinLeftMargin;     // min-left-margin
extern int MinRightMargin;    // min-right-margin
extern int UserPageWidth;     // user-page-width
extern int UserPageHeight;    // user-page-height
extern int UserTopMargin;     // user-top-margin
extern int UserBottomMargin;  // user-bottom-margin
extern int UserLeftMargin;    // user-left-margin
extern int UserRightMargin;   // user-right-margin
extern int PrinterXOffset;    // printer-x-offset
extern int PrinterYOffset;    // printer-y-offset

// ---------------------------------------------------------------- strings
// default-ansi-font: the face of the default Latin font; "no" in any case leaves Latin text
// to the Japanese font.
extern const char* DefaultAnsiFont;
// default-kanji-font, default-mincho-font, default-gothic-font: faces named by the user, used
// when the automatic choices are switched off.
extern const char* DefaultKanjiFont;
extern const char* DefaultMinchoFont;
extern const char* DefaultGothicFont;
// no-decimal-tab-chars: characters that, besides the digits, belong to a number a decimal tab
// aligns.
extern const char* NoDecimalTabChars;
extern const char* DocumentDirectory; // document-directory
extern const char* Gengo;             // gengo: the name of the current era

// ---------------------------------------------------------------- histories
extern HistoryList RecentFiles;  // file
extern HistoryList PictureFiles; // picture-file (read, never written back)
extern HistoryList SearchTexts;  // search

// Set by the page-default callbacks; the settings editor recomputes the page defaults once.
extern bool PageDefaultsChanged;

// ---------------------------------------------------------------- the tables
enum SettingTableType
{
    YesNoSettings = 0,
    ChoiceSettings = 1,
    IntegerSettings = 2,
    LengthSettings = 3,
    StringSettings = 4,
    HistorySettings = 5,
    SettingTableCount = 6,
};

// The row's kind: 0 not shown by the settings editor, 1 yes/no, 2 choice, 3 + 8 × unit a number
// whose unit label is 0 "mm", 1 "行", 2 "列", 3 "分割", 4 "ドット", 5 "ポイント".
enum SettingKind
{
    HiddenSetting = 0,
    YesNoSetting = 1,
    ChoiceSetting = 2,
    MillimetreSetting = 3,
    LinesSetting = 11,
    ColumnsSetting = 19,
    DivisionsSetting = 27,
    DotsSetting = 35,
    PointsSetting = 43,
};

struct SettingNameValue
{
    const char* name; // empty in the end row
    int32_t value;    // in the end row: the table's default
};

// Stores the new value into the variable and applies it.
typedef void (*SettingChange)(int* variable, int value);

struct SettingRecord
{
    int32_t kind;
    SettingChange change;
    const char* help;
    const char* key;
    // int* for yes/no, choice, integer and length rows, const char** for strings, HistoryList*.
    void* variable;
    int32_t startupValue;
    int32_t standardValue;
    const SettingNameValue* names;
    int32_t minimum;
    int32_t maximum;
    int32_t editorValue;
    const char* startupText;  // owned copy, strings only
    const char* standardText; // strings only
    char* editorText;
    char* variableText; // the copy the variable was given at loading, strings only

    int* Number() const { return static_cast<int*>(variable); }
    const char** Text() const { return static_cast<const char**>(variable); }
    HistoryList* History() const { return static_cast<HistoryList*>(variable); }
};

typedef void (*SettingVisitor)(int tableType, SettingRecord* row, void* context);
// Every row of the six tables, always in the same order.
void ForEachSetting(SettingVisitor visitor, void* context);
// The row whose key equals the key byte for byte, and its table type; none when there is none.
SettingRecord* FindSettingByKey(const char* key, int* tableType);

// String settings back to their standard texts, the copies made at loading freed.
void ReleaseSettingTexts();

// The shared yes/no names, ended by an empty name.
extern const SettingNameValue YesNoNames[];

// The change callbacks.
void SettingChangedStore(int* variable, int value);
void SettingChangedMenus(int* variable, int value);
void SettingChangedScrollBars(int* variable, int value);
void SettingChangedCaret(int* variable, int value);
void SettingChangedButtonSize(int* variable, int value);
void SettingChangedCacheButtons(int* variable, int value);
void SettingChangedAnsiFont(int* variable, int value);
void SettingChangedShortcuts(int* variable, int value);
void SettingChangedHiddenText(int* variable, int value);
void SettingChangedFrameLayout(int* variable, int value);
void SettingChangedImeFont(int* variable, int value);
void SettingChangedPageDefaults(int* variable, int value);
void SettingChangedSpacing(int* variable, int value);
void SettingChangedRepaint(int* variable, int value);

// Every window of every open document is invalidated with erasing.
void RepaintAllDocuments();
