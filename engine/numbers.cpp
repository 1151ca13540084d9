// The numbers that are not whole numbers of up to 19 digits, which the
// reader converts on the way: their decimal point and exponent, their length,
// and their conversion to the nearest double.
#include <locale.h>
#include <cerrno>
#include <cfenv>
#include <charconv>
#include <clocale>
#include <cstdlib>

#include "internal.h"

namespace engine {

namespace {

// The number reader collects at most this many characters; a longer number
// is an invalid numeric input.
constexpr std::size_t maxNumberLength = 2047;

// Only the rare out-of-range numbers get here: they convert to 0 or to
// HUGE_VAL, which the operand check refuses. The conversion's overflow must
// not trap, and its report must not stay in errno.
double convertOutOfRange(const char* number)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    const int savedErrno = errno;
    std::fenv_t saved;
    std::feholdexcept(&saved);
    const double value = strtod_l(number, nullptr, cLocale);
    std::fesetenv(&saved);
    errno = savedErrno;
    return value;
}

// Turns the characters of a number into the nearest double: `pointAt` is
// where the decimal point stands, if anywhere, and a dummy operand's first
// character reads as "1". The conversion leaves errno alone, so that the math
// reports are the only ones there. Kept out of the reader, whose frame then
// stays small however deep the evaluation recurses.
[[gnu::noinline]] double convertNumber(const char* start, std::size_t length, const char* pointAt,
                                       bool dummy)
{
    char number[maxNumberLength + 1];
    for (std::size_t i = 0; i < length; ++i) {
        number[i] = start + i == pointAt ? '.' : start[i];
    }
    if (dummy) {
        number[0] = '1';
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(number, number + length, value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        number[length] = '\0';
        return convertOutOfRange(number);
    }
    // A lone decimal point, with or without an exponent, has no digits: 0.
    return error == std::errc() ? value : 0.0;
}

}  // namespace

// The rest of a number that is not a whole number of up to `wholeDigits`
// digits: from `p`, after its first digits, its decimal point with the digits
// after it, then its exponent. Its conversion takes time with its length, so
// a number longer than the whole numbers converted on the way costs a unit of
// work for every `numberCharactersPerUnit` of its characters.
void scanLongNumber(Cursor& cursor, const char* start, const char* p, bool dummy, double& value)
{
    const char* pointAt = nullptr;
    if (isDecimalPoint(*p)) {
        pointAt = p++;
        while (isDigit(*p)) {
            ++p;
        }
    }
    if (beginsExponent(p)) {
        p += 2;
        while (isDigit(*p)) {
            ++p;
        }
    }
    cursor.at = p;
    const std::size_t length = static_cast<std::size_t>(p - start);
    value = 0.0;
    if (length > maxNumberLength) {
        raiseError(errorInvalidNumber);
        return;
    }
    if (length > static_cast<std::size_t>(wholeDigits) &&
        !spendWork(static_cast<long>(length) / numberCharactersPerUnit)) {
        return;
    }
    value = convertNumber(start, length, pointAt, dummy);
}

}  // namespace engine
