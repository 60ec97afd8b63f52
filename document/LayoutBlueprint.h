#pragma once
// A recipe from which a layout's grid and frames are built: construction steps that make the grid,
// add lines between numbered lines, set line kinds and put frames into cells, and the items that
// describe the frames' contents. Layouts are stored, copied and pasted as blueprints.

#include <cstdint>

#include "foundation/PointerList.h"

class BlueprintItem;
class BlueprintStep;
class CellRange;
class ContentStream;
class FrameGrid;
class Layout;

// Set for the whole of a rebuild or paste.
extern bool BlueprintReplayFlag;
bool IsBlueprintReplaying();

class LayoutBlueprint
{
public:
    static constexpr uint16_t ChunkTagBp = 0x6270;
    static constexpr uint16_t ChunkVersion = 4;

    LayoutBlueprint() = default;
    LayoutBlueprint(const LayoutBlueprint&) = delete;
    LayoutBlueprint& operator=(const LayoutBlueprint&) = delete;
    ~LayoutBlueprint();

    static LayoutBlueprint* FromGrid(FrameGrid* grid);

    // One item per frame, in grid order: the n-th frame is item n.
    void CaptureItems(FrameGrid* grid);
    void Capture(FrameGrid* grid);
    // The lines and frames inside the range, positioned relative to its top (rows) or left edge.
    void CaptureRange(FrameGrid* grid, const CellRange& range, bool rows);

    // The new grid of the layout, with its frames and flows; null when no step makes a grid.
    FrameGrid* Rebuild(Layout* layout);
    // Replays into the layout's grid, into the strip of the range.
    void Paste(Layout* layout, const CellRange& range, bool rows);

    // Steps and items are 1-based; the blueprint takes ownership of what is added.
    void AddStep(BlueprintStep* step);
    BlueprintStep* StepAt(int n) const;
    int StepCount() const { return steps_.Count(); }
    void AddItem(BlueprintItem* item);
    BlueprintItem* BlueprintItemAt(int n) const;
    int ItemCount() const { return items_.Count(); }
    // The chunk version the blueprint was read from; 0 for one made in memory.
    uint16_t Version() const { return version_; }

    // Whether the grid, written as a recipe and read back, builds again with the cells its
    // frames are placed into; a save checks it before it writes anything.
    static bool ReadsBack(Layout* layout);
    // How many times a rebuild has opened a cell that a stored recipe closed.
    static int WidenedCells;

    void Write(ContentStream* stream);
    // Null on a stream error, and on a recipe that cannot make one consistent grid.
    static LayoutBlueprint* Read(ContentStream* stream);

private:
    class Replay;

    void AddStepValues(int32_t kind, int v1 = 0, int v2 = 0, int v3 = 0, int v4 = 0, int v5 = 0);
    // A line step for each numbered line from the given number on, in the order of numbering.
    template <class Position>
    void AddLineSteps(const PointerList& numbering, int firstNumbered, Position position);
    void AddSegmentSteps(const PointerList& numbering, int firstNumbered);
    // Whether the stored recipe starts with exactly one grid of a usable size.
    bool HasSoundGridStep() const;

    PointerList steps_;
    PointerList items_;
    uint16_t version_ = 0;
};
