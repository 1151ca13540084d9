// The string table: the label of every key, byte for byte in code page 437.
#include <algorithm>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "tables.h"

// The suite is named after the file, so that ctest -R strings finds it.
namespace {

struct Label {
    unsigned long id;
    const char* text;
};

// The keys' labels as the keypad shows them: the text keys, the edit keys
// (their labels are window texts, not drawn), 311 without a key, the mode
// keys and "Eqns"; and the two texts of the Equations dialog's warning.
const Label keyLabels[] = {
    {259, "deg"},
    {260, "fixed"},
    {261, "."},
    {262, "n!"},
    {263, "abs"},
    {264, "arc"},
    {265, "hyp"},
    {266, "sin"},
    {267, "cos"},
    {268, "tan"},
    {269, "10^x"},
    {270, "log"},
    {271, "3\xFB"},
    {272, "x\xFBy"},
    {273, "y^x"},
    {274, "exp"},
    {275, "ln"},
    {276, "1/x"},
    {277, "\xFB"},
    {278, "x\xFD"},
    {279, "\xE3"},
    {280, "0"},
    {281, "1"},
    {282, "2"},
    {283, "3"},
    {284, "4"},
    {285, "5"},
    {286, "6"},
    {287, "7"},
    {288, "8"},
    {289, "9"},
    {290, "."},
    {291, "("},
    {292, ")"},
    {293, "/"},
    {294, "*"},
    {295, "-"},
    {296, "+"},
    {297, "="},
    {298, "Clr"},
    {299, "x\xAFM"},
    {300, "RM"},
    {301, "M+"},
    {302, "E"},
    {308, "CUT"},
    {309, "COPY"},
    {310, "PST"},
    {311, "OOPS"},
    {312, "LEFT"},
    {313, "RGHT"},
    {314, "INS"},
    {315, "DEL"},
    {316, "HELP"},
    {317, "UP"},
    {318, "DOWN"},
    {319, "Mini"},
    {320, "Sci"},
    {321, "Base"},
    {322, "Eqns"},
    {8208, "Equation Warning"},
    {8209,
     "Warning:  Duplicate equation abbreviations were found, the first of each one will be "
     "used."},
};

// The bytes of a text as hex, so that a wrong code page byte shows.
std::string hexBytes(const std::string& text)
{
    std::string out;
    char digits[4];
    for (unsigned char c : text) {
        std::snprintf(digits, sizeof digits, "%02X ", c);
        out += digits;
    }
    return out;
}

const StringResource* findString(unsigned long id)
{
    auto row = std::find_if(stringResources.begin(), stringResources.end(),
                            [id](const StringResource& r) { return r.id == id; });
    return row == stringResources.end() ? nullptr : &*row;
}

TEST(strings, EveryKeyHasExactlyItsLabel)
{
    for (const Label& key : keyLabels) {
        SCOPED_TRACE(key.id);
        const StringResource* row = findString(key.id);
        ASSERT_NE(row, nullptr);
        ASSERT_NE(row->text, nullptr);
        EXPECT_EQ(hexBytes(row->text), hexBytes(key.text)) << "label of " << key.id;
    }
}

TEST(strings, HoldsNoOtherIds)
{
    EXPECT_EQ(stringResources.size(), std::size(keyLabels));
    for (const StringResource& row : stringResources) {
        const bool known = std::any_of(std::begin(keyLabels), std::end(keyLabels),
                                       [&](const Label& key) { return key.id == row.id; });
        EXPECT_TRUE(known) << "unexpected id " << row.id;
    }
}

// Strictly increasing also means that no id appears twice.
TEST(strings, RowsAreInIdOrder)
{
    for (std::size_t i = 1; i < stringResources.size(); ++i) {
        EXPECT_LT(stringResources[i - 1].id, stringResources[i].id) << "row " << i;
    }
}

}  // namespace
