#pragma once
// How many position and house calls the program has made of the ephemeris library in this run;
// the benchmarks read it to show how much a calculation asks of the library.
namespace hy {

long long& SwissLibraryCalls();

}  // namespace hy
