// The runtime's number rules: conversion to integers rounds to nearest with
// ties to even; 16-bit arithmetic raises Overflow instead of wrapping;
// integer division converts both operands first, then truncates.
#pragma once

#include <cstdint>

namespace forms {

// Nearest integer, ties to even; Overflow outside the 32-bit range.
std::int32_t CLng(double value);
// Nearest integer, ties to even; Overflow outside -32,768..32,767.
std::int16_t CInt(double value);

std::int16_t add16(std::int16_t a, std::int16_t b);
std::int16_t sub16(std::int16_t a, std::int16_t b);
std::int16_t mul16(std::int16_t a, std::int16_t b);

// `a \ b`: both operands converted to integers, quotient truncated;
// Division by zero when the divisor converts to 0.
std::int32_t intDiv(double a, double b);

}  // namespace forms
