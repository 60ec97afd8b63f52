/*
 * Checks the three kinds of variable text value: page number, file name, and date or time. The
 * helpers write a value to bytes or read one from a hex literal, so the tests can fix the chunk
 * layout, the round trip and the handling of short, long, unknown or damaged chunks. Later tests
 * check the text each kind shows, with dates going through TextAt and a fixed time so that the
 * clock plays no part.
 */
#include <gtest/gtest.h>

#include <memory>

#include "document/Document.h"
#include "foundation/DateTimeValue.h"
#include "foundation/FileNameValue.h"
#include "foundation/PageNumberValue.h"
#include "foundation/VariableNumberText.h"
#include "shell/Settings.h"
#include "tests/foundation/StreamTestSupport.h"
#include "tests/foundation/VariableTextTestSupport.h"

namespace {

// The reader stays with the caller, who can go on reading to see where the value's chunk left the
// stream.
std::unique_ptr<VariableTextValue> ReadValue(RecordReader& reader, Document* document = nullptr)
{
    return std::unique_ptr<VariableTextValue>(VariableTextValue::ReadRecord(&reader.stream, document));
}

std::unique_ptr<VariableTextValue> ReadValue(const ByteList& bytes, Document* document, int32_t* error = nullptr)
{
    RecordReader reader(bytes);
    std::unique_ptr<VariableTextValue> value = ReadValue(reader, document);
    if (error != nullptr)
        *error = reader.stream.Error();
    return value;
}

ByteList Written(VariableTextValue& value)
{
    RecordWriter writer;
    value.Write(&writer.stream);
    return writer.Bytes();
}

// Takes calendar numbers and converts them to the tm ranges, years from 1900 and months from 0.
// The weekday is not worked out from the date, so the caller must pass a matching one, with Sunday
// as 0.
struct tm LocalTime(int year, int month, int day, int hour, int minute, int second, int weekday)
{
    struct tm time = {};
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    time.tm_wday = weekday;
    return time;
}

TEST(VariableTextValue, CreateGivesTheKindsStandardValue)
{
    Document document;
    std::unique_ptr<VariableTextValue> page(VariableTextValue::Create(&document, 1));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetKind(), VariableTextValue::PageNumberKind);
    EXPECT_EQ(static_cast<PageNumberValue*>(page.get())->Form(), NumberFormHalfWidth);
    EXPECT_EQ(page->GetDocument(), &document);

    std::unique_ptr<VariableTextValue> name(VariableTextValue::Create(&document, 2));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetKind(), VariableTextValue::FileNameKind);

    std::unique_ptr<VariableTextValue> date(VariableTextValue::Create(&document, 3));
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->GetKind(), VariableTextValue::DateTimeKind);
    EXPECT_EQ(date->GetDocument(), nullptr);

    EXPECT_EQ(VariableTextValue::Create(&document, 0), nullptr);
    EXPECT_EQ(VariableTextValue::Create(&document, 4), nullptr);
}

TEST(VariableTextValue, PageNumberChunkBytes)
{
    // The form follows the kind as a 16-bit item with its low byte first: 00 02 is 512, the
    // half-width form.
    PageNumberValue value(nullptr, NumberFormHalfWidth);
    EXPECT_EQ(Written(value), Hex("24 74 76 61 42 00 02 21"));
}

TEST(VariableTextValue, EachKindReadsBackWhatItWrote)
{
    Document document;
    PageNumberValue page(&document, NumberFormKanji);
    std::unique_ptr<VariableTextValue> pageRead = ReadValue(Written(page), &document);
    ASSERT_NE(pageRead, nullptr);
    EXPECT_EQ(pageRead->GetKind(), VariableTextValue::PageNumberKind);
    EXPECT_EQ(static_cast<PageNumberValue*>(pageRead.get())->Form(), NumberFormKanji);

    FileNameValue name(&document);
    // A file name stores nothing but its kind, so the document has to be supplied again on
    // reading.
    EXPECT_EQ(Written(name), Hex("24 74 76 62 21"));
    std::unique_ptr<VariableTextValue> nameRead = ReadValue(Written(name), &document);
    ASSERT_NE(nameRead, nullptr);
    EXPECT_EQ(nameRead->GetKind(), VariableTextValue::FileNameKind);
    EXPECT_EQ(nameRead->GetDocument(), &document);

    DateTimeValue date(DateTimeValue::EraYearPart, NumberFormFullWidth);
    std::unique_ptr<VariableTextValue> dateRead = ReadValue(Written(date), &document);
    ASSERT_NE(dateRead, nullptr);
    auto* dateValue = static_cast<DateTimeValue*>(dateRead.get());
    EXPECT_EQ(dateValue->GetPart(), DateTimeValue::EraYearPart);
    EXPECT_EQ(dateValue->Form(), NumberFormFullWidth);
}

TEST(VariableTextValue, DateTimeChunkWritesACountOfTwo)
{
    DateTimeValue date(DateTimeValue::YearPart, NumberFormKanji);
    // kind 3, count 2, part 264 and form 514 as signed 16-bit items.
    EXPECT_EQ(Written(date), Hex("24 74 76 63 62 42 08 01 42 02 02 21"));
}

TEST(VariableTextValue, PageNumberWithoutItsFormIsHalfWidth)
{
    int32_t error = -1;
    std::unique_ptr<VariableTextValue> value = ReadValue(Hex("24 74 76 61 21"), nullptr, &error);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(error, StreamOk);
    EXPECT_EQ(static_cast<PageNumberValue*>(value.get())->Form(), NumberFormHalfWidth);
}

TEST(VariableTextValue, DateTimeDropsValuesAfterTheForm)
{
    // The count is 3: part 257, form 514 and a surplus 7. The surplus must be consumed along with
    // the chunk end, or the read after it would not give the 1 that follows.
    RecordReader reader(Hex("24 74 76 63 63 42 01 01 42 02 02 67 21 61"));
    std::unique_ptr<VariableTextValue> value = ReadValue(reader);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(reader.stream.Error(), StreamOk);
    auto* date = static_cast<DateTimeValue*>(value.get());
    EXPECT_EQ(date->GetPart(), DateTimeValue::MinutePart);
    EXPECT_EQ(date->Form(), NumberFormKanji);
    EXPECT_EQ(reader.stream.ReadUInt16(), 1); // the item after the chunk
}

TEST(VariableTextValue, UnknownKindIsSkippedWithItsChunk)
{
    // The unknown chunk contains another chunk with an end mark of its own. Skipping has to match
    // the nesting, because stopping at the first end mark would leave the outer one in front of
    // the 7.
    RecordReader reader(Hex("24 74 76 64 65 24 11 22 66 21 21 67"));
    EXPECT_EQ(ReadValue(reader), nullptr);
    EXPECT_EQ(reader.stream.Error(), StreamOk);
    EXPECT_EQ(reader.stream.ReadUInt16(), 7);
    EXPECT_EQ(reader.stream.Error(), StreamOk);
}

TEST(VariableTextValue, StreamErrorsGiveNoValue)
{
    int32_t error = 0;
    EXPECT_EQ(ReadValue(Hex("24 75 76 61 21"), nullptr, &error), nullptr);
    EXPECT_EQ(error, StreamWrongTag);
    // A date whose count promises more values than the chunk holds.
    EXPECT_EQ(ReadValue(Hex("24 74 76 63 62 42 01 01 21"), nullptr, &error), nullptr);
    EXPECT_NE(error, StreamOk);
    // The data ends inside the chunk.
    EXPECT_EQ(ReadValue(Hex("24 74 76 61 42 00"), nullptr, &error), nullptr);
    EXPECT_NE(error, StreamOk);
}

TEST(VariableTextValue, PageNumberShowsTheGivenPage)
{
    PageNumberValue value(nullptr, NumberFormFullWidth);
    EXPECT_EQ(TakeCodesText(value.Text(21)), "２１");
}

TEST(VariableTextValue, FileNameIsTheNamePartOrTheTitle)
{
    Document document;
    document.MakeUntitled();
    FileNameValue value(&document);
    EXPECT_EQ(TakeCodesText(value.Text(1)), "無名");
    // The value was made before the path was set, so the new text shows that the name is looked up
    // in the document on each call.
    document.SetPath("C:\\文書\\報告書.pn");
    EXPECT_EQ(TakeCodesText(value.Text(1)), "報告書.pn");
}

struct PartCase
{
    int32_t part;
    int32_t form;
    const char* text;
};

class DateTimeParts : public ::testing::TestWithParam<PartCase>
{};

TEST_P(DateTimeParts, TextOfThePart)
{
    const PartCase& c = GetParam();
    DateTimeValue value(c.part, c.form);
    // Tuesday 2005-03-08 14:07:09.
    EXPECT_EQ(TakeCodesText(value.TextAt(LocalTime(2005, 3, 8, 14, 7, 9, 2))), c.text);
}

// Parts 256 to 264 are second, minute, hour, day, weekday, month, year within the century, era
// year and full year; the numbers on either side give an empty text. The weekday ignores the form.
// The era year 17 is 105, the years since 1900, less a GengoStart of 88.
INSTANTIATE_TEST_SUITE_P(Parts, DateTimeParts,
                         ::testing::Values(PartCase{256, 512, "9"}, PartCase{257, 513, "７"},
                                           PartCase{258, 514, "十四"}, PartCase{259, 512, "8"},
                                           PartCase{260, 512, "火"}, PartCase{260, 514, "火"},
                                           PartCase{261, 514, "三"}, PartCase{262, 512, "05"},
                                           PartCase{262, 513, "０５"}, PartCase{262, 514, "五"},
                                           PartCase{263, 512, "17"}, PartCase{264, 514, "二千五"},
                                           PartCase{255, 512, ""}, PartCase{265, 514, ""}));

TEST(DateTimeParts, YearWithinTheCenturyAtTheTurn)
{
    // The year 2000 is 100 in tm_year, so the part within the century is 0 and must still give a
    // text in both forms.
    struct tm time = LocalTime(2000, 1, 1, 0, 0, 0, 6);
    EXPECT_EQ(TakeCodesText(DateTimeValue(262, 512).TextAt(time)), "00");
    EXPECT_EQ(TakeCodesText(DateTimeValue(262, 514).TextAt(time)), "〇");
}

TEST(DateTimeParts, EraYearFollowsTheSettingAndMayBeNegative)
{
    struct tm time = LocalTime(1985, 6, 1, 0, 0, 0, 6);
    // GengoStart is global and the era year case in the table above depends on it, so it is put
    // back at the end. With 88 the year 1985 gives 85 - 88 = -3, shown in parentheses, and with 80
    // it gives 5.
    int saved = GengoStart;
    EXPECT_EQ(TakeCodesText(DateTimeValue(263, 514).TextAt(time)), "（三）");
    GengoStart = 80;
    EXPECT_EQ(TakeCodesText(DateTimeValue(263, 514).TextAt(time)), "五");
    GengoStart = saved;
}

TEST(DateTimeParts, CurrentTimeGivesAFourDigitYear)
{
    DateTimeValue value(DateTimeValue::YearPart, NumberFormHalfWidth);
    // Text reads the current time, so the length is all that can be compared.
    std::string year = TakeCodesText(value.Text(0));
    EXPECT_EQ(year.size(), 4u);
}

} // namespace
