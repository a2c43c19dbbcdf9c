#pragma once

#include <string>
#include <string_view>

#include "pkg_spreadsheet/spreadsheet_decoder.h"

// A number text as a whole number when it is an integer literal (that fits 64
// bits), else as a floating-point number; a text that is neither fails the read.
CellValue readNumber(std::string_view text);
double readDouble(std::string_view text);

// Serial day numbers of a workbook (days since 30 December 1899, the fraction
// the time of day), rounded to the nearest millisecond and turned into calendar
// fields directly, whatever the local time zone.
// "2023-03-15T00:00:00.000"
std::string serialToIsoDateTime(double days);
// "12:00:00": the time of day of the serial number.
std::string serialToTimeOfDay(double days);

// An ISO 8601 date or date-time written back in the extended form with
// milliseconds; a time with a UTC designation or an offset is given in UTC,
// ending in "Z". A text that is no such date fails the read.
std::string isoDateTimeNormalised(std::string_view text);
