// Turns the values the calculator window shows into text: the result of an
// evaluation, a recalled memory value, a result shown again after the display
// mode or the precision changed. Every text it makes reads back through the
// engine's number reader: an optional "-", digits, the decimal separator and an
// optional "E" with a sign and digits.
//
// Only the user-interface thread calls these functions.
#pragma once

#include <cstdint>

// 0: fixed form where the value allows it, exponent form otherwise;
// 1: always the exponent form.
extern std::uint8_t exponentDisplay;
// -1: six digits after the point with the trailing zeros cut off;
// 0 to 16: exactly that many digits after the point.
extern std::int16_t displayPrecision;
// The text of the last formatNumber call.
extern char formattedNumber[2048];
// The national decimal separator, set once at start-up.
extern char decimalSeparatorChar;

// Writes the value (a finite double) into formattedNumber by the two display
// settings and returns formattedNumber; the text stays valid until the next
// call.
char* formatNumber(double value);

// Removes the character at `at` from its NUL-terminated string; nothing changes
// when `at` points at the terminating NUL.
void deleteChar(char* at);

// Replaces every "." in the NUL-terminated text by decimalSeparatorChar.
void localizeDecimalPoint(char* text);
