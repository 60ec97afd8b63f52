/*
 * Proposes a PDF name made from the document's path, or from its title if it has no path, and
 * opens the save dialog with it.
 */
#include "shell/PrintOutputDialog.h"

#include "document/Document.h"
#include "foundation/PathName.h"
#include "foundation/SjisText.h"

namespace {
constexpr char PdfFilterList[] = "PDFファイル(*.pdf)\0*.pdf\0全てのファイル(*.*)\0*.*\0";
constexpr char OutputTitle[] = "ファイルへ出力";

const char* Proposal(const Document* document)
{
    // Static, so the name outlives this call while the base constructor takes it; the next
    // proposal overwrites it.
    static char name[FileDialog::NameCapacity];
    PrintOutputDialog::ProposedName(document, name, int(sizeof name));
    return name;
}
} // namespace

PrintOutputDialog::PrintOutputDialog(const Document* document) : FileDialog(Proposal(document), PdfFilterList)
{
    SetTitle(OutputTitle);
}

void PrintOutputDialog::ProposedName(const Document* document, char* name, int capacity)
{
    // An untitled document has no folder: the dialog starts in the document folder.
    const char* path = document->GetPath();
    CopyBoundedSjis(name, path[0] != 0 ? path : document->GetTitle(), capacity);
    // A name that cannot take the extension is dropped whole, and the dialog proposes nothing.
    if (!ReplaceExtension(name, capacity, "pdf"))
        name[0] = 0;
}
