// The string table: the label of every key under the key's id, in code page
// 437 (0xFB "√", 0xFD "²", 0xE3 "π", 0xAF "»"; no escape here is followed by
// a hex digit). One row a line, in id order.
#include "tables.h"

namespace {

// clang-format off
const StringResource strings[] = {
    {259, "deg"},
    {260, "fixed"},
    {261, "."},      // precision; relabelled with the national separator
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
    {290, "."},      // decimal point; likewise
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
    {311, "OOPS"},   // no key: Alt+Backspace only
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
    {8209, "Warning:  Duplicate equation abbreviations were found, the first of each one will be used."},
};
// clang-format on

}  // namespace

const std::span<const StringResource> stringResources{strings};
