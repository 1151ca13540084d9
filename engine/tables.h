// The engine's lexical vocabulary: operators, keywords, constants and the
// characters an expression may hold.
#pragma once

#include <cstdint>

namespace engine {

struct OperatorEntry {
    char name[4];
    std::int16_t length;
    std::uint8_t op;
    std::int16_t priority;
};

struct KeywordEntry {
    char name[10];
    std::int16_t length;
    std::uint8_t op;
    std::int16_t priority;
};

struct ConstantEntry {
    char name[6];
    std::int16_t length;
    double value;
};

inline constexpr int operatorCount = 18;
inline constexpr int keywordCount = 20;
inline constexpr int constantCount = 3;

extern const OperatorEntry operatorTable[operatorCount];
extern const KeywordEntry keywordTable[keywordCount];
extern const ConstantEntry constantTable[constantCount];

// The double nearest to pi.
inline constexpr double pi = 3.141592653589793;

// The characters an expression may hold besides the decimal point.
inline constexpr char allowedCharacters[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789()^!*/+-=\xFB\x14\xE3\xFD<>;~";

struct CharacterSet {
    bool member[256] = {};
    constexpr explicit CharacterSet(const char* characters)
    {
        for (const char* c = characters; *c != '\0'; ++c) {
            member[static_cast<unsigned char>(*c)] = true;
        }
    }
};

inline constexpr CharacterSet allowedSet(allowedCharacters);

inline bool isAllowedCharacter(unsigned char c)
{
    return allowedSet.member[c];
}

// For each first character, the rows of a table whose name begins with it,
// in the table's search order (last row first), and the characters that can
// follow it; a reader then compares only the rows that can match. No table
// has more than five rows that share a first character.
class FirstCharacterIndex {
public:
    struct Rows {
        std::uint8_t count;
        std::uint8_t row[7];
        // A one-character name matches whatever follows it.
        bool anyFollower;
        std::uint64_t followers[4];

        bool mayMatch(char next) const
        {
            const auto c = static_cast<unsigned char>(next);
            return anyFollower || (followers[c / 64] >> (c % 64) & 1) != 0;
        }
        // Whether a name of these rows may begin a text whose second
        // character is `next`.
        bool mayMatchAny(char next) const { return count != 0 && mayMatch(next); }
    };

    template <typename Entry, int size>
    explicit FirstCharacterIndex(const Entry (&table)[size])
    {
        for (int row = size - 1; row >= 0; --row) {
            const Entry& entry = table[row];
            Rows& rows = rows_[static_cast<unsigned char>(entry.name[0])];
            rows.row[rows.count++] = static_cast<std::uint8_t>(row);
            if (entry.length == 1) {
                rows.anyFollower = true;
            } else {
                const auto next = static_cast<unsigned char>(entry.name[1]);
                rows.followers[next / 64] |= std::uint64_t{1} << (next % 64);
            }
        }
    }

    const Rows& rowsFor(char c) const { return rows_[static_cast<unsigned char>(c)]; }

private:
    Rows rows_[256] = {};
};

}  // namespace engine
