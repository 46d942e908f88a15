/*
 * Math helpers over the standard library, with float functions computed in double where shown and
 * integer conversions through DoubleToInt's range check.
 */
#include "runtime/platform/base/NumberHelpers.h"

#include <cmath>

void SinCos(float angle, float* sine, float* cosine) {
  const double a = angle;
  *sine = static_cast<float>(std::sin(a));
  *cosine = static_cast<float>(std::cos(a));
}

int32_t AbsInt(int32_t value) {
  const uint32_t u = static_cast<uint32_t>(value);
  // Negating in unsigned avoids signed overflow: INT32_MIN becomes 0x80000000, which casts back to
  // INT32_MIN.
  return static_cast<int32_t>(value < 0 ? 0u - u : u);
}

float AbsFloat(float value) { return std::fabs(value); }

// A float widens exactly to double, so the same range check applies.
int32_t FloatToInt(float value) { return DoubleToInt(static_cast<double>(value)); }

IntRect RectDToRect(double left, double top, double right, double bottom) {
  return IntRect{DoubleToInt(left), DoubleToInt(top), DoubleToInt(right), DoubleToInt(bottom)};
}

float SqrtFloat(float value) { return std::sqrt(value); }
