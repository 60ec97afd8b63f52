#pragma once
// The messages and checks of reading and writing document files.

class Document;
struct TextImportLoss;

// "ファイルの読み込みに失敗しました。"
void ReportReadFailure();
// A beep, then the save or open failure with the path.
void ReportOpenOrSaveFailure(const char* path, bool saving);
// The format filled with the document's title, on the message bar until replaced.
void ShowPathOnMessageBar(Document* document, const char* format);
// A text file kept as text that would not be written back as it was read: on the message bar,
// how many bytes were left out and how many line ends change, and that the text has no name.
void ReportTextImportLoss(const char* file, const TextImportLoss& loss);
// A file that exists but is read-only: opening asks whether to go on, saving refuses. A check
// that fails otherwise (an I/O error) fails a save with the save failure; an opening goes on and
// meets what there is. True to go on.
bool CheckWritable(const char* path, bool opening);
