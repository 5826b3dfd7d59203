#include "halcyra/calc/house_systems.h"

#include <swephexp.h>

#include <cmath>

#include "halcyra/calc/angle_math.h"
#include "halcyra/calc/library_calls.h"
#include "halcyra/foundation/message_box.h"

namespace hy {

using namespace calc_math;

namespace {

constexpr char kEqualSwitchText[] =
    "Switching to the Equal house system (latitude above the Arctic Circle), though the selected house "
    "system will continue to be displayed on the chart.";

bool SwitchesAtHighLatitude(int code) {
  switch (code) {
    case 1: case 2: case 3: case 5: case 6: case 7: case 8: case 27: case 28:
      return true;
    default:
      return false;
  }
}

// Start of an equal system, or NaN when the point it starts from was not calculated.
double EqualStart(const ChartSlot& s, int code) {
  auto point = [&](int p) { return s.Longitude[p] < 0 ? std::nan("") : s.Longitude[p]; };
  auto sign_start = [](double lon) { return std::isnan(lon) ? lon : 30.0 * (SignOfLongitude(lon) - 1); };
  switch (code) {
    case 9: return point(22);
    case 10: return 0.0;
    case 11: return sign_start(point(3));
    case 12: return point(3);
    case 13: return point(1);
    case 14: case 15: case 16: case 17: case 18: case 19: case 20: case 21: return point(code - 9);
    case 22: return point(20);
    case 23: return Norm360(point(24) + 180.0);
    case 24: return point(25);
    case 25: return FMod(point(23) + 90.0, 360.0);
    case 26: return sign_start(point(22));
    case 29: return point(26);
    case 30: return FMod(point(22) - 15.0, 360.0);
    case 31: return sign_start(point(26));
    case 32: return Norm360(point(20) + 180.0);
    default: return std::nan("");
  }
}

void FillEqual(ChartSlot& s, double start) {
  for (int i = 1; i <= 12; ++i) s.Cusps[i] = FMod(start + 30.0 * (i - 1), 360.0);
}

// The error path: Equal houses from the Ascendant, or from 0 Aries when even that is not a number.
void FallBackToEqual(ChartSlot& s) {
  s.CuspOneIsAscendant = false;
  s.CuspTenIsMidheaven = false;
  double asc = s.Longitude[22];
  if (std::isfinite(asc) && asc >= 0) {
    FillEqual(s, asc);
    s.CuspOneIsAscendant = true;
  } else {
    FillEqual(s, 0.0);
  }
}

bool CuspsFinite(const ChartSlot& s) {
  for (int i = 1; i <= 12; ++i)
    if (!std::isfinite(s.Cusps[i])) return false;
  return true;
}

}  // namespace

bool& EqualSwitchShown() {
  static bool shown = false;
  return shown;
}

bool IsEqualHouseSystem(int code) { return (code >= 9 && code <= 26) || (code >= 29 && code <= 32); }

char SwissHouseLetter(int code) {
  switch (code) {
    case 1: return 'C';
    case 2: return 'K';
    case 3: return 'X';
    case 4: return 'M';
    case 5: return 'P';
    case 6: return 'O';
    case 7: return 'R';
    case 8: return 'T';
    case 27: return 'S';
    case 28: return 'B';
    default: return 0;
  }
}

void CalcHouses(ChartSlot& s, double r, double e, double f, int code, double z) {
  if (SwitchesAtHighLatitude(code) && std::fabs(e) + std::fabs(f) >= 89.99) {
    code = 9;
    if (!EqualSwitchShown()) {
      EqualSwitchShown() = true;
      ShowMessage(kEqualSwitchText, kMbOk | kMbIconInformation, "Halcyra");
    }
  } else {
    EqualSwitchShown() = false;
  }

  if (code < 1 || code > 32) {
    ShowMessage("Unrecognised house system", kMbIconStop, "Sub CalcHouses");
  } else if (char letter = SwissHouseLetter(code)) {
    double cusps[37] = {0};
    double ascmc[10] = {0};
    ++SwissLibraryCalls();
    if (swe::HousesArmc(r, f, e, letter, cusps, ascmc) < 0) {
      FallBackToEqual(s);
      return;
    }
    for (int i = 1; i <= 12; ++i) s.Cusps[i] = FMod(cusps[i] + z, 360.0);
    switch (code) {
      case 3:
        s.CuspOneIsAscendant = false;
        s.CuspTenIsMidheaven = true;
        break;
      case 4:
      case 27:
        s.CuspOneIsAscendant = false;
        s.CuspTenIsMidheaven = false;
        break;
      case 8:
        s.CuspOneIsAscendant = true;
        // In the circumpolar zone the Midheaven may trail the Ascendant and become cusp 4.
        s.CuspTenIsMidheaven = SignedMod(s.Longitude[22] - s.Longitude[23], 360.0) > 0;
        break;
      default:
        s.CuspOneIsAscendant = true;
        s.CuspTenIsMidheaven = true;
        break;
    }
  } else {
    double start = EqualStart(s, code);
    if (!std::isfinite(start)) {
      FallBackToEqual(s);
      return;
    }
    FillEqual(s, start);
    s.CuspOneIsAscendant = code == 9;
    s.CuspTenIsMidheaven = code == 25;
  }

  if (s.CuspOneIsAscendant) s.Cusps[1] = s.Longitude[22];
  if (s.CuspTenIsMidheaven) s.Cusps[10] = s.Longitude[23];
  if (!CuspsFinite(s)) FallBackToEqual(s);
}

double PlacidusCusp(int selector, double& h, double divisor, double r, double e, double f) {
  double s = selector == 1 ? 1.0 : -1.0;
  for (int i = 0; i < 21; ++i) {
    double a = ACos(s * SinD(h) * TanD(e) * TanD(f));
    double d = RadToDeg(a / divisor);
    double next = selector != 1 ? r + d : r + 180.0 - d;
    double change = std::fabs(next - h);
    h = next;
    if (!(change >= 1.1574074074074074e-06)) break;  // converged, or not a number
  }
  double c = RadToDeg(ATan2(CosD(e), TanD(h)));
  if (c < 0) c += 180.0;
  if (SinD(h) < 0) c += 180.0;
  return c;
}

int HouseOfLongitude(double lon, const HouseArray<double>& c) {
  double d = FMod(lon - c[1], 360.0);
  // A longitude or cusp that is not a number (a point that was not calculated) lies in house 1.
  if (!(d >= 0.0 && d < 360.0)) d = 0.0;
  int h = static_cast<int>(d / 30.0) + 1;
  if (h < 1 || h > 12) h = 1;
  // The walk settles within a few steps for cusps in zodiacal order; it is bounded so that cusps
  // out of order cannot keep it going.
  for (int step = 0; step < 24; ++step) {
    int n = h == 12 ? 1 : h + 1;
    double a = FMod(lon - c[h], 360.0);
    double b = FMod(lon - c[n], 360.0);
    if (a < 180.0 && b > 180.0) return h;
    if (a >= 180.0)
      h = h == 1 ? 12 : h - 1;
    else
      h = n;
  }
  // Cusps out of order: the house whose forward arc holds the longitude.
  for (h = 1; h <= 12; ++h) {
    int n = h == 12 ? 1 : h + 1;
    if (FMod(lon - c[h], 360.0) < FMod(c[n] - c[h], 360.0)) return h;
  }
  return 1;
}

bool CuspsInOrder(const ChartSlot& s) {
  for (int i = 1; i <= 12; ++i) {
    int n = i == 12 ? 1 : i + 1;
    if (SignedMod(s.Cusps[n] - s.Cusps[i], 360.0) < 0) return false;
  }
  return true;
}

void CalcHousePlacements(ChartSlot& slot, const ChartSlot& cusp_slot, int cusp_slot_number, int point_count) {
  for (int p = 1; p <= point_count && p <= kMaxPoints; ++p)
    slot.House[p] = static_cast<std::int16_t>(HouseOfLongitude(slot.Longitude[p], cusp_slot.Cusps));
  slot.HouseSourceSlot = static_cast<std::int16_t>(cusp_slot_number);
}

double SolveVanDamArc(double x, double a, double b, double c) {
  for (int i = 0; i < 100; ++i) {
    double y = (RadToDeg(ArcSin(SinD(x) * a)) + 90.0) * c + b;
    double change = y - x;
    x = y;
    if (std::fabs(change) < 1e-10) break;
  }
  return x;
}

}  // namespace hy
