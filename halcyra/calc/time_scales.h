#pragma once
// Calendar and time-scale arithmetic: Julian days from calendar dates and back (with the
// Gregorian reform of 15 October 1582), sidereal time, obliquity, progression rates.
// Julian days are in universal time for calendar work and in ephemeris time for positions;
// T counts Julian centuries from JD 2415020 (1900 January 0.5). Years are astronomical.
#include <cstdint>

#include "halcyra/foundation/date_time_record.h"

namespace hy {

struct ChartSlot;

// True when the date (day may carry a fraction) lies on or after 15 October 1582.
bool IsGregorianDate(double day, int month, int year);

double JulianDayAtTime(int day, int month, int year, double hours);
double JulianDayAt0h(int day, int month, int year);
// `invert` reverses the calendar chosen by the date (a Julian date after the reform, ...).
double JulianDayEx(double day_with_fraction, int month, int year, bool invert);
void JulianDayToDate(double jd, double& day_with_fraction, int& month, int& year, bool invert);

double DaysToJulianDay(const DateTimeRecord& record);
// The local date and time of a Julian day in a zone (west positive); with remove_delta_t the
// Julian day is taken as ephemeris time. Rounded to the second before the date is split, so
// 23:59:59.7 becomes 0:00:00 of the next day rather than of the same day.
void JulianDayToLocalDateTime(double jd, float zone_hours, DateTimeRecord& out, bool remove_delta_t);
void JulianDayToDateTime(double jd, DateTimeRecord& out);

void AddHoursToDate(double delta, double& hours, int& day, int& month, int& year);
DateTimeRecord AddDaysToDateTime(const DateTimeRecord& record, double days);
DateTimeRecord NowAsChartTime(float zone_hours);
std::int16_t DaysToAnniversary(const DateTimeRecord& event, const DateTimeRecord& from);
// The adjusted calculation date of a secondary-progressed chart (time fields 0).
DateTimeRecord ChartDateShift(const ChartSlot& slot, bool noon);

double JulianCenturies1900(double jd);
double SiderealTime0h(double jd0);
double SiderealTimeAtUT(double sidereal_0h, double ut_hours);
double SiderealTimeOfJulianDay(double jd_et);
// (sidereal hours * 15 - x) in [0, 360): the RAMC for x = a west-positive longitude.
double HourAngle(double sidereal_hours, double x);
double ObliquityOfDate(double T);
double GeocentricLatitudeCorrection(double latitude);
double ProgressionRate(int rate_code, int sidereal);
double WrapInteger(std::int32_t value, std::int32_t size, std::int32_t base);

}  // namespace hy
