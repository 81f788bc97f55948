// A library whose name matches the shaping library's but which has neither
// of its entry points.
extern "C" __attribute__((visibility("default"))) int NotAShaper() { return 0; }
