#pragma once
// Number helpers. Conversions to integers truncate toward zero; a value that
// does not fit (or is not a number) gives INT32_MIN, as the processor's own
// conversion does, never the undefined result of a bare cast.

#include <cstdint>

#include "runtime/platform/base/IntRect.h"

void SinCos(float angle, float* sine, float* cosine);
int32_t AbsInt(int32_t value);  // AbsInt(INT32_MIN) is INT32_MIN
float AbsFloat(float value);
int32_t FloatToInt(float value);
// Inline: the layer converts a pen or a position per character.
inline int32_t DoubleToInt(double value) {
  // Truncation keeps values in (-2^31 - 1, 2^31); NaN fails both tests.
  if (value > -2147483649.0 && value < 2147483648.0) return static_cast<int32_t>(value);
  return INT32_MIN;
}
// The nearest value a signed 32-bit integer holds.
inline int32_t ClampToInt(int64_t value) {
  return static_cast<int32_t>(value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : value);
}
IntRect RectDToRect(double left, double top, double right, double bottom);
float SqrtFloat(float value);
