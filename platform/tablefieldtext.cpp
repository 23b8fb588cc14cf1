#include "platform/tablefieldtext.h"

#include "platform/numbertext.h"

namespace varno {

namespace {

std::string digits(std::int64_t value, int width) {
    std::string text = formatint(value);
    return std::string(text.size() < static_cast<std::size_t>(width) ? width - text.size() : 0, '0') + text;
}

struct CivilDate {
    std::int64_t year;
    int month;
    int day;
};

// Days since 1970-01-01 to the proleptic Gregorian date, by 400-year eras.
CivilDate civilfromdays(std::int64_t days) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayofera = days - era * 146097;
    const std::int64_t yearofera = (dayofera - dayofera / 1460 + dayofera / 36524 - dayofera / 146096) / 365;
    const std::int64_t dayofyear = dayofera - (365 * yearofera + yearofera / 4 - yearofera / 100);
    const std::int64_t shiftedmonth = (5 * dayofyear + 2) / 153;
    const int day = static_cast<int>(dayofyear - (153 * shiftedmonth + 2) / 5 + 1);
    const int month = static_cast<int>(shiftedmonth < 10 ? shiftedmonth + 3 : shiftedmonth - 9);
    return {yearofera + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

}  // namespace

std::string numberfieldtext(double value) { return formatgeneral(value, 15); }

std::string integerfieldtext(std::int64_t value) { return formatint(value); }

std::string logicalfieldtext(bool value) { return value ? "True" : "False"; }

bool isdate(int year, int month, int day) {
    if (month < 1 || month > 12 || day < 1) return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

std::string datefieldtext(int year, int month, int day) {
    std::string text(year < 0 ? "-" : "");
    text.append(digits(year < 0 ? -static_cast<std::int64_t>(year) : year, 4));
    return text.append("-").append(digits(month, 2)).append("-").append(digits(day, 2));
}

std::string timefieldtext(std::int64_t milliseconds) {
    const std::int64_t seconds = (milliseconds + 500) / 1000;
    return digits(seconds / 3600, 2) + ":" + digits(seconds / 60 % 60, 2) + ":" + digits(seconds % 60, 2);
}

std::string datetimefieldtext(std::int64_t days, std::int64_t milliseconds) {
    // A time that rounds up to midnight belongs to the next day.
    if (milliseconds + 500 >= 86400000) {
        ++days;
        milliseconds = 0;
    }
    const CivilDate date = civilfromdays(days);
    std::string text = datefieldtext(static_cast<int>(date.year), date.month, date.day);
    if ((milliseconds + 500) / 1000 != 0) text.append(" ").append(timefieldtext(milliseconds));
    return text;
}

}  // namespace varno
