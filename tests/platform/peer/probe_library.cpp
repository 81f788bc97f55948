// A small library that the module tests load by device path.

#include <cstdint>

extern "C" int ProbeAnswer() { return 42; }

// Whether objects of the library are alive, as its users say (0 answers
// that it may be unloaded, 1 that it may not).
namespace {
int g_busy = 0;
}
extern "C" void ProbeSetBusy(int busy) { g_busy = busy; }
extern "C" int32_t DllCanUnloadNow() { return g_busy ? 1 : 0; }
