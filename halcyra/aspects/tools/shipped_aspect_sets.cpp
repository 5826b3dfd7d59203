#include "halcyra/aspects/tools/shipped_aspect_sets.h"

namespace hy {
namespace {

enum Pos : int { kConj = 1, kOpp = 2, kTrine = 3, kSquare = 4, kSextile = 5, kSemiSquare = 6, kSesqui = 7,
                 kSemiSextile = 8, kQuincunx = 9 };

AspectSet Base(const std::string& description) {
  AspectSet set;
  LoadStandardAspectSet(set);
  set.Header.Description = description;
  set.Ratios.fill(1.0f);
  set.Ratios[0] = 0.0f;
  for (AspectDefinition& a : set.Aspects) a.Enabled = false;
  return set;
}

// Natal orbs (luminary, other) and progressed and transiting orbs, the same both directions.
void Enable(AspectSet& set, int position, double luminary, double other, double progressed, double transiting) {
  AspectDefinition& a = *set.At(position);
  a.Enabled = true;
  for (int direction = 0; direction <= 1; ++direction) {
    a.SetOrb(kOrbNatal, kOrbLuminary, direction, luminary);
    a.SetOrb(kOrbNatal, kOrbOther, direction, other);
    for (int column = 0; column <= 1; ++column) {
      a.SetOrb(kOrbProgressed, column, direction, progressed);
      a.SetOrb(kOrbTransiting, column, direction, transiting);
    }
  }
}

AspectSet Standard() {
  AspectSet set;
  LoadStandardAspectSet(set);
  set.Ratios.fill(1.0f);
  set.Ratios[0] = 0.0f;
  return set;
}

// A star is a point of light on the ecliptic: only the closest contacts count.
AspectSet Stars() {
  AspectSet set = Base("Fixed Stars: conjunctions, oppositions and parallels");
  Enable(set, kConj, 1.5, 1.0, 1.0, 1.0);
  Enable(set, kOpp, 1.5, 1.0, 1.0, 1.0);
  Enable(set, set.Count() - 1, 0.5, 0.5, 0.5, 0.5);
  Enable(set, set.Count(), 0.5, 0.5, 0.5, 0.5);
  return set;
}

// Arabic parts: the Ptolemaic aspects with small orbs.
AspectSet Parts() {
  AspectSet set = Base("Arabic Parts: Ptolemaic aspects, narrow orbs");
  Enable(set, kConj, 2.0, 2.0, 1.0, 1.0);
  Enable(set, kOpp, 2.0, 2.0, 1.0, 1.0);
  Enable(set, kTrine, 1.5, 1.5, 1.0, 1.0);
  Enable(set, kSquare, 1.5, 1.5, 1.0, 1.0);
  Enable(set, kSextile, 1.0, 1.0, 1.0, 1.0);
  return set;
}

// Asteroids and other extra points: the major aspects and the quincunx.
AspectSet Asteroids() {
  AspectSet set = Base("Asteroids and Others: major aspects");
  Enable(set, kConj, 3.0, 2.5, 1.0, 1.0);
  Enable(set, kOpp, 3.0, 2.5, 1.0, 1.0);
  Enable(set, kTrine, 2.5, 2.0, 1.0, 1.0);
  Enable(set, kSquare, 2.5, 2.0, 1.0, 1.0);
  Enable(set, kSextile, 2.0, 1.5, 1.0, 1.0);
  Enable(set, kQuincunx, 1.0, 1.0, 0.5, 0.5);
  Enable(set, set.Count() - 1, 1.0, 1.0, 1.0, 1.0);
  Enable(set, set.Count(), 1.0, 1.0, 1.0, 1.0);
  return set;
}

// The hyleg's dignitaries aspect it by the Ptolemaic aspects, each planet with its own moiety.
AspectSet Hyleg() {
  AspectSet set = Base("Hyleg: Ptolemaic aspects by planetary moieties");
  set.Header.OrbType = 1;
  set.Header.Moieties = true;
  Enable(set, kConj, 12.0, 12.0, 1.0, 1.0);
  Enable(set, kOpp, 12.0, 12.0, 1.0, 1.0);
  Enable(set, kTrine, 10.0, 10.0, 1.0, 1.0);
  Enable(set, kSquare, 10.0, 10.0, 1.0, 1.0);
  Enable(set, kSextile, 7.0, 7.0, 1.0, 1.0);
  // Ratios of the base orb: the lights widest, the inner planets narrowest.
  set.Ratios.fill(0.5f);
  set.Ratios[0] = 0.0f;
  set.Ratios[ChartPoint::kSun] = 1.25f;
  set.Ratios[ChartPoint::kMoon] = 1.0f;
  set.Ratios[ChartPoint::kMercury] = 0.58f;
  set.Ratios[ChartPoint::kVenus] = 0.58f;
  set.Ratios[ChartPoint::kMars] = 0.67f;
  set.Ratios[ChartPoint::kJupiter] = 0.75f;
  set.Ratios[ChartPoint::kSaturn] = 0.75f;
  set.Ratios[ChartPoint::kAscendant] = 0.5f;
  set.Ratios[ChartPoint::kMidheaven] = 0.5f;
  set.Ratios[ChartPoint::kPartOfFortune] = 0.5f;
  return set;
}

}  // namespace

std::vector<ShippedAspectSet> ShippedAspectSets() {
  return {{"standard.asp", Standard()}, {"stars.asp", Stars()},   {"parts.asp", Parts()},
          {"asteroid.asp", Asteroids()}, {"hyleg.asp", Hyleg()}};
}

}  // namespace hy
