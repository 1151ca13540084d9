// Display formatting of numbers: the C rules of "%lf", "%.*lf", "%lE" and
// "%.*lE", with the trailing zeros of the free precision cut off.
#include "numberformat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

std::uint8_t exponentDisplay = 0;
std::int16_t displayPrecision = -1;
char formattedNumber[2048];
char decimalSeparatorChar = '.';

namespace {

// Values whose magnitude lies between these bounds, both included, are shown in
// the fixed form unless the exponent form is asked for.
constexpr double fixedFormLowest = 1e-8;
constexpr double fixedFormHighest = 1e8;
// The digits after the point that the free precision prints.
constexpr int freePrecision = 6;
// The longest text is a negative value in the fixed form (up to nine integer
// digits, the point, the digits) or in the exponent form (one digit, the point,
// the digits, "E", sign and three exponent digits): both fit the buffer with the
// terminating NUL for any precision up to this one.
constexpr int maxPrecision = static_cast<int>(sizeof formattedNumber) - 16;

// Writes the value with the given number of digits after the point, as "%.*lf"
// or "%.*lE" would.
void writeNumber(double value, std::chars_format form, int precision)
{
    // to_chars, not printf: printf would print the decimal point of the locale Qt sets.
    char* const last = formattedNumber + sizeof formattedNumber - 1;
    // The precision is bounded so that the text always fits; should it not, to_chars
    // stops at the buffer's end and leaves `end` there.
    const auto [end, error] = std::to_chars(formattedNumber, last, value, form, precision);
    (void)error;
    *end = '\0';
    // to_chars writes the exponent mark in lower case, "%lE" in upper case.
    if (char* const mark = std::strchr(formattedNumber, 'e')) {
        *mark = 'E';
    }
}

// "%lf" always prints the point, so cutting stops there at the latest and a
// whole number keeps its trailing point.
void cutTrailingZeros()
{
    for (std::size_t length = std::strlen(formattedNumber);
         length > 0 && formattedNumber[length - 1] == '0'; --length) {
        formattedNumber[length - 1] = '\0';
    }
}

// Cuts the trailing zeros of the mantissa, which keeps its point, and the
// leading zeros of the exponent, which keeps at least one digit.
void trimExponentForm()
{
    char* const mark = std::strrchr(formattedNumber, 'E');
    if (mark == nullptr) {
        return;
    }
    char* kept = mark - 1;
    while (kept > formattedNumber && *kept == '0') {
        deleteChar(kept--);
    }
    // Behind the last kept mantissa character come "E" and the sign.
    char* const digit = kept + 3;
    while (*digit == '0' && digit[1] != '\0') {
        deleteChar(digit);
    }
}

}  // namespace

char* formatNumber(double value)
{
    const double magnitude = std::fabs(value);
    const bool fixedForm =
        exponentDisplay == 0 &&
        ((magnitude >= fixedFormLowest && magnitude <= fixedFormHighest) || value == 0.0);
    const bool freeForm = displayPrecision < 0;
    const int precision = freeForm ? freePrecision : std::min<int>(displayPrecision, maxPrecision);
    writeNumber(value, fixedForm ? std::chars_format::fixed : std::chars_format::scientific,
                precision);
    if (freeForm) {
        if (fixedForm) {
            cutTrailingZeros();
        } else {
            trimExponentForm();
        }
    }
    localizeDecimalPoint(formattedNumber);
    return formattedNumber;
}

void deleteChar(char* at)
{
    if (*at != '\0') {
        std::memmove(at, at + 1, std::strlen(at + 1) + 1);
    }
}

void localizeDecimalPoint(char* text)
{
    if (decimalSeparatorChar == '.') {
        return;
    }
    for (; *text != '\0'; ++text) {
        if (*text == '.') {
            *text = decimalSeparatorChar;
        }
    }
}
