#include "platform/forms/numbers.h"

#include <cmath>
#include <limits>

#include "platform/forms/runtime_error.h"

namespace forms {
namespace {

double roundHalfEven(double value) { return std::nearbyint(value); }  // default mode: to nearest even

template <class Int>
Int checked(double value) {
    const double r = roundHalfEven(value);
    if (!(r >= std::numeric_limits<Int>::min() && r <= std::numeric_limits<Int>::max()))
        throw RuntimeError(ErrorNumber::Overflow);
    return static_cast<Int>(r);
}

std::int16_t narrow16(std::int32_t value) {
    if (value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max())
        throw RuntimeError(ErrorNumber::Overflow);
    return static_cast<std::int16_t>(value);
}

}  // namespace

std::int32_t CLng(double value) { return checked<std::int32_t>(value); }
std::int16_t CInt(double value) { return checked<std::int16_t>(value); }

std::int16_t add16(std::int16_t a, std::int16_t b) { return narrow16(std::int32_t{a} + b); }
std::int16_t sub16(std::int16_t a, std::int16_t b) { return narrow16(std::int32_t{a} - b); }
std::int16_t mul16(std::int16_t a, std::int16_t b) { return narrow16(std::int32_t{a} * b); }

std::int32_t intDiv(double a, double b) {
    const std::int32_t divisor = CLng(b);
    if (divisor == 0) throw RuntimeError(ErrorNumber::DivisionByZero);
    const std::int32_t dividend = CLng(a);
    if (dividend == std::numeric_limits<std::int32_t>::min() && divisor == -1)
        throw RuntimeError(ErrorNumber::Overflow);
    return dividend / divisor;
}

}  // namespace forms
