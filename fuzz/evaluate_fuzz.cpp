// Feeds arbitrary texts to the expression engine with the floating-point traps
// on, as the calculator runs it: any unguarded invalid operation, division by
// zero or overflow ends the run with SIGFPE, and the sanitizers catch memory
// errors, leaks and undefined behaviour.
#include <cfenv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "engine.h"

namespace {

struct Equation {
    const char* abbreviation;
    long variableCount;
    const char* body;
};

// The calculator always has ATAN2; the others cover the call forms: no
// argument, one, two, a call to another equation, a name that begins with
// another (FOOBAR before F), ones that call themselves without end, with and
// without arguments, and an empty name. Then equations of one to three
// variables that call themselves or each other: through IF, so that they end
// (P and Q, T twice a level), without end (S, and M with N), with bodies that
// nest (W), and inside an integrand or a derivative (I, D).
const Equation equations[] = {
    {"ATAN2", 2, "ATAN2EVAL(0)"},
    {"F", 1, "A*A+1"},
    {"G", 0, "2"},
    {"H", 2, "F(A)-B"},
    {"REC", 1, "REC(A)"},
    {"FOOBAR", 0, "PI/2"},
    {"Z", 0, "Z+1"},
    {"", 1, "A"},
    {"P", 1, "IF(A>0)THEN Q(A-1) ELSE 0"},
    {"Q", 1, "P(A)+1"},
    {"T", 3, "IF(A>0)THEN T(A-1;C;B)-T(A-1;B;C) ELSE B*C"},
    {"S", 1, "S(A+1)"},
    {"M", 2, "N(B;A;1)+A"},
    {"N", 3, "IF(C)THEN M(A*B;B) ELSE A"},
    {"W", 1, "F(H(F(W(A));(A)))"},
    {"I", 2, "INTEGRATE(0;A;B;I(A;2))"},
    {"D", 1, "DERIV(1;D(A)+A)"},
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    for (const Equation& e : equations) {
        addEquation(e.abbreviation, e.variableCount, e.body);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An exact-size buffer, so that a read past the terminating NUL is caught.
    // An embedded NUL simply ends the text.
    std::unique_ptr<char[]> text(new char[size + 1]);
    if (size > 0) {
        std::memcpy(text.get(), data, size);
    }
    text[size] = '\0';

    // The first byte also picks the settings, so that every input has them fixed.
    const std::uint8_t first = size > 0 ? data[0] : 0;
    setAngleMode(first % 3);
    setDecimalPoint((first & 0x40) != 0 ? ',' : '.');

    std::feclearexcept(FE_ALL_EXCEPT);
    feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    evaluate(text.get());
    const char* message = errorText();
    fedisableexcept(FE_ALL_EXCEPT);
    std::feclearexcept(FE_ALL_EXCEPT);

    // The message must be a readable NUL-terminated text.
    volatile std::size_t length = std::strlen(message);
    (void)length;
    return 0;
}
