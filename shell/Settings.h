#pragma once
// PLACEHOLDER until the settings tables are built: the program-wide variables of the settings
// that other parts read, at their standard values.

// default-ansi-font: the face of the default Latin font; "no" in any case leaves Latin text
// to the Japanese font.
extern const char* DefaultAnsiFont;
// default-kanji-font, default-mincho-font, default-gothic-font: faces named by the user, used
// when the automatic choices are switched off.
extern const char* DefaultKanjiFont;
extern const char* DefaultMinchoFont;
extern const char* DefaultGothicFont;
// auto-mingo-font-mechanism, auto-def-font-mechanism: 1 (Yes) lets the ranking choose.
extern int AutoMingoFontMechanism;
extern int AutoDefFontMechanism;
// show-dollar-font, show-tategaki-font: 1 (Yes) lists "$" and "@" faces in the font menu.
extern int ShowDollarFont;
extern int ShowTategakiFont;
// print-quality: the quality asked of every measured font (0 default, 1 draft, 2 proof).
extern int PrintQuality;
// gengo-start: the year since 1900 before the first year of the current era.
extern int GengoStart;

// The page defaults of new documents. Lengths in tenths of a millimetre.
extern int DefaultPaper;        // default-paper: a paper index, 27 the user size
extern int DefaultOrientation;  // default-orientation: 0 portrait, 1 landscape
extern int DefaultMarginDiv;    // default-margin-div: margins are this part of the paper
extern int DefaultHeaderSize;   // default-header-size
extern int DefaultFooterSize;   // default-footer-size
extern int MinTopMargin;        // min-top-margin
extern int MinBottomMargin;     // min-bottom-margin
extern int MinLeftMargin;       // min-left-margin
extern int MinRightMargin;      // min-right-margin
extern int UserPageWidth;       // user-page-width
extern int UserPageHeight;      // user-page-height
extern int UserTopMargin;       // user-top-margin
extern int UserBottomMargin;    // user-bottom-margin
extern int UserLeftMargin;      // user-left-margin
extern int UserRightMargin;     // user-right-margin

// read-high-ansi: plain text from files and the clipboard is read as single-byte European
// characters instead of Shift-JIS and half-width katakana.
extern int ReadHighAnsi;

// make-backup: 1 (Yes) keeps the previous file as ".pn$" when a document is saved.
extern int MakeBackup;

// show-hidden-text: 1 (Yes) lays hidden text out and shows it.
extern int ShowHiddenText;
// char-over-space, char-under-space: the least gap between a character and its over- or
// under-line, in tenths of a millimetre.
extern int CharOverSpace;
extern int CharUnderSpace;
// no-decimal-tab-chars: characters that, besides the digits, belong to a number a decimal tab
// aligns.
extern const char* NoDecimalTabChars;

// display-metafile, printer-metafile: how metafiles are drawn on the screen and when printing:
// 0 played directly, 1 through a bitmap at device size set as a DIB, 2 through a screen-size
// bitmap stretched as a DIB, 3 through a bitmap compatible with the target.
extern int DisplayMetafile;
extern int PrinterMetafile;

// screen-flicker: 1 (Yes) paints straight onto the window, without the off-screen bitmap.
extern int ScreenFlicker;
// fast-print: 1 (Yes) draws runs of characters with one call; 0 draws one character per call.
extern int FastPrint;
// caret-type: 0 bar, 1 frame, 2 box; caret-width: pixels.
extern int CaretType;
extern int CaretWidth;
// flow-line-width: pixels of the flow arrows.
extern int FlowLineWidth;
