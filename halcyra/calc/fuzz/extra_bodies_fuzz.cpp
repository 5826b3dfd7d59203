// Extra-body (".dat") and element (".ELM") files: any bytes are read as both, and the bodies read
// are placed for a few moments.
#include <cstdint>
#include <string>
#include <vector>

#include "halcyra/calc/element_bodies.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/chartfiles/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hy::fuzz::QuietMessages();
  const std::string bytes = hy::fuzz::Bytes(data, size);
  std::vector<hy::ExtraBodyRecord> bodies;
  int count = 0;
  if (hy::ParseExtraBodiesText(hy::fuzz::WriteInput("fuzz.dat", bytes), bodies, count)) {
    std::vector<hy::BodyPosition> positions;
    for (int coordinates : {0, 1}) {
      for (double T : {-5.0, 1.2, 3.0}) {
        hy::CalcExtraBodyPositions(T, 0.0, coordinates, count, bodies, positions, 0);
      }
    }
  }
  const std::string element = hy::fuzz::WriteInput("fuzz.ELM", bytes);
  for (double jd : {2451545.0, 2415020.5, 2488069.5}) {
    std::string name;
    hy::StateVector state{};
    hy::ReadElementFileState(element, jd, name, state);
  }
  hy::ResetElementState();
  return 0;
}
