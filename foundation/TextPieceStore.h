#pragma once
// Room for the text of paragraphs that are read and not edited: each piece holds a paragraph's
// codes and attribute words (or its codes alone, where one word serves all its characters),
// exactly as many as it has, packed one after another into 32 KB
// blocks of the size-class heap. A block goes back to the heap when its last piece does. A
// paragraph whose buffers would be 2^k bytes for a length just above 2^(k-2) saves nearly half
// of them. With PN_SYSTEM_MALLOC each piece is a malloc block of its own, so that the sanitizers
// see its end.
#include <cstdint>

#include "foundation/CharCode.h"

class TextPieceStore {
public:
    // The most characters a piece holds; a longer paragraph keeps its buffers.
    static constexpr int LargestPiece = 2040;

    constexpr TextPieceStore() = default;
    TextPieceStore(const TextPieceStore&) = delete;
    TextPieceStore& operator=(const TextPieceStore&) = delete;

    // Room for `characters` codes followed by as many attribute words (at least one character);
    // null when it is longer than LargestPiece.
    CharCode* Take(int characters);
    // Room for `characters` codes alone; null as for Take.
    CharCode* TakeCodesOnly(int characters);
    void GiveBack(CharCode* piece);

    // Blocks held, for tests.
    int BlockCount() const { return blocks_; }

private:
    CharCode* TakeWords(int characters, int wordsPerCharacter);

    struct BlockHeader {
        uint32_t live;
        uint32_t used;
    };

    BlockHeader* current_ = nullptr;
    int blocks_ = 0;
};

// The program's store, which every paragraph uses.
extern TextPieceStore TheTextPieces;
