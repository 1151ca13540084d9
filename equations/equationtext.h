// The texts of an equation as the Equations dialog handles them: the
// comparison that orders abbreviations and file names, the number of
// variables as text, the abbreviation as a name and as a call.
//
// Texts are NUL-terminated bytes in code page 437.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Compares two texts without regard to case: byte by byte as unsigned values,
// with only the letters A to Z folded to a to z, the end of a text counting
// as 0 (so a text sorts before every longer text that begins with it). The
// result is the difference of the folded bytes at the first position where
// they differ: negative, 0 or positive. Bytes above 127 are not folded and
// sort after every ASCII character.
int compareWithoutCase(const char* first, const char* second);

// The text with only the letters A to Z folded to a to z: two such texts
// compare byte by byte as unsigned values as compareWithoutCase compares the
// texts they come from (a text holds no NUL).
std::string foldedText(std::string_view text);

// Fields of sort keys, which compare byte by byte as unsigned values: a text
// as compareWithoutCase orders it (its folded bytes and the 0 of its end),
// a number in its numeric order.
void appendTextKey(std::string& key, const char* text);
void appendCountKey(std::string& key, long count);

// The order of the container by abbreviation: -1 or +1 as the abbreviations
// compare, and for equal ones the fewer variables first (negative, 0 or
// positive).
int equationNameOrder(const char* firstAbbreviation, long firstCount,
                      const char* secondAbbreviation, long secondCount);

// The order by file name, then as equationNameOrder.
int equationFileOrder(const char* firstFile, const char* firstAbbreviation, long firstCount,
                      const char* secondFile, const char* secondAbbreviation, long secondCount);

// Whether two equations clash: equal abbreviations without regard to case,
// and the same number of variables or both more than 0, so that an
// expression could reach only one of them.
bool abbreviationsClash(const char* firstAbbreviation, long firstCount,
                        const char* secondAbbreviation, long secondCount);

// The text without any blank, TAB, CR or LF, the other bytes in their order.
std::string withoutBlanks(const char* text);

// The number of variables in decimal, as "%ld" writes it ("-2", "0", "4").
std::string formatVariableCount(long count);

// A number of variables typed as text, read as strtol reads it in base 10:
// leading white space, an optional sign and the decimal digits up to the
// first other byte; no digits give 0, a number beyond a long its nearest
// limit.
long parseVariableCount(const char* text);

// The number of variables is a 32-bit signed number: a larger one is held
// as the nearest limit of that range.
long variableCountInRange(long count);

// The name under which the engine knows an abbreviation: the text before its
// first "(" ("ATAN2(y;x)" gives "ATAN2", "(x)" the empty name).
std::string equationName(const char* abbreviation);

// The call typed into the expression field for an equation: its name, then
// for n variables above 0 "( ", n - 1 times "; " and ")": "ATAN2(y;x)" with 2
// gives "ATAN2( ; )", "PI" with 0 gives "PI". A call longer than the
// expression field can hold is cut at callTemplateLimit bytes, so that a huge
// number of variables costs no more than the field would take of it.
inline constexpr std::size_t callTemplateLimit = 2048;
std::string callTemplate(const char* abbreviation, long variableCount);
