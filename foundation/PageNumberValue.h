#pragma once
// The number of the page the text is shown on, in one number form.

#include "foundation/VariableTextValue.h"

class PageNumberValue : public VariableTextValue
{
public:
    PageNumberValue(Document* document, uint16_t form) : VariableTextValue(PageNumberKind, document), form_(form) {}

    CharCode* Text(int pageNumber) override;
    void Read(RecordStream* stream) override;
    void Write(RecordStream* stream) override;

    uint16_t Form() const { return form_; }

private:
    uint16_t form_;
};
