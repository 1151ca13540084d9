/*
 * Turns the text of a profile key into a number, taking it from the first selected profile that
 * holds the key, even when that text has no digits.
 */
#include "profile/prf.h"

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string_view>

#include "profile/profilestore.h"

namespace {

long integerOfText(std::string_view text)
{
    constexpr long largest = std::numeric_limits<std::int32_t>::max();
    constexpr long smallest = std::numeric_limits<std::int32_t>::min();
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        negative = text[at] == '-';
        ++at;
    }
    long magnitude = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        magnitude = magnitude * 10 + (text[at] - '0');
        // Testing after each digit keeps the magnitude within 32 bits before the next
        // multiplication, so a 64-bit long cannot overflow. "2147483648" gives 2147483647, while
        // "-2147483648" also ends here and still comes out exact, as the smallest value.
        if (magnitude > largest) {
            return negative ? smallest : largest;
        }
    }
    return negative ? -magnitude : magnitude;
}

}  // namespace

long PrfQueryProfileInt(HINI hini, const char* application, const char* key, long defaultValue)
{
    if (!application || !key)
        return defaultValue;
    for (profile::ProfileKind kind : {profile::ProfileKind::user, profile::ProfileKind::system}) {
        bool asked = hini == HINI_PROFILE ||
                     (hini == HINI_USERPROFILE && kind == profile::ProfileKind::user) ||
                     (hini == HINI_SYSTEMPROFILE && kind == profile::ProfileKind::system);
        if (!asked)
            continue;
        auto data = profile::readProfile(kind);
        // The entry points into the profile that data refers to, so data has to stay in scope
        // until the number is made.
        if (const profile::KeyEntry* entry = data->find(application, key)) {
            return integerOfText(entry->value);
        }
    }
    return defaultValue;
}
