/*
 * Finds measured fonts by description, measuring each new one once. A lookup normalises the
 * description, hashes it to a bucket, searches that bucket's tree and splays the node to the root,
 * so repeated lookups stay short. Measuring selects the font into the shared measuring DC.
 * ClearFontCache drops the selection, recycles the nodes and raises the generation, after which
 * node pointers held elsewhere are stale.
 */
#include "foundation/FontCache.h"

#include <cstring>

#include "foundation/MemoryManager.h"
#include "shell/ViewMapping.h"

CachedFont* FontCacheBuckets[FontCacheBucketCount] = {};
HFONT SelectedFontHandle = nullptr;
CachedFont* SelectedCachedFont = nullptr;
uint32_t FontCacheGeneration = 0;

namespace {

constexpr uint8_t ShiftJisVariablePitch = TMPF_FIXED_PITCH; // set: the font is NOT fixed pitch
constexpr uint16_t HiraganaA = 0x82A0;                      // "あ"

// Nodes freed by ClearFontCache, chained through their parent pointers.
CachedFont* FreeNodes = nullptr;

// A recycled node still carries its old key, links and measurements, so it is cleared like a new
// one. Measure relies on the zeros for widths it does not set.
CachedFont* NewNode()
{
    CachedFont* node = FreeNodes;
    if (node != nullptr)
        FreeNodes = node->parent;
    else
        node = static_cast<CachedFont*>(AllocPermanent(sizeof(CachedFont)));
    std::memset(static_cast<void*>(node), 0, sizeof(CachedFont));
    return node;
}

// The parent pointer is reused as the chain link, so a node may come here only once nothing will
// walk its tree through it again.
void FreeNode(CachedFont* node)
{
    for (int32_t*& page : node->widthPages)
    {
        if (page != nullptr)
            PushFreeBlock(page, CachedFont::WidthPageClass);
        page = nullptr;
    }
    node->parent = FreeNodes;
    FreeNodes = node;
}

// Compares raw bytes, which works only on normalised keys: stray bytes behind the face name would
// make equal fonts differ. The order has no meaning beyond being consistent within a tree.
int CompareKeys(const LOGFONTA& a, const LOGFONTA& b)
{
    return std::memcmp(&a, &b, sizeof(LOGFONTA));
}

// Lifts a node above its parent; the bucket root follows when the node reaches the top.
void Rotate(CachedFont* node, CachedFont** root)
{
    // The node must have a parent. Its inner subtree holds keys between the two nodes and
    // therefore changes sides to the old parent, which keeps the search order.
    CachedFont* parent = node->parent;
    CachedFont* grand = parent->parent;
    if (parent->less == node)
    {
        parent->less = node->greater;
        if (node->greater != nullptr)
            node->greater->parent = parent;
        node->greater = parent;
    }
    else
    {
        parent->greater = node->less;
        if (node->less != nullptr)
            node->less->parent = parent;
        node->less = parent;
    }
    parent->parent = node;
    node->parent = grand;
    if (grand == nullptr)
        *root = node;
    else if (grand->less == parent)
        grand->less = node;
    else
        grand->greater = node;
}

void Splay(CachedFont* node, CachedFont** root)
{
    while (node->parent != nullptr)
    {
        CachedFont* parent = node->parent;
        CachedFont* grand = parent->parent;
        if (grand == nullptr)
        {
            Rotate(node, root);
        }
        else if ((grand->less == parent) == (parent->less == node))
        {
            // When node and parent lean the same way, the parent must rise first. Rotating the
            // node twice would also bring it up but would leave a long chain below it as deep as
            // before.
            Rotate(parent, root);
            Rotate(node, root);
        }
        else
        {
            Rotate(node, root);
            Rotate(node, root);
        }
    }
}

void Measure(CachedFont* font)
{
    HDC dc = font->Select();
    GetTextFaceA(dc, LF_FACESIZE, font->actualFace);
    font->actualFace[LF_FACESIZE - 1] = 0;
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);

    font->ascent = MeasuringMapping.DeviceToDocLengthY(metrics.tmAscent);
    font->descent = MeasuringMapping.DeviceToDocLengthY(metrics.tmDescent);
    // Internal leading is taken off the cell height: a height of 20 with a leading of 4 gives an
    // em of 16 device units.
    font->emHeight = MeasuringMapping.DeviceToDocLengthY(metrics.tmHeight - metrics.tmInternalLeading);
    font->averageWidth = MeasuringMapping.DeviceToDocLengthX(metrics.tmAveCharWidth);
    font->overhang = MeasuringMapping.DeviceToDocLengthX(metrics.tmOverhang);
    font->weight = metrics.tmWeight;
    font->italic = metrics.tmItalic;
    font->strikeOut = metrics.tmStruckOut;
    font->charset = metrics.tmCharSet;
    font->pitchAndFamily = metrics.tmPitchAndFamily;

    // A variable-pitch font keeps both fixed widths at 0, as NewNode left them.
    if ((metrics.tmPitchAndFamily & ShiftJisVariablePitch) != 0)
        return;
    if (metrics.tmAveCharWidth == metrics.tmMaxCharWidth)
        font->fixedWidth = MeasuringMapping.DeviceToDocLengthX(metrics.tmAveCharWidth);
    if (metrics.tmCharSet == SHIFTJIS_CHARSET)
    {
        // Some fixed-pitch fonts report the double-byte cell as their average or maximum width.
        int width = font->MeasureChar(HiraganaA);
        // A double-byte cell must be wider than the average. With average 8 and measured 16 the
        // measurement stands; with average, maximum and measured width all 8, the maximum fails
        // too and 2 * 8 = 16 is used.
        if (metrics.tmAveCharWidth >= width)
        {
            width = metrics.tmMaxCharWidth;
            if (metrics.tmAveCharWidth >= width)
                width = 2 * metrics.tmMaxCharWidth;
        }
        font->fixedDoubleWidth = MeasuringMapping.DeviceToDocLengthX(width);
    }
}

} // namespace

// Escapement, orientation and underline stay 0, so descriptions differing only in these share a
// node. The face is copied up to its NUL and the rest stays zero, because hash and comparison read
// every byte of the structure.
LOGFONTA NormalisedFontKey(const LOGFONTA& logFont)
{
    LOGFONTA key;
    std::memset(&key, 0, sizeof key);
    key.lfHeight = logFont.lfHeight;
    key.lfWidth = logFont.lfWidth;
    key.lfWeight = logFont.lfWeight;
    key.lfItalic = logFont.lfItalic;
    key.lfStrikeOut = logFont.lfStrikeOut;
    key.lfCharSet = logFont.lfCharSet;
    key.lfOutPrecision = logFont.lfOutPrecision;
    key.lfClipPrecision = logFont.lfClipPrecision;
    key.lfQuality = logFont.lfQuality;
    key.lfPitchAndFamily = logFont.lfPitchAndFamily;
    for (int i = 0; i < LF_FACESIZE - 1 && logFont.lfFaceName[i] != 0; ++i)
        key.lfFaceName[i] = logFont.lfFaceName[i];
    return key;
}

// The one-byte result covers exactly the 256 buckets and needs no range check as an index. The key
// must already be normalised.
uint8_t FontKeyHash(const LOGFONTA& key)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(&key);
    uint8_t h = 0;
    for (size_t i = 0; i < sizeof(LOGFONTA); ++i)
        h = static_cast<uint8_t>(h ^ (h << 1) ^ bytes[i]);
    return h;
}

CachedFont* FindOrCreateCachedFont(const LOGFONTA& logFont)
{
    LOGFONTA key = NormalisedFontKey(logFont);
    CachedFont** root = &FontCacheBuckets[FontKeyHash(key)];
    CachedFont* parent = nullptr;
    // Points at the slot that holds the node, be it the bucket root or a child pointer. A failed
    // search thus ends at the very place where the new node is hung, also in an empty tree.
    CachedFont** link = root;
    while (*link != nullptr)
    {
        int order = CompareKeys(key, (*link)->key);
        if (order == 0)
            break;
        parent = *link;
        link = order < 0 ? &parent->less : &parent->greater;
    }
    CachedFont* font = *link;
    if (font == nullptr)
    {
        font = NewNode();
        font->parent = parent;
        font->key = key;
        *link = font;
        Measure(font);
    }
    // Comes last because the rotations move nodes about, after which parent and link no longer
    // describe the font's place.
    Splay(font, root);
    return font;
}

void DeselectCachedFont()
{
    if (SelectedFontHandle == nullptr)
        return;
    // GDI does not delete a font while it is selected into a DC, so the stock font has to replace
    // it first.
    SelectObject(MeasuringMapping.GetDC(), GetStockObject(SYSTEM_FONT));
    DeleteObject(SelectedFontHandle);
    SelectedFontHandle = nullptr;
    SelectedCachedFont = nullptr;
}

void ReleaseCachedFontSelection()
{
    DeselectCachedFont();
}

void ClearFontCache()
{
    // The selected font points at a node that is about to be recycled, so the selection goes
    // first.
    ReleaseCachedFontSelection();
    for (CachedFont*& root : FontCacheBuckets)
    {
        // Turning each less child up first frees the tree without a stack.
        CachedFont* node = root;
        while (node != nullptr)
        {
            // For a root 2 with less child 1, node 1 moves up and takes 2 as its greater child;
            // then 1 is freed and 2 follows. Parent pointers are not kept up here, as nothing
            // reads them before FreeNode overwrites them.
            if (node->less != nullptr)
            {
                CachedFont* less = node->less;
                node->less = less->greater;
                less->greater = node;
                node = less;
            }
            else
            {
                CachedFont* next = node->greater;
                FreeNode(node);
                node = next;
            }
        }
        root = nullptr;
    }
    ++FontCacheGeneration;
}
