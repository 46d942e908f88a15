// A speech library that gives images back but makes none: its synthesis
// entry point is missing.

#include <cstdlib>

extern "C" __attribute__((visibility("default"))) void AquesTalk_FreeWave(const unsigned char* wave) {
  std::free(const_cast<unsigned char*>(wave));
}
