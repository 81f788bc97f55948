// A small library that the module tests load by device path.

extern "C" int ProbeAnswer() { return 42; }
