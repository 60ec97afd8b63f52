#pragma once
// One construction step of a layout blueprint: a kind and five signed 16-bit values. Lines are
// named by their numbers in the order of numbering; positions and sizes are unsigned 16-bit.

#include <cstdint>

enum BlueprintStepKind : int32_t
{
    StepMakeGrid = 0,
    StepAddLine = 1,
    StepDeleteLine = 2,
    StepCopyCell = 3,
    StepLineKind = 4,
    StepSegmentKind = 5,
    StepPlaceFrame = 6,
};

class BlueprintStep
{
public:
    BlueprintStep(int32_t kind, int16_t value1 = 0, int16_t value2 = 0, int16_t value3 = 0, int16_t value4 = 0,
                  int16_t value5 = 0);

    int32_t Kind() const { return kind_; }
    // Values are numbered 1 to 5; any other number reads 0 and sets nothing.
    int16_t Value(int n) const;
    uint16_t UnsignedValue(int n) const { return static_cast<uint16_t>(Value(n)); }
    void SetValue(int n, int16_t value);

private:
    int32_t kind_;
    int16_t values_[5];
};
