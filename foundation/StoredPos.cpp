#include "foundation/StoredPos.h"

#include "foundation/TextPos.h"

StoredPos StoredPos::FromTextPos(const TextPos* position) {
  return StoredPos(DWORD(position->Paragraph()->Number()), WORD(position->Offset()));
}
