// The message the user reads for each error code.
#include "internal.h"

namespace engine {

namespace {

// Turns the error code that the last evaluation left in lastError into a sentence for the user.
// Each row pairs a code with its message, and errorText searches the rows for the current code,
// falling back to a general message when none has it. The code is read at the time of the call,
// and evaluateSpan resets it to errorNone on entry, so the message must be fetched before the next
// evaluation starts.
struct ErrorEntry {
    // The search key. If two rows held the same code, the one placed first would win and the other
    // would never be shown.
    ErrorCode code;
    // Points to a string literal, which lives as long as the program, so a row owns nothing. Some
    // messages hold the raw byte 0xFB, which is not valid UTF-8; the escape ends there because the
    // "y" after it is no hexadecimal digit.
    const char* text;
};

// Ascending by code; code 2 is never raised and has no row.
const ErrorEntry errorTable[] = {
    {errorNone, "No Errors"},
    {errorOverflow, "Numeric Overflow Error.  The calculation resulted in a numeric overflow."},
    {errorInvalidNumber,
     "Invalid Numeric Input Error.  A number entered was either invalid or out of range."},
    {errorDivideByZero, "Divide by Zero Error.  An attempt to divide by zero was encountered."},
    {errorPowerDomain,
     "Power Domain Error (y^x).  The values given for 'x' and/or 'y' are invalid.  "
     "Possible causes of this error are: 'y' is zero and 'x' is negative, or both 'x' and "
     "'y' are zero, or 'y' is negative and 'x' is not an integer."},
    {errorPowerRange,
     "Power Numeric Overflow Error (y^x).  The values given for 'x' and 'y' resulted in a "
     "numeric overflow."},
    {errorZeroRoot,
     "Zero Root Error.  An attempt to take the zeroth root of a number was encountered."},
    {errorRootDomain,
     "Root Domain Error (x\xFBy).  The values given for 'x' and/or 'y' are invalid.  "
     "Possible causes of this error are: 'y' is zero and 'x' is negative, or 'x' is huge and "
     "'y' is zero, or 'y' is negative."},
    {errorRootRange,
     "Root Numeric Overflow Error (x\xFBy).  The values given for 'x' and 'y' resulted in a "
     "numeric overflow."},
    {errorFactorial, "Factorial Numeric Overflow Error.  Choose a smaller value."},
    {errorSinRange, "Sine Range Error.  The value given to compute the Sine of, is too large."},
    {errorCosRange, "Cosine Range Error.  The value given to compute the Cosine of, is too large."},
    {errorTanRange,
     "Tangent Range Error.  The value given to compute the Tangent of, is too large."},
    {errorAsinRange,
     "Arc Sine Range Error.  Values given for this function must be between -1. and 1."},
    {errorAcosRange,
     "Arc Cosine Range Error.  Values given for this function must be between -1. and 1."},
    {errorAtan2Domain, "Arc Tangent2 Range Error.  Both X and Y passed to atan2 are zero."},
    {errorSinhRange,
     "Hyperbolic Sine Range Error.  The value given for this function caused a numeric "
     "overflow."},
    {errorCoshRange,
     "Hyperbolic Cosine Range Error.  The value given for this function caused a numeric "
     "overflow."},
    {errorTanhRange,
     "Hyperbolic Tangent Range Error.  The value given for this function caused a numeric "
     "overflow."},
    {errorExpRange,
     "Exponential Numeric Overflow Error.  The value given for this function caused a "
     "numeric overflow."},
    {errorLnZero,
     "Zero Natural Log Error.  An attempt to take the natural log (ln) of zero was "
     "encountered."},
    {errorLnNegative,
     "Negative Natural Log Error.  An attempt to take the natural log (ln) of a negative "
     "number was encountered."},
    {errorLogZero,
     "Zero Log Error.  An attempt to take the base 10 log (log) of zero was encountered."},
    {errorLogNegative,
     "Negative Log Error.  An attempt to take the base 10 log (log) of a negative number "
     "was encountered."},
    {errorSqrtNegative,
     "Negative Square Root.  An attempt to take the square root of a negative number was "
     "encountered."},
    {errorSquareDomain, "Square Domain Error.  The value given for 'x' is invalid."},
    {errorSquareRange,
     "Square Numeric Overflow Error.  The value given for 'x' resulted in a numeric "
     "overflow."},
    {errorSyntax,
     "Invalid Input.  The equation given has an incorrect syntax.  Check and try again or "
     "refer to the help system."},
    {errorParameterCount,
     "Invalid Number of Parameters.  An equation did not have the correct number of "
     "parameters.  Check and try again."},
};

// Stands in for a code without a row, such as 2, so that the caller gets a readable string and not
// a null pointer.
const char* const fallbackText = "Unknown Error Encountered.  Contact User Support";

}  // namespace

}  // namespace engine

// The result is never null and must not be freed or changed. For example, evaluating a text of
// 40000 characters exceeds maxTextLength, sets errorSyntax and returns HUGE_VAL; a call here then
// gives the "Invalid Input." message.
const char* errorText()
{
    // A linear search that compares for equality, so a gap in the codes does no harm and the
    // result does not depend on the rows being sorted. Success needs no special case, since
    // errorNone has its own row.
    for (const engine::ErrorEntry& entry : engine::errorTable) {
        if (entry.code == engine::lastError) {
            return entry.text;
        }
    }
    // Reached when no row matched; lastError itself is left as it was.
    return engine::fallbackText;
}
