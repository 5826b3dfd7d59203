#pragma once
// Every call of the program into the Swiss Ephemeris goes through these wrappers, one for each
// library function the program uses, with the library's own arguments and results. Each starts the
// library from a clean vector state (see library_calls.cpp): the library is plain SSE code and runs
// several times slower when it is entered right after AVX code (drawing) has left the upper halves
// of the vector registers in use. Names and flag constants still come from <swephexp.h>.
namespace hy {

// How many position and house calls the program has made of the ephemeris library in this run;
// the benchmarks read it to show how much a calculation asks of the library.
long long& SwissLibraryCalls();

namespace swe {

// Clears the upper halves of the vector registers where the processor has them; a no-op elsewhere.
void CleanVectorState();

int Calc(double jd_et, int body, int flags, double* xx, char* serr);
int CalcUt(double jd_ut, int body, int flags, double* xx, char* serr);
int NodAps(double jd_et, int body, int flags, int method, double* ascending, double* descending, double* perihelion,
           double* aphelion, char* serr);
int FixStar2(char* star, double jd_et, int flags, double* xx, char* serr);
int PhenoUt(double jd_ut, int body, int flags, double* attr, char* serr);
int RiseTrans(double jd_ut, int body, char* star, int ephemeris_flags, int event, double* geopos, double pressure,
              double temperature, double* when, char* serr);

int Houses(double jd_ut, double latitude, double longitude, int system, double* cusps, double* ascmc);
int HousesEx(double jd_ut, int flags, double latitude, double longitude, int system, double* cusps, double* ascmc);
int HousesArmc(double armc, double latitude, double obliquity, int system, double* cusps, double* ascmc);
int HousesArmcEx2(double armc, double latitude, double obliquity, int system, double* cusps, double* ascmc,
                  double* cusp_speed, double* ascmc_speed, char* serr);

int SolEclipseWhenGlob(double jd_start, int flags, int type, double* when, int backward, char* serr);
int SolEclipseWhenLoc(double jd_start, int flags, double* geopos, double* when, double* attr, int backward, char* serr);
int SolEclipseWhere(double jd_ut, int flags, double* geopos, double* attr, char* serr);
int LunEclipseWhen(double jd_start, int flags, int type, double* when, int backward, char* serr);
int LunEclipseHow(double jd_ut, int flags, double* geopos, double* attr, char* serr);

double JulDay(int year, int month, int day, double hours, int calendar);
// The first moment (ephemeris time) from jd_et on at which the Sun reaches the longitude.
double SolCross(double longitude, double jd_et, int flags, char* serr);
void RevJul(double jd, int calendar, int* year, int* month, int* day, double* hours);
int DayOfWeek(double jd);
double DeltaT(double jd_ut);
double SidTime(double jd_ut);
void CoTrans(double* from, double* to, double obliquity);

void SetEphePath(const char* folder);
void SetTopo(double longitude, double latitude, double altitude);
void Close();
char* GetPlanetName(int body, char* name);
char* Version(char* text);

}  // namespace swe
}  // namespace hy
