/*
 * Computes primary directions: the arc of right ascension the sky must turn to bring one point to
 * another, and the date that arc stands for under a time key. A Speculum holds a point's
 * equatorial values and derives the rest on first use. One shared engine caches specula and solar
 * rates for the chart given to SetChart, which must come before a search. A report run sets the
 * engine, turns its period into a range of arcs, solves the arc for point and aspect, sign or
 * cusp, and stores hits inside the range. Angles are degrees; arithmetic is tropical, and 999
 * marks an arc that does not exist.
 */
#include "halcyra/primary/primary_directions.h"

#include <swephexp.h>

#include <algorithm>
#include <cmath>

#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/chart_angles.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/calc/zodiac.h"
#include "halcyra/dynamic/dynamic_points.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/degree_math.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/resource_strings.h"

namespace hy {

namespace {
// Indexes into the Longitude array of a chart slot.
constexpr int kAscendant = 22, kMidheaven = 23, kDescendant = 39, kImumCoeli = 40;
double Deg(double radians) { return RadToDeg(radians); }
// Zero gives 0, not 1: in RegioArc this drops the ascensional difference for a significator
// exactly on the meridian.
double Sgn(double x) { return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0); }
// Chart slots count from 1, so an unset slot 0 is refused.
bool ValidChart(int slot) { return slot >= 1 && slot <= kChartSlotCount; }
}  // namespace

// ---- Speculum ------------------------------------------------------------------------------------

void Speculum::Init(double right_ascension, double declination, double latitude, double ramc) {
  // Clearing computed_ makes the next getter run Compute again; without it a reused Speculum would
  // answer with the values of its former point.
  ra_ = right_ascension;
  decl_ = declination;
  lat_ = latitude;
  ramc_ = ramc;
  computed_ = false;
}

// Takes a tropical longitude and places it on the ecliptic with latitude 0. The cosine term goes
// first into ATan2, and Norm360 brings the right ascension to 0 to 360.
void Speculum::InitToZodiacPt(double longitude, int chart) {
  const ChartSlot& s = ChartTable(chart);
  const double e = s.Obliquity;
  Init(Norm360(Deg(ATan2(CosD(longitude), CosD(e) * SinD(longitude)))), Deg(ArcSin(SinD(e) * SinD(longitude))),
       s.LatitudeUsed, s.RAMC);
}

// Unlike InitToZodiacPt, this keeps the point's ecliptic latitude, so a body off the ecliptic gets
// its true declination. The chart's longitude has ZodiacOffset taken off first, because the
// conversion to the equator holds for tropical longitudes. The obliquity is worked out from the
// chart's date.
void Speculum::InitToChart(int chart, int point) {
  const ChartSlot& s = ChartTable(chart);
  const double lon = Norm360(s.Longitude[static_cast<std::size_t>(point)] - s.ZodiacOffset);
  const double b = s.Latitude[static_cast<std::size_t>(point)];
  const double e = ObliquityOfDate(JulianCenturies1900(s.JulianDayET));
  const double d = Deg(ArcSin(CosD(b) * SinD(e) * SinD(lon) + SinD(b) * CosD(e)));
  const double a = Norm360(Deg(ATan2(CosD(lon), SinD(lon) * CosD(e) - TanD(b) * SinD(e))));
  Init(a, d, s.LatitudeUsed, s.RAMC);
}

void Speculum::Compute() {
  computed_ = true;
  // 999 means not yet computed. These four cost more and are filled by their own getters on
  // demand, so they must be reset whenever the basic values change.
  zd_ = pole_ = ad_pole_ = oa_pole_ = 999.0;
  // The sine of the ascensional difference. Declination 20 at latitude 50 gives 0.364 * 1.192 =
  // 0.434, hence a difference of 25.7, a day semi-arc of 115.7 and a night one of 64.3. Beyond 1
  // in size the point never crosses the horizon.
  const double x = TanD(decl_) * TanD(lat_);
  if (std::fabs(x) <= 1.0) {
    circumpolar_ = false;
    ad_ = Deg(ArcSin(x));
    oa_ = Norm360(ra_ - ad_);
    od_ = Norm360(ra_ + ad_);
    dsa_ = 90 + ad_;
    nsa_ = 90 - ad_;
  } else {
    circumpolar_ = true;
    // NaN spreads through sums made with it, so a caller must ask CrossesHorizon first or test its
    // result with isfinite.
    ad_ = NotANumber;
    oa_ = od_ = ra_;
    // A negative product means declination and latitude lie in opposite hemispheres: the point
    // never rises and has no day arc. Otherwise it never sets and has no night arc.
    if (x < 0) { dsa_ = 0; nsa_ = 180; } else { dsa_ = 180; nsa_ = 0; }
  }
  // Positive while the point is east of the upper meridian, negative once it is west of it.
  umd_ = Norm180(ra_ - ramc_);
  // The mundane position counts 0 at the ascendant, 90 at the lower meridian, 180 at the
  // descendant and 270 at the upper meridian, in proportion to the semi-arc. A point 30 east of
  // the meridian with a day semi-arc of 120 stands at 30 / 120 * 90 + 270 = 292.5. A day semi-arc
  // of 0 fails this test, so the division by it is not reached.
  if (std::fabs(umd_) < dsa_)
    placidus_ = umd_ / dsa_ * 90 + 270;
  else
    placidus_ = nsa_ > 0 ? Norm180(umd_ + 180) / nsa_ * 90 + 90 : 90;  // never sets, on the lower meridian
}

double Speculum::AscensionalDifference() { Ensure(); return ad_; }
double Speculum::ObliqueAscension() { Ensure(); return oa_; }
double Speculum::ObliqueDescension() { Ensure(); return od_; }
double Speculum::DaySemiArc() { Ensure(); return dsa_; }
double Speculum::NightSemiArc() { Ensure(); return nsa_; }
double Speculum::UpperMeridianDistance() { Ensure(); return umd_; }
double Speculum::LowerMeridianDistance() { Ensure(); return Norm180(umd_ + 180); }
// Distance from the nearer meridian, upper or lower, from 0 to 90. The sign is lost;
// ZenithDistance goes back to the upper meridian distance to tell the two halves apart.
double Speculum::MeridianDistance() {
  Ensure();
  return std::fabs(umd_) < 90 ? std::fabs(umd_) : 180 - std::fabs(umd_);
}
double Speculum::PlacidusMundanePosition() { Ensure(); return placidus_; }
bool Speculum::CrossesHorizon() { Ensure(); return !circumpolar_; }

// Worked out once and kept until the next Compute. It is 0 for a point on the meridian and 90 for
// one on the equator six hours away from it, and Pole builds on it.
double Speculum::ZenithDistance() {
  Ensure();
  if (zd_ != 999.0) return zd_;
  const double md = MeridianDistance();
  if (md >= 90.0) {
    // On the six-o'clock circle tan(MD) has no value: the formula's limit.
    zd_ = 90 + Deg(std::atan(SinD(lat_) * TanD(decl_)));
    return zd_;
  }
  const double a = Deg(std::atan(CosD(lat_) * TanD(md)));
  const double b = Deg(std::atan(TanD(std::fabs(lat_)) * CosD(md)));
  // The size of the declination, counted negative when declination and latitude are in opposite
  // hemispheres. The formula itself then works with the absolute latitude.
  const double c = std::fabs(decl_) * Sgn(decl_ * lat_);
  const double d = std::fabs(umd_) < 90 ? b - c : b + c;
  const double e = Deg(std::atan(SinD(std::fabs(lat_)) * SinD(md) * TanD(d)));
  zd_ = e + a;
  return zd_;
}

// The pole runs from 0 on the meridian to the full latitude where the zenith distance is 90.
// Calling it fills the zenith distance as well.
double Speculum::Pole() {
  Ensure();
  if (pole_ == 999.0) pole_ = Deg(ArcSin(SinD(lat_) * SinD(ZenithDistance())));
  return pole_;
}

// The same relation as the plain ascensional difference, with the point's pole in place of the
// geographic latitude.
double Speculum::AscensionalDifferenceUnderPole() {
  Ensure();
  if (ad_pole_ == 999.0) ad_pole_ = Deg(ArcSin(TanD(decl_) * TanD(Pole())));
  return ad_pole_;
}

// West of the meridian, or on it, the difference is added; east of it, subtracted. The sum is not
// reduced: right ascension 355 with a difference of 10 in the west gives 365, so comparisons need
// Norm180 or Norm360.
double Speculum::ObliqueAscensionUnderPole() {
  Ensure();
  if (oa_pole_ == 999.0)
    oa_pole_ = umd_ <= 0 ? ra_ + AscensionalDifferenceUnderPole() : ra_ - AscensionalDifferenceUnderPole();
  return oa_pole_;
}

// ---- The engine ----------------------------------------------------------------------------------

PrimaryDirectionsClass::PrimaryDirectionsClass() = default;
PrimaryDirectionsClass::~PrimaryDirectionsClass() = default;

// The one engine of the program, built on first use. Chart, caches, settings and DRC are shared by
// its callers, so a call of SetChart changes the chart for them all.
PrimaryDirectionsClass& PrimaryDirections() {
  static PrimaryDirectionsClass engine;
  return engine;
}

// Turns a place in the displayed order into a rate key. Places outside 1 to 6 give key 6, which is
// therefore the seventh and last entry.
int PrimaryDirectionsClass::PrimaryRateKeyOrder(int position) {
  static const int keys[] = {0, 1, 2, 5, 3, 7, 4};
  return position >= 1 && position <= 6 ? keys[position] : 6;
}

// The inverse of PrimaryRateKeyOrder, so the two tables must be changed together: place 3 holds
// key 5, and key 5 is looked up as place 3. An unknown key lands on place 7.
int PrimaryDirectionsClass::LookupKeyOrderIndex(int key) {
  static const int pos[] = {7, 1, 2, 4, 6, 3, 7, 5};
  return key >= 1 && key <= 7 ? pos[key] : 7;
}

// Key 0 stands for the rate in force, as in the other name methods. Key 8, which the conversions
// treat like key 1, has no name and gives an empty string.
std::string PrimaryDirectionsClass::PrimaryRateName(int key) {
  if (key == 0) key = PrimaryRateKey;
  return key >= 1 && key <= 7 ? GetResString(620, key) : std::string();
}
std::string PrimaryDirectionsClass::PrimaryDirectionTypeName(int type) {
  if (type == 0) type = PrimaryDirectionType;
  return type >= 1 && type <= 2 ? GetResString(1000, type) : std::string();
}
std::string PrimaryDirectionsClass::PrimaryDirectionMethodName(int method) {
  if (method == 0) method = PrimaryDirectionMethod;
  return method >= 1 && method <= 2 ? GetResString(1010, method) : std::string();
}
std::string PrimaryDirectionsClass::ConverseMethodName(int method) {
  if (method == 0) method = ConverseMethod;
  return method == 1 ? "Classical Converse" : (method == 2 ? "Modern Converse" : std::string());
}

// The solar rates and the specula belong to one chart, so both are dropped with it. Call this
// again after the slot has been recalculated, even with the same number, or the old values stay in
// use.
void PrimaryDirectionsClass::SetChart(int slot) {
  chart_ = slot;
  rate_ra_ = rate_long_ = 0;
  ClearSpecula();
}

void PrimaryDirectionsClass::ClearSpecula() {
  for (auto& s : specula_) s.reset();
}

// Builds a point's speculum on first request and keeps it. The reference is good until
// ClearSpecula or SetChart; a point number past the table throws from at().
Speculum& PrimaryDirectionsClass::SpeculumOf(int point) {
  auto& s = specula_.at(static_cast<std::size_t>(point));
  if (!s) {
    s = std::make_unique<Speculum>();
    s->InitToChart(chart_, point);
  }
  return *s;
}

// Chart longitudes are stored as tropical longitude plus ZodiacOffset. With an offset of -24, a
// stored 10 is tropical 34.
double PrimaryDirectionsClass::Tropical(int point) const {
  const ChartSlot& s = ChartTable(chart_);
  return Norm360(s.Longitude[static_cast<std::size_t>(point)] - s.ZodiacOffset);
}

// Holds for points on the ecliptic, as does its inverse below; the obliquity must be the same in
// both for a round trip.
double PrimaryDirectionsClass::LongitudeToRA(double l, double e) {
  return Norm360(Deg(ATan2(CosD(l), SinD(l) * CosD(e))));
}
double PrimaryDirectionsClass::RAToLongitude(double a, double e) {
  return Norm360(Deg(ATan2(CosD(a), SinD(a) / CosD(e))));
}

// The arc that brings a point with this right ascension and ascensional difference to mundane
// position m. The factor k is the signed share of the semi-arc between m and the meridian of its
// half: 1 at m = 180 seen from above, 0 at 270, -1 at 360. For m = 315 and a difference of 30, the
// semi-arc is 120 and k is -0.5, so the point belongs 60 east of the meridian; one standing 90
// east has an arc of 30.
double PrimaryDirectionsClass::PlacidusArc(double ra, double ad, double m, double ramc) {
  double reference, sa, k;
  // Below the horizon the lower meridian and the night semi-arc apply.
  if (m < 180) {
    reference = Norm360(ramc + 180);
    sa = 90 - ad;
    k = 1 - m / 90;
  } else {
    reference = ramc;
    sa = 90 + ad;
    k = 3 - m / 90;
  }
  return Norm180(ra - reference + sa * k);
}

// The aspect is taken off the significator's mundane position, and the promissor's oblique
// ascension is compared with the result.
void PrimaryDirectionsClass::RegioArc(Speculum& prom, Speculum& sig, double offset, double& position,
                                      double& arc) {
  position = Norm360(sig.RegioMundanePosition() - offset);
  double s, adp;
  // With no offset the significator's own pole serves. An offset leaves its position circle, so
  // the other branch works from the chart's latitude and the distance of the shifted position from
  // the RAMC.
  if (offset == 0) {
    s = Sgn(sig.UpperMeridianDistance());
    adp = Deg(ArcSin(TanD(sig.Pole()) * TanD(prom.Declination())));
  } else {
    const ChartSlot& c = ChartTable(chart_);
    double x = Norm180(position - c.RAMC);
    if (std::fabs(x) >= 90) x = Norm180(x - 180);
    s = Sgn(x);
    x = std::fabs(x);
    adp = Deg(ArcSin(TanD(c.LatitudeUsed) * TanD(prom.Declination()) * SinD(x)));
  }
  const double oap = prom.RightAscension() - s * adp;
  arc = Norm180(oap - position);
}

void PrimaryDirectionsClass::PlacidusPointArc(int promissor, int significator, double offset, double& position,
                                              double& arc) {
  Speculum& sig = SpeculumOf(significator);
  Speculum& prom = SpeculumOf(promissor);
  // Placidus needs semi-arcs on both sides. On 999 the position is left as the caller set it.
  if (!sig.CrossesHorizon() || !prom.CrossesHorizon()) {
    arc = 999;
    return;
  }
  position = Norm360(sig.PlacidusMundanePosition() - offset);
  arc = PlacidusArc(prom.RightAscension(), prom.AscensionalDifference(), position, sig.RAMC());
}

void PrimaryDirectionsClass::PlacidusLongitudeArc(int point, double target, double& position, double& arc) {
  Speculum t;
  t.InitToZodiacPt(target, chart_);
  position = t.PlacidusMundanePosition();
  Speculum& p = SpeculumOf(point);
  arc = PlacidusArc(p.RightAscension(), p.AscensionalDifference(), position, ChartTable(chart_).RAMC);
}

// Treats both longitudes as bare ecliptic degrees without latitude, in tropical terms: lp is the
// promissor, ls the significator. Method 1 is Placidus, any other value goes by the significator's
// pole; 0 takes the method in force.
double PrimaryDirectionsClass::LongitudeToLongitudeArc(double lp, double ls, int method) {
  if (method == 0) method = PrimaryDirectionMethod;
  Speculum sig;
  sig.InitToZodiacPt(ls, chart_);
  const ChartSlot& c = ChartTable(chart_);
  const double e = c.Obliquity;
  const double ap = Norm360(Deg(ATan2(CosD(lp), CosD(e) * SinD(lp))));
  const double dp = Deg(ArcSin(SinD(e) * SinD(lp)));
  if (method == 1) {
    const double adp = Deg(ArcSin(TanD(dp) * TanD(c.LatitudeUsed)));
    return PlacidusArc(ap, adp, sig.PlacidusMundanePosition(), sig.RAMC());
  }
  const double adpole = Deg(ArcSin(TanD(sig.Pole()) * TanD(dp)));
  // The same east and west rule as in ObliqueAscensionUnderPole, with the significator's side of
  // the meridian deciding.
  const double oap = sig.UpperMeridianDistance() <= 0 ? ap + adpole : ap - adpole;
  return Norm180(oap - sig.RegioMundanePosition());
}

double PrimaryDirectionsClass::LongitudeToArc(double lp, int point, int method) {
  return ArcFromLongitude(lp, SpeculumOf(point), method);
}

// Differs from LongitudeToLongitudeArc in the significator, which comes as a finished speculum and
// so can carry latitude. That is why this one has to test for a significator that never rises or
// sets.
double PrimaryDirectionsClass::ArcFromLongitude(double lp, Speculum& sig, int method) {
  if (method == 0) method = PrimaryDirectionMethod;
  const ChartSlot& c = ChartTable(chart_);
  const double e = c.Obliquity;
  const double ap = Norm360(Deg(ATan2(CosD(lp), CosD(e) * SinD(lp))));
  const double dp = Deg(ArcSin(SinD(e) * SinD(lp)));
  if (method == 1) {
    if (!sig.CrossesHorizon()) return 999;
    const double adp = Deg(ArcSin(TanD(dp) * TanD(c.LatitudeUsed)));
    return PlacidusArc(ap, adp, sig.PlacidusMundanePosition(), sig.RAMC());
  }
  const double adpole = Deg(ArcSin(TanD(sig.Pole()) * TanD(dp)));
  const double oap = sig.UpperMeridianDistance() <= 0 ? ap + adpole : ap - adpole;
  return Norm180(oap - sig.RegioMundanePosition());
}

PrimaryDirectionsClass::Src PrimaryDirectionsClass::SrcOf(int type, int p1, double longitude) const {
  Src s;
  if (type == 0) {
    s.point = p1;
    s.trop = Tropical(p1);
  } else {
    // The sign of a stored longitude is a flag, not part of the angle; StoreDirection passes it on
    // separately as L < 0.
    s.trop = Norm360(std::fabs(longitude) - ChartTable(chart_).ZodiacOffset);
  }
  return s;
}

// Returns a copy, so what the caller derives from it does not get back into the cache. A Src
// without a point number becomes an ecliptic degree of latitude 0.
Speculum PrimaryDirectionsClass::SpecOf(const Src& s) {
  if (s.point > 0) return SpeculumOf(s.point);
  Speculum sp;
  sp.InitToZodiacPt(s.trop, chart_);
  return sp;
}

void PrimaryDirectionsClass::ZodiacalArc(int promissor, int significator, double aspect, int method, double& arc) {
  const double target = Norm360(Tropical(promissor) + aspect);
  arc = MakranskyZodiacal ? LongitudeToArc(target, significator, method)
                          : LongitudeToLongitudeArc(target, Tropical(significator), method);
}

// Method and type are in-out: a 0 is replaced by the setting in force, and the caller sees which
// one was used.
void PrimaryDirectionsClass::ComputeArc(int promissor, int significator, double aspect, double& position,
                                        int& method, int& type, double& arc) {
  if (method == 0) method = PrimaryDirectionMethod;
  if (type == 0) type = PrimaryDirectionType;
  ComputeArcSrc(Src{promissor, Tropical(promissor)}, Src{significator, Tropical(significator)}, aspect, position,
                method, type, arc);
}

void PrimaryDirectionsClass::ComputeArcSrc(Src prom, Src sig, double aspect, double& position, int method, int type,
                                           double& arc) {
  // Classical converse directs the significator to the promissor, so the two change places and the
  // rest of the method stays the same.
  if (ClassicalConverseOn()) std::swap(prom, sig);
  if (type == 1) {
    Speculum ps = SpecOf(prom), ss = SpecOf(sig);
    if (method == 1) {
      if (!ss.CrossesHorizon() || !ps.CrossesHorizon()) {
        arc = 999;
        return;
      }
      // In the mundane case the aspect is measured along the mundane circle from the significator,
      // not along the zodiac.
      position = Norm360(ss.PlacidusMundanePosition() - aspect);
      arc = PlacidusArc(ps.RightAscension(), ps.AscensionalDifference(), position, ss.RAMC());
    } else {
      RegioArc(ps, ss, aspect, position, arc);
    }
    return;
  }
  position = prom.trop;
  double target = Norm360(position + aspect);
  double x;
  if (!MakranskyZodiacal) {
    double ls = sig.trop;
    // After the swap the aspect would hang on the wrong body. Moving it from the target to the
    // other longitude keeps it with the original promissor.
    if (ClassicalConverseOn()) {
      ls = Norm360(ls + aspect);
      target = Norm360(target - aspect);
    }
    x = LongitudeToLongitudeArc(target, ls, method);
  } else {
    Speculum ss = SpecOf(sig);
    x = ArcFromLongitude(target, ss, method);
  }
  arc = x;
  // A directed longitude is the radix one less the arc: longitude 100 with an arc of 12 stands at
  // 88. GetDirectionsToRadix relies on this when it moves a position to another arc.
  position = Norm360(position - x);
}

void PrimaryDirectionsClass::ArcToLongitude(int point, double target, double& position, int& method, int& type,
                                            double& arc) {
  if (method == 0) method = PrimaryDirectionMethod;
  if (type == 0) type = PrimaryDirectionType;
  ArcToLongitudeSrc(Src{point, Tropical(point)}, target, position, method, type, arc);
}

// Arc of a point to a fixed tropical degree, used for sign and cusp ingresses. Classical converse
// turns the roles round: the degree is the promissor and the point the significator.
void PrimaryDirectionsClass::ArcToLongitudeSrc(const Src& pt, double target, double& position, int method, int type,
                                               double& arc) {
  Speculum ps = SpecOf(pt);
  if (ClassicalConverseOn()) {
    position = pt.trop;
    const double x = type == 2 ? LongitudeToLongitudeArc(target, position, method) : ArcFromLongitude(target, ps, method);
    arc = x;
    position = Norm360(position - x);
    return;
  }
  if (type == 1) {
    Speculum t;
    t.InitToZodiacPt(target, chart_);
    if (method == 1) {
      position = t.PlacidusMundanePosition();
      arc = PlacidusArc(ps.RightAscension(), ps.AscensionalDifference(), position, ChartTable(chart_).RAMC);
    } else {
      // The degree acts as the significator with no aspect, so its own pole is used.
      RegioArc(ps, t, 0, position, arc);
    }
    return;
  }
  position = pt.trop;
  const double x = LongitudeToLongitudeArc(position, target, method);
  arc = x;
  position = Norm360(position - x);
}

// Looks for the longitude whose arc to the point equals the given one. The arc changes roughly
// degree for degree with longitude, so taking the error off the longitude closes in on it. After
// 20 rounds the last value is returned even if the error is still above 0.001.
void PrimaryDirectionsClass::ComputeDirectionalPlace(int point, double arc, double start_longitude, int method,
                                                     int type, double& longitude) {
  if (method == 0) method = PrimaryDirectionMethod;
  if (type == 0) type = PrimaryDirectionType;
  // Tropical throughout; the result is given back in the chart's own zodiac, as its start.
  const double z = ChartTable(chart_).ZodiacOffset;
  const bool by_point = MakranskyZodiacal || type != 2;
  const double ls = Tropical(point);
  double l = Norm360(start_longitude - z);
  for (int i = 0; i < 20; ++i) {
    const double a = by_point ? LongitudeToArc(l, point, method) : LongitudeToLongitudeArc(l, ls, method);
    const double e = Norm180(a - arc);
    l -= e;
    if (std::fabs(e) < 0.001) break;
  }
  longitude = Norm360(l + z);
}

// A first guess for the iteration in MundanePositionToLongitude. For Placidus it interpolates
// between the angles that bound the quadrant: with the ascendant at 10 and the lower meridian at
// 110, m = 45 gives 100 * 0.5 + 10 = 60.
double PrimaryDirectionsClass::MundaneStartLongitude(double m, int method) {
  if (method != 1) return m;
  const double q = m / 90;
  int k = static_cast<int>(std::floor(q));
  if (k < 0) k = 0;
  // A position of exactly 360 would index past the tables; held at quadrant 3 its fraction becomes
  // 1, which is the ascendant again.
  if (k > 3) k = 3;
  const double f = q - k;
  static const int from[] = {kAscendant, kImumCoeli, kDescendant, kMidheaven};
  static const int to[] = {kImumCoeli, kDescendant, kMidheaven, kAscendant};
  const double a = Tropical(from[k]), b = Tropical(to[k]);
  return Norm360(Norm360(b - a) * f + a);
}

// Inverts the mundane position by adding the remaining error to the longitude, up to ten times.
// The result is tropical; PlaceOf adds the chart's offset.
void PrimaryDirectionsClass::MundanePositionToLongitude(double m, int method, double& longitude) {
  if (method == 0) method = PrimaryDirectionMethod;
  const double l0 = MundaneStartLongitude(m, method);
  double l = l0, d = 0;
  for (int i = 0; i < 10; ++i) {
    Speculum s;
    s.InitToZodiacPt(l, chart_);
    const double mm = method == 1 ? s.PlacidusMundanePosition() : s.RegioMundanePosition();
    d = Norm180(m - mm);
    l = Norm360(l + d);
    if (std::fabs(d) < 0.01) break;
  }
  // A last correction above 10 degrees means the search did not settle, and the first guess is the
  // better answer.
  longitude = std::fabs(d) <= 10 ? l : l0;
}

// Turns the RAMC until the ascendant reaches the target, which is given in the chart's own zodiac.
// It makes the given chart the engine's current one. When the search fails, date is left
// untouched.
void PrimaryDirectionsClass::DirectAscendant(int chart, double target, double& arc, double& date, bool& failed) {
  SetChart(chart);
  failed = true;
  const ChartSlot& s = ChartTable(chart);
  double d = Norm180(target - s.Longitude[kAscendant]);
  double ramc = s.RAMC, p = 0;
  arc = d;
  for (int i = 0; i < 1000; ++i) {
    // The step is scaled by how far the last one got. If the ascendant was 10 short, moved by 10
    // and is still 2 short, the factor is 10 / 8 = 1.25 and the next step 2.5. The first pass has
    // no earlier error and takes 1; two equal errors give 0 instead of a division by zero.
    const double factor = p == 0 ? 1.0 : (p == d ? 0.0 : std::fabs(p / (d - p)));
    ramc += d * factor;
    double asc = 0, mc = 0;
    CalcAscendantFromRAMC(ramc, s.Obliquity, s.LatitudeUsed, s.ZodiacOffset, asc, mc);
    p = d;
    d = Norm180(target - asc);
    arc = Norm180(ramc - s.RAMC);
    if (std::fabs(d) < 0.0001) {
      failed = false;
      break;
    }
  }
  if (failed) return;
  // Counts the arc forward from birth, so -5 becomes 355 before it is dated.
  arc = Norm360(arc);
  bool ok = true;
  date = DirectedDegreeToDate(arc, 0, &ok);
  if (!ok) failed = true;
}

// ---- Time keys -----------------------------------------------------------------------------------

void PrimaryDirectionsClass::SunAt(double jd_et, double& longitude, double& speed) const {
  double xx[6] = {0, 0, 0, 0, 0, 0};
  SwissCalc(jd_et, SE_SUN, SEFLG_SWIEPH | SEFLG_SPEED, xx, true);
  longitude = xx[0];
  speed = xx[3];
}

// The Sun's motion in right ascension over the day of birth, kept until SetChart; 0 means not yet
// computed.
double PrimaryDirectionsClass::NatalSolarRateRA() {
  if (rate_ra_ != 0) return rate_ra_;
  // Julian days begin at noon, so a half marks midnight. Birth at 2451545.3 rounds to 2451544 and
  // gives the span 2451544.5 to 2451545.5, which holds the birth.
  const double d = std::nearbyint(ChartTable(chart_).JulianDayET - 1);
  const double t1 = d + 0.5, t2 = t1 + 1;
  double l1, l2, v;
  SunAt(t1, l1, v);
  SunAt(t2, l2, v);
  // Norm360 keeps the difference right across 0 Aries: from 359.8 to 0.7 is 0.9.
  rate_ra_ = Norm360(LongitudeToRA(l2, ObliquityOfDate(JulianCenturies1900(t2))) -
                     LongitudeToRA(l1, ObliquityOfDate(JulianCenturies1900(t1))));
  return rate_ra_;
}

double PrimaryDirectionsClass::NatalSolarRateLong() {
  if (rate_long_ != 0) return rate_long_;
  const double d = std::nearbyint(ChartTable(chart_).JulianDayET - 1);
  const double t1 = d + 0.5, t2 = t1 + 1;
  double l1, l2, v;
  SunAt(t1, l1, v);
  SunAt(t2, l2, v);
  rate_long_ = Norm360(l2 - l1);
  return rate_long_;
}

// Newton's method from the birth position: the remaining distance divided by the current speed
// gives the days to move. Norm180 takes the shorter way round, so the passage found is the one
// nearest to the starting place, before or after birth.
double PrimaryDirectionsClass::SunLongitudeToDate(double target) {
  const ChartSlot& s = ChartTable(chart_);
  double j = s.JulianDayET;
  double l = Norm360(s.Longitude[3] - s.ZodiacOffset);
  double v = s.LongitudeSpeed[3];
  // The Sun's mean daily motion stands in when the chart holds no speed, since the step divides by
  // it.
  if (v == 0) v = 0.9856;
  for (int i = 0; i < 100; ++i) {
    const double step = Norm180(target - l) / v;
    j += step;
    // A ten-thousandth of a day is under nine seconds.
    if (std::fabs(step) < 0.0001) break;
    SunAt(j, l, v);
  }
  return j;
}

// Converts the arc to years by the key, then years to days from birth. An invalid chart returns 0
// and an unknown key the birth date, both with ok left true; ok may be null.
double PrimaryDirectionsClass::DirectedDegreeToDate(double arc, int key, bool* ok) {
  if (ok) *ok = true;
  if (!ValidChart(chart_)) return 0;
  if (key == 0) key = PrimaryRateKey;
  const ChartSlot& s = ChartTable(chart_);
  const double jd0 = s.JulianDayET;
  double years = 0;
  switch (key) {
    case 1: case 8: years = arc; break;
    case 2: years = arc * kPrimaryYearLength / 360; break;
    case 3: years = arc / NatalSolarRateRA(); break;
    case 4: {
      const double e0 = ObliquityOfDate(JulianCenturies1900(jd0));
      const double a0 = LongitudeToRA(Norm360(s.Longitude[3] - s.ZodiacOffset), e0);
      const double lt = RAToLongitude(std::fabs(arc) + a0, e0);
      // Each day the Sun takes after birth to cover the arc is one year of life.
      years = SunLongitudeToDate(lt) - jd0;
      break;
    }
    // The rate is 59.2 arc minutes a year, so an arc of 10 degrees makes 600 / 59.2 = 10.14 years.
    case 5: years = arc * 60 / 59.2; break;
    case 6:
      if (UserDirectionRate == 0) {
        // A rate of nought degrees a year has no date; the caller says so.
        if (ok) *ok = false;
        return jd0;
      }
      years = arc / UserDirectionRate;
      break;
    case 7: years = arc / NatalSolarRateLong(); break;
    default: years = 0;
  }
  return years * kPrimaryYearLength + jd0;
}

// The inverse of DirectedDegreeToDate, and each key must be changed in both. A user rate of 0
// gives an arc of 0 for any span.
double PrimaryDirectionsClass::YearsToDirectedDegree(double years, int key) {
  if (!ValidChart(chart_)) return 0;
  if (key == 0) key = PrimaryRateKey;
  const ChartSlot& s = ChartTable(chart_);
  switch (key) {
    case 1: case 8: return years;
    case 2: return years * 360 / kPrimaryYearLength;
    case 3: return NatalSolarRateRA() * years;
    case 4: {
      const double jd0 = s.JulianDayET;
      const double a0 = LongitudeToRA(Norm360(s.Longitude[3] - s.ZodiacOffset), ObliquityOfDate(JulianCenturies1900(jd0)));
      // One day after birth stands for one year. The Sun is followed forward for negative years
      // too, and the arc then gets its sign back.
      const double j1 = jd0 + std::fabs(years);
      double l1, v;
      SunAt(j1, l1, v);
      const double arc = Norm360(LongitudeToRA(l1, ObliquityOfDate(JulianCenturies1900(j1))) - a0);
      return years < 0 ? -arc : arc;
    }
    case 5: return years * 59.2 / 60;
    case 6: return UserDirectionRate * years;
    case 7: return NatalSolarRateLong() * years;
    default: return 0;
  }
}

void PrimaryDirectionsClass::DateRangeToArcs(double date1, double date2, double& arc1, double& arc2) {
  if (date1 > date2) std::swap(date1, date2);
  const double jd0 = ChartTable(chart_).JulianDayET;
  arc1 = YearsToDirectedDegree((date1 - jd0) / kPrimaryYearLength, 0);
  arc2 = YearsToDirectedDegree((date2 - jd0) / kPrimaryYearLength, 0);
  // Modern converse arcs are negative. Negating swaps the ends as well, so 10 to 12 becomes -12 to
  // -10 and the low end stays the low one for the range tests.
  if (ModernConverseOn()) {
    const double a = arc1;
    arc1 = -arc2;
    arc2 = -a;
  }
}

// ---- Directions to radix and ingresses -----------------------------------------------------------

namespace {
int HouseOf(int slot, double longitude) {
  const ChartSlot& s = ChartTable(slot);
  std::array<double, 12> cusps{};
  // The slot counts cusps from 1, the array for HousePosition from 0.
  for (int h = 1; h <= 12; ++h) cusps[static_cast<std::size_t>(h - 1)] = s.Cusps[static_cast<std::size_t>(h)];
  return HousePosition(Norm360(longitude), cusps);
}
}  // namespace

// The chart-zodiac longitude of a direction's position: itself for zodiacal directions, the
// ecliptic degree of the mundane position for mundane ones.
double PrimaryDirectionsClass::PlaceOf(double position) {
  const double z = ChartTable(chart_).ZodiacOffset;
  if (PrimaryDirectionType == 2) return Norm360(position + z);
  double l = 0;
  MundanePositionToLongitude(position, 0, l);
  return Norm360(l + z);
}

void PrimaryDirectionsClass::StoreDirection(int p, int s, int a, double arc, double position, int code) {
  DynamicReportClass& r = *DRC;
  DynamicPointSet& set = r.PointSet();
  const ChartSlot& c = ChartTable(chart_);
  // Positions are tropical longitudes for zodiacal directions but mundane positions for the
  // others, so the chart's offset is added to the former alone.
  const bool zodiacal = PrimaryDirectionType == 2;
  // The letters for code 0, 1, -1 and 2: exact, the far edge of the orb, the near edge, and
  // already within orb at the period's start.
  const char* sym = code == 0 ? "X" : code == 1 ? "L" : code == -1 ? "E" : "B";
  // An orb entered before the period began is dated at the period's start, whichever way the
  // arcs run.
  const double date = code == 2 ? r.JulDayStart() : DirectedDegreeToDate(std::fabs(arc), 0);
  const double shown = zodiacal ? Norm360(position + c.ZodiacOffset) : position;
  const DynamicPoint* dp = set.DynP(p);
  // In classical converse the chart point stays at its radix place and the other one moves, so the
  // radix longitude goes into the first half of the line and the directed position into the
  // second.
  if (ClassicalConverseOn() && dp->PType() == 0) {
    const int P = dp->P1();
    const double lp = c.Longitude[static_cast<std::size_t>(P)];
    r.StoreTransits(p, a, s, sym, lp, c.LongitudeSpeed[static_cast<std::size_t>(P)] < 0, true, shown, false,
                    zodiacal, HouseOf(chart_, lp), HouseOf(chart_, PlaceOf(position)), date, 7);
    return;
  }
  const double L = set.RP(s)->Longitude();
  // The negative sign of the radix longitude is split off as a flag and the angle stored without
  // it.
  r.StoreTransits(p, a, s, sym, shown, false, zodiacal, std::fabs(L), L < 0, true, HouseOf(chart_, PlaceOf(position)),
                  HouseOf(chart_, std::fabs(L)), date, 7);
}

// The second point is a code: 200 plus the sign or 100 plus the house. The roles turn round in
// classical converse as in StoreDirection.
void PrimaryDirectionsClass::StoreIngress(int p, int second, double arc, double position, double boundary, bool house,
                                          int h) {
  DynamicReportClass& r = *DRC;
  const ChartSlot& c = ChartTable(chart_);
  const bool zodiacal = PrimaryDirectionType == 2;
  const double date = DirectedDegreeToDate(std::fabs(arc), 0);
  const double shown = zodiacal ? Norm360(position + c.ZodiacOffset) : position;
  const DynamicPoint* dp = r.PointSet().DynP(p);
  if (ClassicalConverseOn() && dp->PType() == 0) {
    const int P = dp->P1();
    const double lp = c.Longitude[static_cast<std::size_t>(P)];
    r.StoreTransits(p, 1, second, house ? "H" : "S", lp, c.LongitudeSpeed[static_cast<std::size_t>(P)] < 0, true,
                    shown, false, zodiacal, HouseOf(chart_, lp), house ? h : HouseOf(chart_, PlaceOf(position)), date,
                    7);
    return;
  }
  // For a cusp the house is known from the search; looking it up from a longitude lying exactly on
  // the cusp could give the neighbour.
  const int hb = house ? h : HouseOf(chart_, boundary);
  r.StoreTransits(p, 1, second, house ? "H" : "S", shown, false, zodiacal, boundary, false, true, hb, hb, date, 7);
}

// The directed and radix points of a search: those of the dynamic run that started it, else
// every point of the set. The run appends twelve chart points after the chosen ones for
// its own lines (eclipses, void of course), and a merged report keeps the points of its earlier
// runs: neither is directed.
PrimaryDirectionsClass::RunPoints PrimaryDirectionsClass::PointsToSearch(DynamicPointSet& set) const {
  RunPoints r = run_points_.value_or(RunPoints{1, set.DynPointCount(), 1, set.RadixPointCount()});
  // The stored range may reach past the points the set now has; the ends are cut to it, and a
  // range that ends before it begins simply runs no loop.
  r.LastDirected = std::min(r.LastDirected, set.DynPointCount());
  r.LastRadix = std::min(r.LastRadix, set.RadixPointCount());
  return r;
}

void PrimaryDirectionsClass::GetDirectionsToRadix(DynamicReportClass& report, bool orb_events) {
  DRC = &report;
  DynamicPointSet& set = report.PointSet();
  // Must be matched by PopWriteTime at the end.
  report.PushWriteTime(true);
  double low = 0, high = 0;
  DateRangeToArcs(report.JulDayStart(), report.JulDayEnd(), low, high);
  // The arc of the period's start: the low end, or the high one when modern converse runs the
  // arcs backwards.
  const double start_arc = ModernConverseOn() ? high : low;
  const AspectTablesState& tables = AspectTables();
  const AspectSet& aspects = tables.Active;
  const bool ratios = (aspects.Header.OrbType & 1) != 0;
  // With orb events the three passes are the edge before, the exact aspect and the edge after;
  // without them there is just the exact one, and the test for the period's start cannot apply.
  const int kmin = orb_events ? -1 : 0, kmax = orb_events ? 1 : 0;
  const int type = PrimaryDirectionType, method = PrimaryDirectionMethod;
  const RunPoints run = PointsToSearch(set);
  for (int p = run.FirstDirected; p <= run.LastDirected; ++p) {
    const DynamicPoint* dp = set.DynP(p);
    if (!dp) continue;
    const Src prom = SrcOf(dp->PType(), dp->P1(), dp->Longitude());
    for (int s = run.FirstRadix; s <= run.LastRadix; ++s) {
      const DynamicPoint* rp = set.RP(s);
      if (!rp) continue;
      // A point is not directed to its own radix place.
      if (rp->PType() == dp->PType() && rp->P1() == dp->P1() && rp->P2() == dp->P2()) continue;
      const Src sig = SrcOf(rp->PType(), rp->P1(), rp->Longitude());
      bool luminary = rp->PType() == 0 && (rp->P1() == 3 || rp->P1() == 1);
      const double ratio = rp->PType() == 0 && rp->P1() >= 1 && rp->P1() <= kMaxPoints
                               ? aspects.Ratios[static_cast<std::size_t>(rp->P1())]
                               : 1.0;
      double factor = 1.0;
      // With this orb type the luminary orb is used for all radix points and scaled by the ratio
      // of the point.
      if (ratios) {
        luminary = true;
        factor = ratio;
      }
      for (int a = 1; a <= tables.NumLongitudeAspects; ++a) {
        const AspectDefinition* def = aspects.At(a);
        if (!def || !def->Enabled) continue;
        // Aspects 1 and 2 are searched on one side; the others at both minus and plus their angle,
        // so 60 gives -60 and +60.
        const int sides = (a == 1 || a == 2) ? 1 : 2;
        for (int side = 0; side < sides; ++side) {
          const double sigma = side == 0 ? -1.0 : 1.0;
          double prev_pos = 0, prev_arc = 0;
          for (int k = kmin; k <= kmax; ++k) {
            double angle = sigma * def->Angle;
            if (k != 0) {
              // Shifts the angle to the edge of the orb: an aspect of 90 with an orb of 1 is tried
              // at -91, -90 and -89 on the minus side.
              double o = k * factor * def->OrbOf(kOrbTransiting, luminary ? kOrbLuminary : kOrbOther, kOrbApplying);
              // A zero orb would make the three angles the same; the tiny one keeps them apart.
              if (o == 0) o = k * 0.0002;
              angle += o;
            }
            double position = 0, arc = 999;
            ComputeArcSrc(prom, sig, angle, position, method, type, arc);
            if (std::isfinite(arc) && arc >= low && arc <= high) StoreDirection(p, s, a, arc, position, k);
            // Catches an orb that is already open when the period begins: two neighbouring arcs,
            // say 9.5 and 10.5, lie on either side of a starting arc of 10. The strict lower bound
            // means the arcs differ, so the division below is defined. An arc that falls exactly
            // on the start has been stored by the line above and is not repeated.
            if (k != kmin && std::isfinite(arc) && std::isfinite(prev_arc) && arc != 999 && prev_arc != 999 &&
                std::min(prev_arc, arc) < start_arc && start_arc <= std::max(prev_arc, arc) &&
                !(arc >= low && arc <= high && arc == start_arc)) {
              double at;
              if (type == 2)
                at = Norm360(position + arc - start_arc);
              else
                at = prev_pos + (position - prev_pos) * (start_arc - prev_arc) / (arc - prev_arc);
              // Code 2 makes StoreDirection date the line at the period's start.
              StoreDirection(p, s, a, start_arc, at, 2);
            }
            prev_pos = position;
            prev_arc = arc;
          }
        }
      }
    }
  }
  report.PopWriteTime();
}

void PrimaryDirectionsClass::GetIngresses(DynamicReportClass& report, bool signs, bool houses) {
  if (!signs && !houses) return;
  DRC = &report;
  DynamicPointSet& set = report.PointSet();
  report.PushWriteTime(true);
  double low = 0, high = 0;
  DateRangeToArcs(report.JulDayStart(), report.JulDayEnd(), low, high);
  const ChartSlot& c = ChartTable(chart_);
  const double z = c.ZodiacOffset;
  const int type = PrimaryDirectionType, method = PrimaryDirectionMethod;
  const RunPoints run = PointsToSearch(set);
  for (int p = run.FirstDirected; p <= run.LastDirected && signs; ++p) {
    const DynamicPoint* dp = set.DynP(p);
    if (!dp) continue;
    const Src pt = SrcOf(dp->PType(), dp->P1(), dp->Longitude());
    // A direct arc carries the point backwards through the zodiac, so it comes into sign s over
    // the sign's end; a converse one comes in over its beginning. For s = 2 that is 60 or 30. The
    // end of sign 12 is reduced from 360 to 0.
    for (int s = 1; s <= 12; ++s) {
      // The sign boundaries of the chart's own zodiac, worked in tropical longitude.
      const double boundary = Converse ? (s - 1) * 30.0 : Norm360(s * 30.0);
      double position = 0, arc = 999;
      ArcToLongitudeSrc(pt, Norm360(boundary - z), position, method, type, arc);
      // ArcToLongitudeSrc can build its arc from the NaN difference of a point that never crosses
      // the horizon, hence the finite test.
      if (std::isfinite(arc) && arc >= low && arc <= high) StoreIngress(p, 200 + s, arc, position, boundary, false, 0);
    }
  }
  for (int p = run.FirstDirected; p <= run.LastDirected && houses; ++p) {
    const DynamicPoint* dp = set.DynP(p);
    if (!dp) continue;
    const Src pt = SrcOf(dp->PType(), dp->P1(), dp->Longitude());
    for (int h = 1; h <= 12; ++h) {
      // The same rule for houses: direct motion enters house h over the next cusp, with house 12
      // wrapping round to cusp 1.
      const double boundary = c.Cusps[static_cast<std::size_t>(Converse ? h : (h % 12) + 1)];
      double position = 0, arc = 999;
      ArcToLongitudeSrc(pt, Norm360(boundary - z), position, method, type, arc);
      if (std::isfinite(arc) && arc >= low && arc <= high) StoreIngress(p, 100 + h, arc, position, boundary, true, h);
    }
  }
  report.PopWriteTime();
}

void RunPrimaryDirectionsForReport(DynamicReportClass& report, int radix_slot, bool enter_leave, bool signs,
                                   bool houses) {
  PrimaryDirectionsClass& e = PrimaryDirections();
  const DynamicSelection& sel = CurrentDynamicSelection();
  if (sel.DirnMethod != 5 && sel.DirnMethod != 8) return;  // van Dam runs inside the position loop
  e.DRC = &report;
  // Drops the caches of the chart used before, so it has to come ahead of the searches.
  e.SetChart(radix_slot);
  // Method 8 is zodiacal and method 5 mundane. The chart, this type and Converse stay set on the
  // shared engine after the run; the rate is put back.
  e.PrimaryDirectionType = sel.DirnMethod == 8 ? 2 : 1;
  e.Converse = sel.EventFlags[15] != 0;
  // The run's own rate, as its header names it: a change in the preferences while the run goes on
  // is for the next run.
  // The preferences' own values come back afterwards, unless the preferences set new ones meanwhile.
  struct KeptRate {
    PrimaryDirectionsClass& e;
    int key = e.PrimaryRateKey, used_key = 0;
    double rate = e.UserDirectionRate, used_rate = 0;
    // Being a destructor, it also covers the early return below. If the run used key 3 and the
    // preferences have meanwhile set 7, the values no longer match and 7 stays.
    ~KeptRate() {
      if (e.PrimaryRateKey == used_key && e.UserDirectionRate == used_rate)
        e.PrimaryRateKey = key, e.UserDirectionRate = rate;
    }
  } kept{e};
  if (DynamicRunList().size() >= 2) {
    const DynamicRunSettings& run = DynamicRunList().back();
    // A key outside 1 to 7 leaves the one from the preferences in force, while the user rate is
    // taken over in any case.
    if (run.PrimaryRateKey >= 1 && run.PrimaryRateKey <= 7) e.PrimaryRateKey = run.PrimaryRateKey;
    e.UserDirectionRate = run.UserDirRate;
  }
  // Must follow the assignments above: these are the values the destructor compares with to see
  // whether somebody else has changed the rate.
  kept.used_key = e.PrimaryRateKey;
  kept.used_rate = e.UserDirectionRate;
  // Checked before searching because a zero rate would squeeze the whole period into an arc of 0,
  // and the storing methods do not ask DirectedDegreeToDate whether it succeeded.
  if (e.PrimaryRateKey == 6 && e.UserDirectionRate == 0) {
    const std::string text =
        "The rate for user directions is 0: primary directions cannot be dated. Set a rate in the preferences.";
    if (DynamicHooks().ShowMessage)
      DynamicHooks().ShowMessage(text, "Primary Directions");
    else
      ShowMessage(text, 48, "Primary Directions");
    return;
  }
  if (DynamicRunList().size() >= 2) {
    const DynamicRunSettings& run = DynamicRunList().back();
    // The run's transiting points come first and are skipped. With FirstDynamic 1, ten transits
    // and five progressed points, the directed ones are 11 to 15; with no progressed points the
    // range is empty.
    const int first = run.FirstDynamic + run.TransitCount;
    e.run_points_ = PrimaryDirectionsClass::RunPoints{first, first + run.ProgressedCount - 1, run.FirstRadix,
                                                      run.FirstRadix + run.RadixCount - 1};
  }
  e.GetDirectionsToRadix(report, enter_leave);
  e.GetIngresses(report, signs, houses);
  // Later searches outside a report run then go back to the whole point set.
  e.run_points_.reset();
}

void InstallPrimaryDirections() {
  // Starts from the services already installed and replaces one entry, so the hooks set by others
  // are kept.
  DynamicServices s = DynamicHooks();
  s.PrimaryDirections = RunPrimaryDirectionsForReport;
  SetDynamicServices(std::move(s));
}

}  // namespace hy
