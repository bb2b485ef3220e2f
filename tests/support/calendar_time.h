// A broken-down local time from its calendar fields, for tests of texts built from the clock.
#pragma once

#include <ctime>

namespace testsupport {

inline std::tm calendarTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm time{};
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    return time;
}

} // namespace testsupport
