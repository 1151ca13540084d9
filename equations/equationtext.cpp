// Comparison, conversion and call texts of equations.
#include "equationtext.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The unsigned parameter keeps bytes above 127 positive; as negative values they would rank before
// the letters.
int folded(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

int sign(int value)
{
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

}  // namespace

long variableCountInRange(long count)
{
    // Can hold only where long is wider than 32 bits: 3000000000 becomes 2147483647.
    if (count > INT32_MAX)
        return INT32_MAX;
    if (count < INT32_MIN)
        return INT32_MIN;
    return count;
}

int compareWithoutCase(const char* first, const char* second)
{
    const unsigned char* a = reinterpret_cast<const unsigned char*>(first);
    const unsigned char* b = reinterpret_cast<const unsigned char*>(second);
    // The NUL that ends a text is the 0 it counts as.
    while (folded(*a) == folded(*b) && *a != 0) {
        ++a;
        ++b;
    }
    // "ABS" against "abs(x)" stops at the NUL and the "(": 0 - 40 gives -40, so the shorter text
    // comes first.
    return folded(*a) - folded(*b);
}

std::string foldedText(std::string_view text)
{
    std::string key(text);
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return key;
}

void appendTextKey(std::string& key, const char* text)
{
    for (const char* c = text; *c; ++c)
        key.push_back(char(folded(static_cast<unsigned char>(*c))));
    // The 0 ranks below every byte of a text, so "ab" comes before "abc" whatever field follows;
    // without it the next field's bytes would be compared with the "c".
    key.push_back('\0');
}

void appendCountKey(std::string& key, long count)
{
    // The sign bit flipped: negative numbers before the others.
    const auto bits = std::uint64_t(std::int64_t(count)) ^ (std::uint64_t(1) << 63);
    // The highest byte goes first, as byte order needs: -1 gives 7F and seven FF, 0 gives 80 and
    // seven 00.
    for (int shift = 56; shift >= 0; shift -= 8)
        key.push_back(char((bits >> shift) & 0xFF));
}

int equationNameOrder(const char* firstAbbreviation, long firstCount,
                      const char* secondAbbreviation, long secondCount)
{
    const int c = compareWithoutCase(firstAbbreviation, secondAbbreviation);
    if (c != 0)
        return sign(c);
    return firstCount < secondCount ? -1 : firstCount > secondCount ? 1 : 0;
}

int equationFileOrder(const char* firstFile, const char* firstAbbreviation, long firstCount,
                      const char* secondFile, const char* secondAbbreviation, long secondCount)
{
    const int c = compareWithoutCase(firstFile, secondFile);
    if (c != 0)
        return sign(c);
    return equationNameOrder(firstAbbreviation, firstCount, secondAbbreviation, secondCount);
}

bool abbreviationsClash(const char* firstAbbreviation, long firstCount,
                        const char* secondAbbreviation, long secondCount)
{
    // "F" with 1 and "f" with 3 variables clash, with 0 and 3 they do not; equal numbers clash
    // even at 0 or below.
    return compareWithoutCase(firstAbbreviation, secondAbbreviation) == 0 &&
           (firstCount == secondCount || (firstCount > 0 && secondCount > 0));
}

std::string withoutBlanks(const char* text)
{
    std::string result;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n')
            result += *p;
    }
    return result;
}

std::string formatVariableCount(long count)
{
    return std::to_string(count);
}

long parseVariableCount(const char* text)
{
    return std::strtol(text, nullptr, 10);
}

std::string equationName(const char* abbreviation)
{
    // Without a "(" strcspn gives the whole length, so the name is the full text.
    return std::string(abbreviation, std::strcspn(abbreviation, "("));
}

std::string callTemplate(const char* abbreviation, long variableCount)
{
    std::string call = equationName(abbreviation);
    if (variableCount > 0) {
        call += "( ";
        // The size test ends the loop early for a huge number: "F( " grows from 3 bytes in steps
        // of 2 to 2049, the ")" makes 2050, and the cut below leaves 2048.
        for (long i = 1; i < variableCount && call.size() < callTemplateLimit; ++i)
            call += "; ";
        call += ")";
    }
    if (call.size() > callTemplateLimit)
        call.resize(callTemplateLimit);
    return call;
}
