/*
 * Turns one part of a date or time, chosen by part_, into text in the number form form_, and
 * stores both values as a counted list. Text supplies the current local time; TextAt formats
 * whatever time it is given.
 */
#include "foundation/DateTimeValue.h"

#include "foundation/MemoryManager.h"
#include "foundation/VariableNumberText.h"
#include "shell/Settings.h"

DateTimeValue* DateTimeValue::CreateForReading()
{
    // These starting values survive where the record read holds fewer than two.
    return new DateTimeValue(0, NumberFormHalfWidth);
}

CharCode* DateTimeValue::Text(int)
{
    time_t now = time(nullptr);
    struct tm local = {};
    localtime_r(&now, &local);
    return TextAt(local);
}

CharCode* DateTimeValue::TextAt(const struct tm& time) const
{
    switch (part_)
    {
    case SecondPart:
        return FormatVariableNumber(time.tm_sec, form_);
    case MinutePart:
        return FormatVariableNumber(time.tm_min, form_);
    case HourPart:
        return FormatVariableNumber(time.tm_hour, form_);
    case DayPart:
        return FormatVariableNumber(time.tm_mday, form_);
    case WeekdayPart:
        // The weekday is the one part that does not use form_.
        return WeekdayText(time.tm_wday);
    case MonthPart:
        // tm_mon counts from 0, so January needs the 1 added.
        return FormatVariableNumber(time.tm_mon + 1, form_);
    case TwoDigitYearPart:
        // tm_year counts from 1900: 105 means 2005 and leaves 5.
        return FormatVariableNumber2((time.tm_year + 1900) % 100, form_);
    case EraYearPart:
        return FormatVariableNumber(time.tm_year - GengoStart, form_);
    case YearPart:
        return FormatVariableNumber(time.tm_year + 1900, form_);
    default:
    {
        // An unknown part gives a new block with just the terminator, not null.
        CharCode* empty = static_cast<CharCode*>(AllocBlock(sizeof(CharCode)));
        empty[0] = 0;
        return empty;
    }
    }
}

void DateTimeValue::Read(RecordStream* stream)
{
    uint16_t count = stream->ReadUInt16();
    for (int i = 0; i < count && stream->Error() == StreamOk; ++i)
    {
        // Surplus values are read too, so that the stream ends up behind the whole list.
        int16_t value = stream->ReadInt16();
        // Checked before storing, so a failed read leaves the member as it was.
        if (stream->Error() != StreamOk)
            return;
        // Values after the form belong to later versions.
        if (i == 0)
            part_ = value;
        else if (i == 1)
            form_ = value;
    }
}

void DateTimeValue::Write(RecordStream* stream)
{
    WriteHead(stream);
    // Must equal the number of values written below, since Read takes exactly that many.
    stream->WriteUInt16(StoredValueCount);
    stream->WriteInt16(part_);
    stream->WriteInt16(form_);
    WriteTail(stream);
}
