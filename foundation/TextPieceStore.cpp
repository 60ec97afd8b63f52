/*
 * Hands out pieces from the front of the current block; used is the next free byte and live the
 * number of pieces still out. Room inside a block is not reused until its last piece is back.
 * GiveBack finds the block from the offset stored before the piece, so it must get exactly the
 * pointer that was handed out.
 */
#include "foundation/TextPieceStore.h"

#include <cstdlib>
#include <cstring>

#include "foundation/MemoryManager.h"

constinit TextPieceStore TheTextPieces;

#ifndef PN_SYSTEM_MALLOC

namespace {
constexpr int BlockClass = 15;
constexpr uint32_t BlockBytes = uint32_t(1) << BlockClass;
// In front of each piece: its distance from its block's start, which finds the block.
constexpr uint32_t PieceHeader = sizeof(uint16_t);
}  // namespace

CharCode* TextPieceStore::TakeWords(int characters, int wordsPerCharacter) {
    // With 2-byte codes the largest double piece takes 2 + 2 * 2 * 2040 = 8162 bytes, so four fit
    // behind the 8-byte header of a block.
    if (characters < 1 || characters > LargestPiece) return nullptr;
    const uint32_t bytes = PieceHeader + uint32_t(wordsPerCharacter) * sizeof(CharCode) * uint32_t(characters);
    // A block left behind goes back to the heap with its last piece.
    if (current_ == nullptr || current_->used + bytes > BlockBytes) {
        current_ = static_cast<BlockHeader*>(PopFreeBlock(BlockClass));
        if (current_ == nullptr) return nullptr;
        ++blocks_;
        current_->live = 0;
        current_->used = sizeof(BlockHeader);
    }
    unsigned char* piece = reinterpret_cast<unsigned char*>(current_) + current_->used;
    // Fits 16 bits, as it is below the block size of 32768.
    const uint16_t offset = uint16_t(current_->used);
    std::memcpy(piece, &offset, sizeof offset);
    current_->used += bytes;
    ++current_->live;
    return reinterpret_cast<CharCode*>(piece + PieceHeader);
}

void TextPieceStore::GiveBack(CharCode* codes) {
    if (codes == nullptr) return;
    unsigned char* piece = reinterpret_cast<unsigned char*>(codes) - PieceHeader;
    uint16_t offset;
    std::memcpy(&offset, piece, sizeof offset);
    BlockHeader* block = reinterpret_cast<BlockHeader*>(piece - offset);
    if (--block->live > 0) return;
    // The current block is kept and refilled from its start, so a block left behind for lack of
    // room still has live pieces to return it.
    if (block == current_) {
        block->used = sizeof(BlockHeader);
        return;
    }
    PushFreeBlock(block, BlockClass);
    --blocks_;
}

#else

CharCode* TextPieceStore::TakeWords(int characters, int wordsPerCharacter) {
    if (characters < 1 || characters > LargestPiece) return nullptr;
    return static_cast<CharCode*>(std::malloc(size_t(wordsPerCharacter) * sizeof(CharCode) * size_t(characters)));
}

void TextPieceStore::GiveBack(CharCode* piece) { std::free(piece); }

#endif

// Two words per character: the codes, then the attribute words.
CharCode* TextPieceStore::Take(int characters) { return TakeWords(characters, 2); }

CharCode* TextPieceStore::TakeCodesOnly(int characters) { return TakeWords(characters, 1); }
