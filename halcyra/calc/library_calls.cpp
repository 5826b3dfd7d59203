#include "halcyra/calc/library_calls.h"

#include <swephexp.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace hy::swe {

#if defined(__x86_64__) || defined(__i386__)
namespace {

// Qt's raster drawing (fills, lines, antialiased ellipses) runs AVX code that leaves the upper
// halves of the vector registers in use. The Debian ephemeris library is plain SSE code, and on an
// AVX processor SSE code run in that state pays a transition penalty on its vector instructions:
// every calculation made after the program has drawn ran about five times slower. A vzeroupper
// before each call puts the registers back in the clean state; it costs a cycle or so.
__attribute__((target("avx"), noinline)) void ZeroUpper() { _mm256_zeroupper(); }

bool ProcessorHasAvx() {
  // Also false where the system does not save the AVX registers, and the instruction would fault.
  static const bool has_avx = __builtin_cpu_supports("avx");
  return has_avx;
}

}  // namespace

void CleanVectorState() {
  if (ProcessorHasAvx()) ZeroUpper();
}
#else
void CleanVectorState() {}
#endif

int Calc(double jd_et, int body, int flags, double* xx, char* serr) {
  CleanVectorState();
  return swe_calc(jd_et, body, flags, xx, serr);
}

int CalcUt(double jd_ut, int body, int flags, double* xx, char* serr) {
  CleanVectorState();
  return swe_calc_ut(jd_ut, body, flags, xx, serr);
}

int NodAps(double jd_et, int body, int flags, int method, double* ascending, double* descending, double* perihelion,
           double* aphelion, char* serr) {
  CleanVectorState();
  return swe_nod_aps(jd_et, body, flags, method, ascending, descending, perihelion, aphelion, serr);
}

int FixStar2(char* star, double jd_et, int flags, double* xx, char* serr) {
  CleanVectorState();
  return swe_fixstar2(star, jd_et, flags, xx, serr);
}

int PhenoUt(double jd_ut, int body, int flags, double* attr, char* serr) {
  CleanVectorState();
  return swe_pheno_ut(jd_ut, body, flags, attr, serr);
}

int RiseTrans(double jd_ut, int body, char* star, int ephemeris_flags, int event, double* geopos, double pressure,
              double temperature, double* when, char* serr) {
  CleanVectorState();
  return swe_rise_trans(jd_ut, body, star, ephemeris_flags, event, geopos, pressure, temperature, when, serr);
}

int Houses(double jd_ut, double latitude, double longitude, int system, double* cusps, double* ascmc) {
  CleanVectorState();
  return swe_houses(jd_ut, latitude, longitude, system, cusps, ascmc);
}

int HousesEx(double jd_ut, int flags, double latitude, double longitude, int system, double* cusps, double* ascmc) {
  CleanVectorState();
  return swe_houses_ex(jd_ut, flags, latitude, longitude, system, cusps, ascmc);
}

int HousesArmc(double armc, double latitude, double obliquity, int system, double* cusps, double* ascmc) {
  CleanVectorState();
  return swe_houses_armc(armc, latitude, obliquity, system, cusps, ascmc);
}

int HousesArmcEx2(double armc, double latitude, double obliquity, int system, double* cusps, double* ascmc,
                  double* cusp_speed, double* ascmc_speed, char* serr) {
  CleanVectorState();
  return swe_houses_armc_ex2(armc, latitude, obliquity, system, cusps, ascmc, cusp_speed, ascmc_speed, serr);
}

int SolEclipseWhenGlob(double jd_start, int flags, int type, double* when, int backward, char* serr) {
  CleanVectorState();
  return swe_sol_eclipse_when_glob(jd_start, flags, type, when, backward, serr);
}

int SolEclipseWhenLoc(double jd_start, int flags, double* geopos, double* when, double* attr, int backward, char* serr) {
  CleanVectorState();
  return swe_sol_eclipse_when_loc(jd_start, flags, geopos, when, attr, backward, serr);
}

int SolEclipseWhere(double jd_ut, int flags, double* geopos, double* attr, char* serr) {
  CleanVectorState();
  return swe_sol_eclipse_where(jd_ut, flags, geopos, attr, serr);
}

int LunEclipseWhen(double jd_start, int flags, int type, double* when, int backward, char* serr) {
  CleanVectorState();
  return swe_lun_eclipse_when(jd_start, flags, type, when, backward, serr);
}

int LunEclipseHow(double jd_ut, int flags, double* geopos, double* attr, char* serr) {
  CleanVectorState();
  return swe_lun_eclipse_how(jd_ut, flags, geopos, attr, serr);
}

double JulDay(int year, int month, int day, double hours, int calendar) {
  CleanVectorState();
  return swe_julday(year, month, day, hours, calendar);
}

double SolCross(double longitude, double jd_et, int flags, char* serr) {
  CleanVectorState();
  return swe_solcross(longitude, jd_et, flags, serr);
}

void RevJul(double jd, int calendar, int* year, int* month, int* day, double* hours) {
  CleanVectorState();
  swe_revjul(jd, calendar, year, month, day, hours);
}

int DayOfWeek(double jd) {
  CleanVectorState();
  return swe_day_of_week(jd);
}

double DeltaT(double jd_ut) {
  CleanVectorState();
  return swe_deltat(jd_ut);
}

double SidTime(double jd_ut) {
  CleanVectorState();
  return swe_sidtime(jd_ut);
}

void CoTrans(double* from, double* to, double obliquity) {
  CleanVectorState();
  swe_cotrans(from, to, obliquity);
}

void SetEphePath(const char* folder) {
  CleanVectorState();
  swe_set_ephe_path(folder);
}

void SetTopo(double longitude, double latitude, double altitude) {
  CleanVectorState();
  swe_set_topo(longitude, latitude, altitude);
}

void Close() {
  CleanVectorState();
  swe_close();
}

char* GetPlanetName(int body, char* name) {
  CleanVectorState();
  return swe_get_planet_name(body, name);
}

char* Version(char* text) {
  CleanVectorState();
  return swe_version(text);
}

}  // namespace hy::swe
