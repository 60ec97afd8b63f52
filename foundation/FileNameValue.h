#pragma once
// The file name of the document, or its title while it has no file.

#include "foundation/VariableTextValue.h"

class FileNameValue : public VariableTextValue
{
public:
    explicit FileNameValue(Document* document) : VariableTextValue(FileNameKind, document) {}

    CharCode* Text(int pageNumber) override;
    void Read(RecordStream* stream) override;
    void Write(RecordStream* stream) override;
};
