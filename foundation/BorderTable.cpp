/*
 * Interns the four standard line kinds and keeps the numbers that Intern returns in globals, which
 * hold 0 until CreateStandardLineKinds has run.
 */
#include "foundation/BorderTable.h"

BorderTable TheBorderTable;

int UnderlineLineKind = 0;
int BoxLineKind = 0;
int PlainLineKind = 0;
int CentredLineKind = 0;

void BorderTable::CreateStandardLineKinds()
{
    auto withFlags = [](int32_t flags) {
        LineKind lineKind;
        lineKind.flags = flags;
        return lineKind.Intern();
    };
    UnderlineLineKind = withFlags(LineBelow);
    BoxLineKind = withFlags(LineBelow | LineAbove | LineStart | LineEnd);
    PlainLineKind = withFlags(0);
    CentredLineKind = withFlags(LineCentred);
}
