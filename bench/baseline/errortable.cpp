// The message the user reads for each error code.
#include "internal.h"

namespace engine {

namespace {

// Codes have a gap, so a row's position is not its code: code 4 stands at index 3. A lookup has to
// compare codes instead of indexing with them.
struct ErrorEntry {
    ErrorCode code;
    // Points at a string literal, which lives for the whole run, so the pointer can be handed out
    // without copying and must not be freed. In the two root messages the hex escape \xFB ends
    // before the "y" only because "y" is no hex digit; a letter from a to f there would be taken
    // into the escape.
    const char* text;
};

// Ascending by code; code 2 is never raised and has no row.
const ErrorEntry errorTable[] = {
    {0, "No Errors"},
    {1, "Numeric Overflow Error.  The calculation resulted in a numeric overflow."},
    {3, "Invalid Numeric Input Error.  A number entered was either invalid or out of range."},
    {4, "Divide by Zero Error.  An attempt to divide by zero was encountered."},
    {5,
     "Power Domain Error (y^x).  The values given for 'x' and/or 'y' are invalid.  "
     "Possible causes of this error are: 'y' is zero and 'x' is negative, or both 'x' and "
     "'y' are zero, or 'y' is negative and 'x' is not an integer."},
    {6,
     "Power Numeric Overflow Error (y^x).  The values given for 'x' and 'y' resulted in a "
     "numeric overflow."},
    {7, "Zero Root Error.  An attempt to take the zeroth root of a number was encountered."},
    {8,
     "Root Domain Error (x\xFBy).  The values given for 'x' and/or 'y' are invalid.  "
     "Possible causes of this error are: 'y' is zero and 'x' is negative, or 'x' is huge and "
     "'y' is zero, or 'y' is negative."},
    {9,
     "Root Numeric Overflow Error (x\xFBy).  The values given for 'x' and 'y' resulted in a "
     "numeric overflow."},
    {10, "Factorial Numeric Overflow Error.  Choose a smaller value."},
    {11, "Sine Range Error.  The value given to compute the Sine of, is too large."},
    {12, "Cosine Range Error.  The value given to compute the Cosine of, is too large."},
    {13, "Tangent Range Error.  The value given to compute the Tangent of, is too large."},
    {14, "Arc Sine Range Error.  Values given for this function must be between -1. and 1."},
    {15, "Arc Cosine Range Error.  Values given for this function must be between -1. and 1."},
    {16, "Arc Tangent2 Range Error.  Both X and Y passed to atan2 are zero."},
    {17,
     "Hyperbolic Sine Range Error.  The value given for this function caused a numeric "
     "overflow."},
    {18,
     "Hyperbolic Cosine Range Error.  The value given for this function caused a numeric "
     "overflow."},
    {19,
     "Hyperbolic Tangent Range Error.  The value given for this function caused a numeric "
     "overflow."},
    {20,
     "Exponential Numeric Overflow Error.  The value given for this function caused a "
     "numeric overflow."},
    {21,
     "Zero Natural Log Error.  An attempt to take the natural log (ln) of zero was "
     "encountered."},
    {22,
     "Negative Natural Log Error.  An attempt to take the natural log (ln) of a negative "
     "number was encountered."},
    {23, "Zero Log Error.  An attempt to take the base 10 log (log) of zero was encountered."},
    {24,
     "Negative Log Error.  An attempt to take the base 10 log (log) of a negative number "
     "was encountered."},
    {25,
     "Negative Square Root.  An attempt to take the square root of a negative number was "
     "encountered."},
    {26, "Square Domain Error.  The value given for 'x' is invalid."},
    {27,
     "Square Numeric Overflow Error.  The value given for 'x' resulted in a numeric "
     "overflow."},
    {28,
     "Invalid Input.  The equation given has an incorrect syntax.  Check and try again or "
     "refer to the help system."},
    {29,
     "Invalid Number of Parameters.  An equation did not have the correct number of "
     "parameters.  Check and try again."},
};

// Given for a code without a row, such as 2, so that errorText never returns null.
const char* const fallbackText = "Unknown Error Encountered.  Contact User Support";

}  // namespace

}  // namespace engine

// Reads lastError as it stands at the moment of the call. Every evaluation, nested ones included,
// clears that code when it starts, so the message has to be fetched before the next evaluation. A
// pointer obtained earlier stays valid and keeps its text.
const char* errorText()
{
    // The scan compares for equality and does not rely on the ascending order, though codes have
    // to stay unique because the first match wins. With lastError 0 the first row matches and
    // gives "No Errors"; with 29 the scan runs to the last row.
    for (const engine::ErrorEntry& entry : engine::errorTable) {
        if (entry.code == engine::lastError) {
            return entry.text;
        }
    }
    return engine::fallbackText;
}
