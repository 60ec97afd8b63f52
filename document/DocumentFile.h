#pragma once
// The messages and checks of reading and writing document files.

class Document;

// "ファイルの読み込みに失敗しました。"
void ReportReadFailure();
// A beep, then the save or open failure with the path.
void ReportOpenOrSaveFailure(const char* path, bool saving);
// The format filled with the document's title, on the message bar until replaced.
void ShowPathOnMessageBar(Document* document, const char* format);
// A file that exists but is read-only: opening asks whether to go on, saving refuses. True to go
// on.
bool CheckWritable(const char* path, bool opening);
