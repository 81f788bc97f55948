// A shaping library that writes only within the buffer it is given but
// reports more units than that: the caller must not believe it.
extern "C" __attribute__((visibility("default"))) int StringShape(void*, const char16_t* text, int length,
                                                                  char16_t* out, int) {
  for (int i = 0; i < length; ++i) out[i] = text[length - 1 - i];
  return 2 * length + 7;
}

extern "C" __attribute__((visibility("default"))) int StringShapeAndWrap(void*, const char16_t*, int,
                                                                         char16_t* out, int capacity, int, int) {
  for (int i = 0; i < capacity; ++i) out[i] = u'w';
  return capacity + 10;
}
