#pragma once
// Making the eclipse files from the library's eclipse search: each eclipse becomes a record with
// its Saros series, gamma, magnitudes and durations (gamma and the central duration computed here,
// as the library's search gives neither).
#include <string>
#include <vector>

#include "halcyra/search/eclipse_files.h"

namespace hy {

struct EclipseRecord;

// The record of one eclipse the library found (its maximum rounded to the minute).
SolarEclipseRecord SolarRecordFromLibrary(const EclipseRecord& eclipse);
LunarEclipseRecord LunarRecordFromLibrary(const EclipseRecord& eclipse);

// Gamma: the least distance of the shadow's axis from the Earth's centre (solar) or of the Moon's
// centre from the axis of the Earth's shadow (lunar), in equatorial Earth radii, positive north.
double SolarEclipseGamma(double jd_ut);
double LunarEclipseGamma(double jd_ut);
// Seconds of totality or annularity on the central line at greatest eclipse; 0 when not central.
int CentralEclipseDuration(const EclipseRecord& eclipse);

// Every eclipse of `kind` whose maximum lies in from_jd..to_jd (UT, to_jd excluded), in order.
// The calling thread must have set the library's ephemeris path.
bool CollectSolarEclipses(double from_jd, double to_jd, std::vector<SolarEclipseRecord>& out);
bool CollectLunarEclipses(double from_jd, double to_jd, std::vector<LunarEclipseRecord>& out);

// Writes a whole file through a temporary copy; false with the reason in `error`.
bool WriteSolarEclipseFile(const std::string& path, const std::vector<SolarEclipseRecord>& records,
                           std::string& error);
bool WriteLunarEclipseFile(const std::string& path, const std::vector<LunarEclipseRecord>& records,
                           std::string& error);

// Both files for the years first_year..last_year (astronomical numbering), the span cut into
// `threads` parts searched at the same time. False with the reason in `error`.
bool MakeEclipseFiles(const std::string& folder, int first_year, int last_year, int threads, std::string& error);

}  // namespace hy
