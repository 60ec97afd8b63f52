#pragma once
// One part of the current local time in one number form.

#include "foundation/VariableTextValue.h"

#include <ctime>

class DateTimeValue : public VariableTextValue
{
public:
    enum Part : int32_t
    {
        SecondPart = 256,
        MinutePart = 257,
        HourPart = 258,
        DayPart = 259,
        WeekdayPart = 260,
        MonthPart = 261,
        TwoDigitYearPart = 262,
        EraYearPart = 263,
        YearPart = 264,
    };
    // The stream form holds this many values: the part, then the form.
    static constexpr uint16_t StoredValueCount = 2;

    DateTimeValue(int32_t part, int32_t form) : VariableTextValue(DateTimeKind, nullptr), part_(part), form_(form) {}
    // A value whose fields its chunk will give.
    static DateTimeValue* CreateForReading();

    CharCode* Text(int pageNumber) override;
    void Read(RecordStream* stream) override;
    void Write(RecordStream* stream) override;

    // The text of the part at the given local time; a part the dialogs do not offer is empty.
    CharCode* TextAt(const struct tm& time) const;

    int32_t GetPart() const { return part_; }
    int32_t Form() const { return form_; }

private:
    int32_t part_;
    int32_t form_;
};
