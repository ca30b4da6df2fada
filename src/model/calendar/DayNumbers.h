#pragma once

#include "model/calendar/DayKeys.h"

#include <QtCore/QStringView>

#include <bit>
#include <cstring>
#include <optional>

// Day keys and creation stamps read for passes over tens of thousands of records: only the stored
// forms, "yyyy-MM-dd" and "yyyy-MM-ddTHH:mm:ss..." in ASCII digits, are read, four UTF-16 units at
// a time, and days are numbered by arithmetic alone. `dayParts` reads every key the forms accept;
// these give up on any other text.
namespace pennrook::model::calendar {

namespace detail {

// Four UTF-16 units of a text, the first in the low 16 bits.
inline quint64 fourUnits(const char16_t* text)
{
    quint64 w;
    std::memcpy(&w, text, sizeof w);
    if constexpr (std::endian::native == std::endian::big)
        w = (w >> 48) | ((w >> 16) & 0xFFFF'0000) | ((w << 16) & 0xFFFF'0000'0000) | (w << 48);
    return w;
}

// The form of four units: which are ASCII digits, and what the others are.
struct UnitForm {
    quint64 digits = 0;  // all ones in a digit's place
    quint64 others = 0;  // the units that are no digit, in their places
};

// The form of `pattern`, four units where '0' stands for any ASCII digit.
constexpr UnitForm formOf(const char16_t (&pattern)[5])
{
    UnitForm form;
    for (int i = 0; i < 4; ++i) {
        if (pattern[i] == u'0')
            form.digits |= quint64(0xFFFF) << (16 * i);
        else
            form.others |= quint64(pattern[i]) << (16 * i);
    }
    return form;
}

// Whether the four units `w` have the form: its other units exactly, and in its digits' places a
// unit from '0' (0x30) to '9' (0x39), that is 0x30 to 0x3F (the upper twelve bits) short of 0x3A to
// 0x3F (those that adding 6 carries into 0x40). No place carries into the next.
constexpr bool hasForm(quint64 w, UnitForm form)
{
    constexpr quint64 each = 0x0001'0001'0001'0001;
    const quint64 digits = w & form.digits;
    return ((w & ~form.digits) == form.others) & ((digits & (each * 0xFFF0)) == (form.digits & (each * 0x30))) &
           (((digits + (form.digits & (each * 6))) & (each * 0x40)) == 0);
}

// The digit in place `at` of four units of that form, and the two-digit number from there.
constexpr int digitAt(quint64 w, int at) { return int((w >> (16 * at)) & 0xF); }
constexpr int twoDigitsAt(quint64 w, int at) { return digitAt(w, at) * 10 + digitAt(w, at + 1); }

}  // namespace detail

// yyyyMMdd: among keys of the stored form, the numbers order as the texts do.
constexpr quint32 packedDay(const DayParts& d) { return quint32(d.year) * 10000 + quint32(d.month) * 100 + quint32(d.day); }

// The year, month and day of a text that starts "yyyy-MM-dd" in ASCII digits, whether or not that
// day exists; the text has at least 10 units.
[[gnu::always_inline]] inline bool readKeyStart(const char16_t* text, DayParts& parts)
{
    using namespace detail;
    static constexpr UnitForm year = formOf(u"0000"), month = formOf(u"-00-"), day = formOf(u"0-00");
    const quint64 a = fourUnits(text);
    const quint64 b = fourUnits(text + 4);
    const quint64 c = fourUnits(text + 6);
    if (!(hasForm(a, year) & hasForm(b, month) & hasForm(c, day))) return false;
    parts = {twoDigitsAt(a, 0) * 100 + twoDigitsAt(a, 2), twoDigitsAt(b, 1), twoDigitsAt(c, 2)};
    return true;
}

// The parts of a text that is exactly "yyyy-MM-dd" in ASCII digits.
inline bool readPlainDayKey(QStringView key, DayParts& parts) { return key.size() == 10 && readKeyStart(key.utf16(), parts); }

// The Julian day of a year, month and day, or 0 for no such day (QDate's calendar: proleptic
// Gregorian, no year 0).
[[gnu::always_inline]] inline qint32 julianDayOf(const DayParts& d)
{
    static constexpr int daysBefore[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    static constexpr int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1) return 0;
    const bool leap = d.year % 4 == 0 && (d.year % 100 != 0 || d.year % 400 == 0);
    const int leapDay = d.month > 2 && leap ? 1 : 0;
    if (d.day > monthDays[d.month - 1] + (d.month == 2 && leap ? 1 : 0)) return 0;
    const int y = d.year - 1;  // whole years before this one
    constexpr qint32 julianDayBeforeYearOne = 1721425;
    return julianDayBeforeYearOne + y * 365 + y / 4 - y / 100 + y / 400 + daysBefore[d.month - 1] + leapDay + d.day;
}

// The Julian day of a key of the stored form (four-digit year, two-digit month and day), or 0 for
// any other text or no such day. Two such days order as their keys do.
qint32 plainDayNumber(QStringView key);

// yyyyMMddHHmmss of a text that starts "yyyy-MM-ddTHH:mm:ss" in ASCII digits: two such texts whose
// numbers differ order as the numbers do (equal numbers say nothing about the rest of the texts).
// `knownDay`, when given, is the day `dayText` (a key of the stored form) was read as: a stamp made
// on its record's day starts with that very text, and its day is then not read again.
[[gnu::always_inline]] inline std::optional<quint64> packedStamp(QStringView stamp, const char16_t* dayText = nullptr,
                                                                 const DayParts* knownDay = nullptr)
{
    using namespace detail;
    static constexpr UnitForm dayAndHour = formOf(u"00T0"), hourAndMinute = formOf(u"0:00"), second = formOf(u"0:00");
    if (stamp.size() < 19) return std::nullopt;
    const char16_t* text = stamp.utf16();
    DayParts day;
    const quint64 a = fourUnits(text + 8);
    const quint64 b = fourUnits(text + 12);
    const quint64 c = fourUnits(text + 15);
    if (!(hasForm(a, dayAndHour) & hasForm(b, hourAndMinute) & hasForm(c, second))) return std::nullopt;
    if (knownDay && std::memcmp(text, dayText, 10 * sizeof(char16_t)) == 0)
        day = *knownDay;
    else if (!readKeyStart(text, day))
        return std::nullopt;
    const int hour = digitAt(a, 3) * 10 + digitAt(b, 0);
    return quint64(packedDay(day)) * 1'000'000 + quint64(hour * 10'000 + twoDigitsAt(b, 2) * 100 + twoDigitsAt(c, 2));
}

}  // namespace pennrook::model::calendar
