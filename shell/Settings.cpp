#include "shell/Settings.h"

const char* DefaultAnsiFont = "";
const char* DefaultKanjiFont = "ＭＳ ゴシック";
const char* DefaultMinchoFont = "ＭＳ 明朝";
const char* DefaultGothicFont = "ＭＳ ゴシック";
int AutoMingoFontMechanism = 1;
int AutoDefFontMechanism = 1;
int ShowDollarFont = 0;
int ShowTategakiFont = 0;
int PrintQuality = 0;
int GengoStart = 88;

int DefaultPaper = 1;
int DefaultOrientation = 0;
int DefaultMarginDiv = 18;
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
int ReadHighAnsi = 0;
int MakeBackup = 1;
int ShowHiddenText = 0;
int CharOverSpace = 0;
int CharUnderSpace = 0;
const char* NoDecimalTabChars = ",，";

int DisplayMetafile = 0;
int PrinterMetafile = 0;

int ScreenFlicker = 0;
int FastPrint = 1;
int CaretType = 0;
int CaretWidth = 3;
int FlowLineWidth = 2;
