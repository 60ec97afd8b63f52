#pragma once
// The paper sizes and the program-wide page defaults, and the pure functions that derive paper
// extents and margins from them. Units are document units (1/360 inch).

#include <cstdint>

#include "document/FrameMargins.h"

struct PaperExtent
{
    int32_t width = 0;
    int32_t height = 0;
};

constexpr int PaperSizeCount = 27;
// The paper index of the user size, whose extent comes from the page defaults.
constexpr int UserPaperIndex = 27;
constexpr int32_t PaperSizeMax = 10800;
constexpr int32_t PaperSizeMin = 709;
// The least width and height left for the page body between the margins.
constexpr int32_t PageBodyMinExtent = 60;

enum PaperOrientation : int32_t { OrientationPortrait = 0, OrientationLandscape = 1 };

struct PaperSizeRow
{
    const char* name;
    int32_t width;
    int32_t height;
};

// Portrait extents, indexed by the paper index.
extern const PaperSizeRow PaperSizeTable[PaperSizeCount];

// Margins of a new text frame in an ordinary or page-setup layout.
extern const FrameMargins OrdinaryDefaultMargins;

struct PageDefaultValues
{
    int32_t paperIndex = 0;
    int32_t orientation = 0;
    int32_t userWidth = 0;
    int32_t userHeight = 0;
    FrameMargins userMargins;
    FrameMargins minimumMargins;
    int32_t marginDivisor = 0;
    int32_t headerLimit = 0;
    int32_t footerLimit = 0;
};

// All zero until the settings are loaded.
extern PageDefaultValues PageDefaults;

int32_t PaperWidth(int index, int orientation);
int32_t PaperHeight(int index, int orientation);
PaperExtent PaperSize(int index, int orientation);

void MinVerticalMargins(int index, int orientation, int32_t* top, int32_t* bottom);
void MinHorizontalMargins(int index, int orientation, int32_t* left, int32_t* right);

int32_t DefaultTopMargin(int index, int orientation);
int32_t DefaultBottomMargin(int index, int orientation);
int32_t DefaultLeftMargin(int index, int orientation);
int32_t DefaultRightMargin(int index, int orientation);
FrameMargins DefaultMargins(int index, int orientation);

PaperExtent DefaultPaperSize();
FrameMargins DefaultPaperMargins();

// How far the header line may lie above the body and the footer line below it.
int32_t HeaderLimit();
int32_t FooterLimit();

// Shrinks margins that leave less than the least body extent between them.
void FitMarginsToSize(FrameMargins* margins, PaperExtent size);

// Tenths of a millimetre, as the settings hold them, in document units, and back.
int32_t TenthsMmToDocument(int32_t tenths);
int32_t DocumentToTenthsMm(int32_t units);
// Fills the page defaults from the settings, then rebuilds the built-in blueprints.
void ComputePageDefaults();
