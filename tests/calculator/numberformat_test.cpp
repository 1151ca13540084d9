#include "numberformat.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine.h"
#include "fptraps.h"

// Counts the allocations of the whole program, to show that formatting makes none.
long allocationCount = 0;

void* operator new(std::size_t size)
{
    ++allocationCount;
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

// The display settings are process-wide: every test starts from and leaves the
// start-up values.
class NumberFormatTest : public TrappingTest {
protected:
    void SetUp() override
    {
        TrappingTest::SetUp();
        resetSettings();
    }
    void TearDown() override
    {
        resetSettings();
        setDecimalPoint('.');
        TrappingTest::TearDown();
    }

private:
    static void resetSettings()
    {
        exponentDisplay = 0;
        displayPrecision = -1;
        decimalSeparatorChar = '.';
    }
};

constexpr double doubleMax = std::numeric_limits<double>::max();
constexpr double smallestSubnormal = std::numeric_limits<double>::denorm_min();

TEST_F(NumberFormatTest, WorkedResults)
{
    struct Case {
        double value;
        std::uint8_t exponentDisplay;
        std::int16_t displayPrecision;
        char separator;
        const char* expected;
    };
    static const Case cases[] = {
        // Free precision, fixed form: trailing zeros go, the point stays.
        {12.5, 0, -1, '.', "12.5"},
        {12, 0, -1, '.', "12."},
        {0, 0, -1, '.', "0."},
        {-0.0, 0, -1, '.', "-0."},
        {2.0 / 3.0, 0, -1, '.', "0.666667"},
        {-5, 0, -1, '.', "-5."},
        {0.1, 0, -1, '.', "0.1"},
        {-0.000123, 0, -1, '.', "-0.000123"},
        {1.0000005, 0, -1, '.', "1.000001"},
        {0.99999995, 0, -1, '.', "1."},
        {99999999.9999999, 0, -1, '.', "100000000."},
        // The fixed-form bounds are inclusive; six decimals hide the small ones.
        {1e8, 0, -1, '.', "100000000."},
        {-1e8, 0, -1, '.', "-100000000."},
        {1e-8, 0, -1, '.', "0."},
        {-1e-8, 0, -1, '.', "-0."},
        {4.9e-7, 0, -1, '.', "0."},
        // Beyond the bounds: the exponent form, zeros cut on both sides of the "E".
        {1e8 + 1, 0, -1, '.', "1.E+8"},
        {100000000.00000001, 0, -1, '.', "1.E+8"},
        {9.9999999e-9, 0, -1, '.', "1.E-8"},
        {-2e9, 0, -1, '.', "-2.E+9"},
        {9.99e-9, 0, -1, '.', "9.99E-9"},
        {1e10, 0, -1, '.', "1.E+10"},
        {1e-10, 0, -1, '.', "1.E-10"},
        {1e100, 0, -1, '.', "1.E+100"},
        {1.5e-300, 0, -1, '.', "1.5E-300"},
        {99999995000.0, 0, -1, '.', "1.E+11"},
        {-doubleMax, 0, -1, '.', "-1.797693E+308"},
        {DBL_MIN, 0, -1, '.', "2.225074E-308"},
        {1e-320, 0, -1, '.', "9.999889E-321"},
        {smallestSubnormal, 0, -1, '.', "4.940656E-324"},
        // Always the exponent form, even for 0 and values inside the bounds.
        {0, 1, -1, '.', "0.E+0"},
        {1250, 1, -1, '.', "1.25E+3"},
        {1e8, 1, -1, '.', "1.E+8"},
        {1, 1, -1, '.', "1.E+0"},
        // A set precision: exactly that many digits, nothing cut off.
        {2.5, 0, 2, '.', "2.50"},
        {123.456, 0, 2, '.', "123.46"},
        {13.4, 0, 0, '.', "13"},
        {3.14159, 0, 0, '.', "3"},
        {3.14159, 1, 0, '.', "3E+00"},
        {1250, 1, 3, '.', "1.250E+03"},
        {12, 1, 0, '.', "1E+01"},
        {1e-8, 0, 16, '.', "0.0000000100000000"},
        {-1e8, 0, 16, '.', "-100000000.0000000000000000"},
        {0, 1, 16, '.', "0.0000000000000000E+00"},
        {2e9, 0, 1, '.', "2.0E+09"},
        {-doubleMax, 1, 16, '.', "-1.7976931348623157E+308"},
        {smallestSubnormal, 0, 16, '.', "4.9406564584124654E-324"},
        // The national separator replaces the point wherever it stands.
        {12, 0, -1, ',', "12,"},
        {1e8 + 1, 0, -1, ',', "1,E+8"},
        {123.456, 0, 2, ',', "123,46"},
        {1250, 1, 3, ',', "1,250E+03"},
        {13.4, 0, 0, ',', "13"},
    };
    for (const Case& c : cases) {
        exponentDisplay = c.exponentDisplay;
        displayPrecision = c.displayPrecision;
        decimalSeparatorChar = c.separator;
        const char* text = formatNumber(c.value);
        EXPECT_EQ(text, formattedNumber);
        EXPECT_STREQ(text, c.expected)
            << c.value << " with exponentDisplay " << int{c.exponentDisplay} << ", precision "
            << c.displayPrecision << ", separator '" << c.separator << "'";
    }
}

// Values spread over every magnitude the calculator shows, from the
// subnormals up to 1e307, both signs; half of them near the fixed-form range.
std::vector<double> spreadValues()
{
    std::mt19937_64 generator(20240611);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> anyExponent(-320, 307);
    std::uniform_int_distribution<int> nearExponent(-10, 9);
    std::vector<double> values;
    for (int i = 0; i < 20000; ++i) {
        const int exponent = i % 2 == 0 ? anyExponent(generator) : nearExponent(generator);
        const double value = mantissa(generator) * std::pow(10.0, exponent);
        values.push_back(generator() % 2 == 0 ? value : -value);
    }
    const double specials[] = {
        0.0,
        -0.0,
        1.0,
        2.0 / 3.0,
        1e8,
        1e8 + 1,
        std::nextafter(1e8, 0.0),
        std::nextafter(1e8, 1e9),
        99999999.9999999,
        1e-8,
        std::nextafter(1e-8, 0.0),
        std::nextafter(1e-8, 1.0),
        5e-7,
        0.99999995,
        1e307,
        std::nextafter(2e307, 0.0),
        1.9999999e307,
        DBL_MIN,
        std::nextafter(DBL_MIN, 0.0),
        smallestSubnormal,
        1e-320,
    };
    for (double special : specials) {
        values.push_back(special);
        values.push_back(-special);
    }
    return values;
}

const std::int16_t precisions[] = {-1, 0, 1, 6, 16};

// With a set precision the text is exactly what the C library prints in the C
// locale, which this test program never leaves.
TEST_F(NumberFormatTest, SetPrecisionMatchesCFormats)
{
    std::vector<double> values = spreadValues();
    values.push_back(doubleMax);
    values.push_back(-doubleMax);
    char expected[2048];
    int mismatches = 0;
    for (double value : values) {
        const double magnitude = std::fabs(value);
        const bool fixedForm = value == 0.0 || (magnitude >= 1e-8 && magnitude <= 1e8);
        for (std::int16_t precision = 0; precision <= 16; ++precision) {
            displayPrecision = precision;
            exponentDisplay = 1;
            std::snprintf(expected, sizeof expected, "%.*lE", precision, value);
            if (std::strcmp(formatNumber(value), expected) != 0 && ++mismatches <= 20) {
                ADD_FAILURE() << "%.*lE with " << precision << ": " << expected << ", got "
                              << formattedNumber;
            }
            if (fixedForm) {
                exponentDisplay = 0;
                std::snprintf(expected, sizeof expected, "%.*lf", precision, value);
                if (std::strcmp(formatNumber(value), expected) != 0 && ++mismatches <= 20) {
                    ADD_FAILURE() << "%.*lf with " << precision << ": " << expected << ", got "
                                  << formattedNumber;
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// Everything shown reads back through the engine as the number shown, with
// either separator and in every display setting.
TEST_F(NumberFormatTest, ShownTextReadsBackAsTheNumberShown)
{
    // The engine refuses operands of 2e307 or more with an error.
    constexpr double valueLimit = 2e307;
    const std::vector<double> values = spreadValues();
    long checked = 0;
    long skipped = 0;
    int mismatches = 0;
    for (char separator : {'.', ','}) {
        decimalSeparatorChar = separator;
        setDecimalPoint(separator);
        for (std::uint8_t mode : {0, 1}) {
            exponentDisplay = mode;
            for (std::int16_t precision : precisions) {
                displayPrecision = precision;
                for (double value : values) {
                    if (std::fabs(value) >= valueLimit) {
                        continue;
                    }
                    const std::string shown = formatNumber(value);
                    std::string decimal = shown;
                    for (char& c : decimal) {
                        if (c == separator) {
                            c = '.';
                        }
                    }
                    const double expected = std::strtod(decimal.c_str(), nullptr);
                    if (std::fabs(expected) >= valueLimit) {
                        ++skipped;
                        continue;
                    }
                    ++checked;
                    // The engine adds the operand to 0, so "-0." reads as 0: equal, as
                    // numbers, to the -0 it shows.
                    const double got = evaluate(shown.c_str());
                    if (got != expected && ++mismatches <= 20) {
                        ADD_FAILURE() << "\"" << shown << "\" from " << value << ": expected "
                                      << expected << ", got " << got << " (" << errorText() << ")";
                    }
                }
            }
        }
    }
    RecordProperty("checked", static_cast<int>(checked));
    RecordProperty("skipped", static_cast<int>(skipped));
    EXPECT_EQ(mismatches, 0) << "of " << checked << " texts";
    // Only the few values whose shown text rounds up to the limit are left out.
    EXPECT_LT(skipped, 100);
    EXPECT_GT(checked, 2L * 2 * 5 * 19000);
}

TEST_F(NumberFormatTest, FormattingAllocatesNothing)
{
    const double values[] = {0.0,     -0.0, 12.5,       -2.0 / 3.0,       1e8,
                             1e8 + 1, 1e-8, -doubleMax, smallestSubnormal};
    decimalSeparatorChar = ',';
    const long before = allocationCount;
    for (std::uint8_t mode : {0, 1}) {
        exponentDisplay = mode;
        for (std::int16_t precision = -1; precision <= 16; ++precision) {
            displayPrecision = precision;
            for (double value : values) {
                formatNumber(value);
            }
        }
    }
    EXPECT_EQ(allocationCount, before);
}

TEST_F(NumberFormatTest, DeleteChar)
{
    struct Case {
        const char* text;
        std::size_t position;
        const char* expected;
    };
    static const Case cases[] = {
        {"abc", 0, "bc"},  {"abc", 1, "ac"}, {"abc", 2, "ab"},
        {"abc", 3, "abc"}, {"", 0, ""},      {"1.000000E+08", 7, "1.00000E+08"},
    };
    for (const Case& c : cases) {
        // A mark behind the terminating NUL shows that nothing behind it is moved
        // and nothing is moved onto it.
        char buffer[32];
        const std::size_t length = std::strlen(c.text);
        std::memcpy(buffer, c.text, length + 1);
        buffer[length + 1] = '#';
        deleteChar(buffer + c.position);
        EXPECT_STREQ(buffer, c.expected) << c.text << " at " << c.position;
        EXPECT_EQ(buffer[length], '\0') << c.text << " at " << c.position;
        EXPECT_EQ(buffer[length + 1], '#') << c.text << " at " << c.position;
    }
}

TEST_F(NumberFormatTest, LocalizeDecimalPoint)
{
    struct Case {
        char separator;
        const char* text;
        const char* expected;
    };
    static const Case cases[] = {
        {',', "1.5", "1,5"}, {',', "1.2.3", "1,2,3"}, {',', "1.E+8", "1,E+8"},  {',', "123", "123"},
        {',', "", ""},       {'.', "1.5", "1.5"},     {'\'', "-0.25", "-0'25"},
    };
    for (const Case& c : cases) {
        decimalSeparatorChar = c.separator;
        char buffer[32];
        std::strcpy(buffer, c.text);
        localizeDecimalPoint(buffer);
        EXPECT_STREQ(buffer, c.expected) << c.text << " with '" << c.separator << "'";
    }
}

}  // namespace
