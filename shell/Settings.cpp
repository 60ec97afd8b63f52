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
int DisplayMetafile = 0;
int PrinterMetafile = 0;
