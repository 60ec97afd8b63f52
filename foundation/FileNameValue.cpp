/*
 * Supplies the document's file name or title as character codes, or an empty string's codes
 * without a document, and stores no fields of its own.
 */
#include "foundation/FileNameValue.h"

#include "document/Document.h"
#include "foundation/PathName.h"

CharCode* FileNameValue::Text(int)
{
    const char* name = "";
    if (Document* document = GetDocument())
        name = document->GetPath()[0] != 0 ? FindFileNamePart(document->GetPath()) : document->GetTitle();
    int count = 0;
    return SjisStringToCodes(name, &count);
}

void FileNameValue::Read(RecordStream*) {}

void FileNameValue::Write(RecordStream* stream)
{
    WriteHead(stream);
    WriteTail(stream);
}
