// Random expression texts over the whole expression language, the same texts
// on every machine: numbers of every form and size, signs, every operator,
// keyword and constant, groups, separators and end markers, IF ... THEN ...
// ELSE, INTEGRATE, DERIV, calls of user equations, variables, blanks, lower
// case, and now and then a character no expression may hold.
#pragma once

#include <cstdint>
#include <string>

// splitmix64: a fixed sequence for a seed, whatever the standard library.
class FixedRandom {
public:
    // The seed is taken as it is, zero included, because the first call of next() advances the
    // state before anything is read from it.
    explicit FixedRandom(std::uint64_t seed) : state_(seed) {}

    // The state only counts upward by an odd constant, so it runs through all 2^64 values before
    // one repeats. The shifts and multiplications then scramble a copy. Unsigned arithmetic wraps
    // by definition, which the additions and multiplications rely on.
    std::uint64_t next()
    {
        // The new sum is both stored and copied to z. The mixing below changes z alone, so the
        // scrambled value never feeds back into the sequence.
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 to n-1.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    // One draw is used whatever the percentage is: 0 never succeeds, 100 always does, and
    // chance(3) succeeds for the draws 0, 1 and 2.
    bool chance(int percent) { return below(100) < percent; }

private:
    std::uint64_t state_;
};

// The user equations the generated texts call: no argument, one, two, a call
// of another equation, a name that begins with another, an IF body, bodies
// that call themselves without end, and the arc tangent of two values.
struct GeneratedEquation {
    const char* abbreviation;
    // The number of arguments a call must pass, written between parentheses and separated by ";".
    // With 0 the name stands alone, as in "G".
    long variableCount;
    // The text evaluated for a call. "A" stands for the first argument, "B" for the second and "C"
    // for the third.
    const char* body;
};

// The names here must agree with those written out in operand(). A test that evaluates generated
// texts has to add these equations first, or the calls name nothing. LimitsTest expects error 28
// from the endless "REC" and "Z".
inline constexpr GeneratedEquation generatedEquations[] = {
    {"ATAN2", 2, "ATAN2EVAL(0)"},
    {"F", 1, "A*A+1"},
    {"G", 0, "2"},
    {"H", 2, "F(A)-B/3"},
    {"FOOBAR", 0, "PI/2"},
    {"SQ", 1, "A\xFD"},
    {"ABSQ", 1, "IF(A<0)THEN -A ELSE A"},
    {"K3", 3, "A^B-C"},
    {"REC", 1, "REC(A)"},
    {"Z", 0, "Z+1"},
};

// Grammar run backwards: expression() joins operands with operators, and operand() may call itself
// or expression() one level deeper. The depth limits the nesting and budget_ limits the length, so
// every text ends. Many texts are deliberately malformed, so a caller must expect errors as well
// as values.
class ExpressionGenerator {
public:
    explicit ExpressionGenerator(std::uint64_t seed) : random_(seed) {}

    // One text for the given decimal point; the other point turns up too.
    std::string next(char point)
    {
        // Both members must be set before expression() runs: number() reads the point through
        // decimalPoint(), and a budget left spent by the previous text would reduce this one to a
        // single plain operand.
        point_ = point;
        budget_ = 10;
        std::string text = expression(0);
        if (random_.chance(3)) {
            text += ';';
        }
        if (random_.chance(5)) {
            // The calculator's end marker, sometimes with text after it.
            text += random_.chance(50) ? "~" : "~3";
        }
        return text;
    }

private:
    FixedRandom random_;
    char point_ = '.';
    // Operands still wanted in the current text. It may fall below zero, because a construct
    // already begun still writes its remaining parts, each as a simple operand.
    int budget_ = 0;

    // The array bound is deduced from the argument, so a braced list works directly and the draw
    // always fits its length. An entry listed twice is twice as likely.
    template <std::size_t n>
    const char* pick(const char* const (&choices)[n])
    {
        return choices[random_.below(static_cast<int>(n))];
    }

    // Leading zeros are kept, and a count of 0 gives an empty string, which is how number() gets
    // forms such as "7.".
    std::string digits(int count)
    {
        std::string s;
        for (int i = 0; i < count; ++i) {
            s += static_cast<char>('0' + random_.below(10));
        }
        return s;
    }

    char decimalPoint()
    {
        // Mostly the point in force, sometimes the other one.
        if (random_.chance(97)) {
            return point_;
        }
        return point_ == '.' ? ',' : '.';
    }

    std::string number()
    {
        // The draws 0 and 1 share a branch, and 12 and 13 reach the default, so these two forms
        // are twice as frequent as the others.
        switch (random_.below(14)) {
            case 0:
            case 1:
                return std::to_string(random_.below(21));
            case 2:
                return std::to_string(random_.below(1000000));
            // The shift must be done in 64 bits, since it reaches 39. A shift of 3 gives 7, 8 or
            // 9, and a shift of 0 gives 0, 1 or 2, so the result is never negative.
            case 3:
                // Whole powers of two and their neighbours.
                return std::to_string((1ll << random_.below(40)) + random_.below(3) - 1);
            case 4:
                return digits(1 + random_.below(3)) + decimalPoint() + digits(random_.below(4));
            case 5:
                return decimalPoint() + digits(1 + random_.below(3));
            // Exponents up to 419 go beyond the range of a double in both directions: "1E400" is
            // refused, while "1E-400" reads as 0.
            case 6: {
                std::string s = digits(1 + random_.below(2));
                if (random_.chance(50)) {
                    s += decimalPoint() + digits(random_.below(3));
                }
                s += 'E';
                s += pick({"", "+", "-", "-", ""});
                return s + std::to_string(random_.below(420));
            }
            case 7:
                return std::string(1, decimalPoint());
            case 8:
                return digits(20 + random_.below(10));
            // These literals keep "." even when "," is the point in force, and then those that
            // contain it are refused for that character.
            case 9:
                // Around the bounds: 2e307, 2^63, 11356, 709.78, 710.48, 170.
                return pick({"2E307", "1.9999E307", "9.2233720368547758E18", "9.3E18", "5.28E20",
                             "5.87E20", "1E19", "11356", "11357", "12000", "709.78", "709.79",
                             "710.47", "710.48", "170", "171", "1E-320", "1E-310", "2E-308"});
            case 10:
                return digits(1) + decimalPoint() + digits(1 + random_.below(2)) + "E" +
                       std::to_string(random_.below(25));
            case 11:
                return std::to_string(1 + random_.below(1048576));
            default:
                return std::to_string(random_.below(100)) + decimalPoint() +
                       std::to_string(random_.below(100));
        }
    }

    // The empty entry sets two operands side by side: "2" and "PI" multiply, but "2" and "3" run
    // together as 23. Entries such as "^2" absorb following digits, so "^2" before "5" becomes
    // "^25".
    std::string binaryOperator()
    {
        static const char* const operators[] = {
            "+",  "-",  "*",  "/",  "^",  "^", "\xFB", "RT", "<", ">", "<=", ">=", "==",
            "!=", "+",  "-",  "*",  "/",  "",  "",     "+",  "-", "*", "/",  "*-", "+-",
            "^-", "^2", "^3", "^0", "/-", "+", "-",    "*",  ";", ")", "~",  "=",  "--",
        };
        return pick(operators);
    }

    std::string keyword()
    {
        return pick({"SIN", "COS", "TAN", "ASIN", "ACOS", "ATAN", "SINH", "COSH", "TANH", "EXP",
                     "LN", "LOG", "SQRT", "\xFB", "RT", "ABS", "ATAN2EVAL", "THEN", "ELSE"});
    }

    std::string operand(int depth)
    {
        --budget_;
        std::string s;
        if (random_.chance(20)) {
            s += random_.chance(75) ? "-" : "+";
        }
        // Kinds 0 to 2 do not recurse, so restricting the draw to them below depth 2 or with the
        // budget spent is what ends the recursion. The draws 16 to 19 reach the default.
        const int kind = depth > 2 || budget_ <= 0 ? random_.below(3) : random_.below(20);
        switch (kind) {
            case 0:
            case 1:
                s += number();
                break;
            case 2:
                s += pick({"PI", "\xE3", "\x14", "PI2", "A", "G", "FOOBAR", "Z", "PI", "B", "X"});
                break;
            case 3:
            case 4:
            case 5:
                s += keyword();
                s += random_.chance(50) ? " " : "";
                s += operand(depth + 1);
                break;
            case 6:
                s += "(" + expression(depth + 1);
                // A group left open now and then gives texts like "(2", which end in an error.
                if (random_.chance(92)) {
                    s += ")";
                }
                break;
            case 7: {
                // Few steps: every one is two more readings of the integrand.
                s += random_.chance(50) ? "INTEGRATE(" : "integrate(";
                s += operand(depth + 1) + ";" + operand(depth + 1) + ";";
                s += pick({"1", "2", "3", "4", "0", "0.5", "2.5", "-1", "7"});
                if (random_.chance(95)) {
                    s += ";" + expression(depth + 1);
                }
                if (random_.chance(5)) {
                    s += ";1";
                }
                s += ")";
                break;
            }
            case 8:
                s += random_.chance(50) ? "DERIV(" : "deriv(";
                s += operand(depth + 1);
                if (random_.chance(95)) {
                    s += ";" + expression(depth + 1);
                }
                if (random_.chance(5)) {
                    s += ";2";
                }
                s += ")";
                break;
            case 9: {
                static const char* const calls[] = {"ATAN2(", "F(",  "H(",  "SQ(",
                                                    "ABSQ(",  "K3(", "f (", "REC("};
                // A std::string is needed so that the comparisons below test the characters and
                // not the pointers.
                const std::string call = pick(calls);
                s += call + expression(depth + 1);
                const int more = call == "ATAN2(" || call == "H(" ? 1 : call == "K3(" ? 2 : 0;
                // The chance is drawn anew at each test but matters only when i equals more, so at
                // most one surplus argument is added. For "H(", i = 0 always passes, i = 1 passes
                // in 8 of 100 draws, and i = 2 never does.
                for (int i = 0; i < more + (random_.chance(8) ? 1 : 0); ++i) {
                    s += ";" + expression(depth + 1);
                }
                s += ")";
                break;
            }
            case 10:
                // IF takes the rest of the text it stands in, so inside parentheses it would
                // swallow the closing one and fail. Deeper levels write a number instead.
                if (depth == 0) {
                    s += "IF(" + expression(depth + 1) + ")";
                    s += random_.chance(95) ? "THEN " : "";
                    s += expression(depth + 1);
                    s += random_.chance(95) ? " ELSE " : "";
                    s += expression(depth + 1);
                } else {
                    s += number();
                }
                break;
            case 11:
                s += number() + pick({"!", "\xFD", "!!", "!3",
                                      "\xFD"
                                      "2",
                                      "!(2)"});
                break;
            case 12:
                // Whole powers of whole numbers.
                s += std::to_string(random_.below(1 << (1 + random_.below(21))));
                s += "^" + std::to_string(random_.below(66));
                break;
            case 13:
                s += pick({"sin", "cos", "tan", "exp", "sinh", "cosh", "tanh", "atan"});
                s += ' ';
                s += number();
                break;
            // One draw in five goes on to the noise below; the others write a plain number.
            case 14:
                if (!random_.chance(20)) {
                    s += number();
                    break;
                }
                [[fallthrough]];
            case 15: {
                // Noise: blanks, lower case, a character no expression may hold.
                static const char* const noise[] = {" ", "  ", "pi", "#", "\x82", "\t", ".",
                                                    ",", "a",  "(",  ")", "=",    "E",  "!"};
                s += number() + pick(noise) + number();
                break;
            }
            default:
                s += number();
                break;
        }
        return s;
    }

    // The operands of a chain share its depth, since a chain is no nesting. The first is written
    // unconditionally, so the result is never empty.
    std::string expression(int depth)
    {
        std::string s = operand(depth);
        const int count = random_.below(depth == 0 ? 4 : 2);
        for (int i = 0; i < count && budget_ > 0; ++i) {
            s += binaryOperator();
            s += operand(depth);
        }
        return s;
    }
};
