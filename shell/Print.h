#pragma once
// PLACEHOLDER until printing is built: the print dialog. It is reached only with a printer,
// which cannot exist yet; it answers Cancel.
#include "document/Document.h"

class Print
{
public:
    Print(const char* device, const char* port, bool offerSelection, int first, int last)
        : first_(first), last_(last)
    {
        (void)device;
        (void)port;
        (void)offerSelection;
    }
    bool RunModal() { return false; }
    void GetResults(PrintRange* range) const
    {
        range->from = first_;
        range->to = last_;
    }

private:
    int first_;
    int last_;
};

// Set by the print command while a document prints; document windows paint nothing meanwhile.
inline bool PrintingInProgress = false;
