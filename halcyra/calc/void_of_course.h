#pragma once
// The void-of-course Moon: from the moment of the last major aspect the Moon perfects with a planet
// in its sign until it enters the next sign. Serves the dynamic report's void-of-course events, the
// calendar's daily Moon data, the horary report box and the chart search.
namespace hy {

// The rule, program-wide (main settings key "VoidOfCourseType", read at start-up):
// 0 Modern (Sun, Mercury..Pluto), 1 Traditional (Sun, Mercury..Saturn),
// 2 Lilly (as 1, and the Moon in Taurus, Cancer, Sagittarius or Pisces is never void).
int& VoidOfCourseType();

// True when the Moon of the calculated chart in `slot` (its Moon longitude and Julian day set)
// perfects no counted aspect before it leaves its sign under `rule`. The slot is not changed.
bool IsMoonVoidOfCourse(int slot, int rule);

// The next void-of-course period that begins after `jd` (universal time) in the zodiac `zodiac`,
// under the program-wide rule. On true: `aspect_point` the planet (3, 5..12) of the aspect that
// begins it, `aspect_number` that aspect (1 conjunction, 2 opposition, 3 trine, 4 square,
// 5 sextile), the Moon's and the planet's longitudes at the exact aspect, `void_start` its moment,
// `ingress_longitude` the sign boundary crossed (0 for Aries) and `void_end` the ingress moment,
// both in universal time. When the Moon is void already at `jd`, the period that begins in a later
// sign. False with aspect_point 0 when nothing was found.
bool FindVoidOfCourse(double jd, int zodiac, int& aspect_point, int& aspect_number, double& moon_longitude,
                      double& point_longitude, double& void_start, double& ingress_longitude, double& void_end);

// The same answer as FindVoidOfCourse for a caller that asks again and again from moments that
// move forward (a report stepping through its period): the last period found is given again while
// the moment asked from lies before its start, without a new search.
bool FindVoidOfCourseCached(double jd, int zodiac, int& aspect_point, int& aspect_number, double& moon_longitude,
                            double& point_longitude, double& void_start, double& ingress_longitude,
                            double& void_end);
// Forgets the period FindVoidOfCourseCached keeps (the rule or the calculation settings changed).
void ClearVoidOfCourseCache();

}  // namespace hy
