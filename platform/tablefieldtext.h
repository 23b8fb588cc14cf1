#pragma once
// The texts that table fields give, the same for every table reader (the rules
// are listed in tablesource.h).
#include <cstdint>
#include <string>

namespace varno {

std::string numberfieldtext(double value);
std::string integerfieldtext(std::int64_t value);
std::string logicalfieldtext(bool value);

// A calendar date; false when it is no date of the Gregorian calendar.
bool isdate(int year, int month, int day);
std::string datefieldtext(int year, int month, int day);
std::string timefieldtext(std::int64_t milliseconds);  // of the day, rounded to seconds

// A date and time of day given as days since 1970-01-01 and the milliseconds of
// that day: the date alone when the time is midnight.
std::string datetimefieldtext(std::int64_t days, std::int64_t milliseconds);

}  // namespace varno
