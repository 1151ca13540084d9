// The keys the main window makes, in the order it makes them; the window's
// arrays of keys take their sizes from these tables.
#pragma once

#include <cstddef>

#include "ids.h"

// The text keys; the sizing text changes between the groups, so that the
// digit block gets keys of its own size.
struct KeyGroup {
    const char* sizingText;  // null: keep the one in force
    unsigned long ids[20];
    int count;
};
inline constexpr KeyGroup textKeyGroups[] = {
    {nullptr,
     {259, 260, 261, 262, 263, 264, 265, 266, 267, 268,
      269, 270, 271, 272, 273, 274, 275, 276, 277, 278},
     20},
    {" 888 ", {279, 287, 284, 281, 280, 291, 288, 285, 282, 292, 289, 286, 283, 290}, 14},
    {nullptr, {293, 294, 295, 296, 297}, 5},
    {"fixed ", {298, 299, 300, 301, 302}, 5},
};

// The edit keys with their column in the panel.
struct EditKeyCell {
    unsigned long id;
    unsigned long column;
};
inline constexpr EditKeyCell editKeyCells[] = {
    {308, 2}, {309, 3}, {310, 4},  {314, 6},  {315, 7},
    {316, 8}, {312, 9}, {313, 10}, {317, 11}, {318, 12},
};

constexpr std::size_t countTextKeys()
{
    std::size_t count = 0;
    for (const KeyGroup& group : textKeyGroups)
        count += std::size_t(group.count);
    return count;
}

// The edit keys are kept by id from the first one on; ids without a key
// (311) leave their place empty.
constexpr std::size_t countEditKeySlots()
{
    unsigned long last = firstEditKeyId;
    for (const EditKeyCell& cell : editKeyCells)
        last = cell.id > last ? cell.id : last;
    return last - firstEditKeyId + 1;
}

inline constexpr std::size_t textKeyCount = countTextKeys();
inline constexpr std::size_t editKeySlots = countEditKeySlots();
