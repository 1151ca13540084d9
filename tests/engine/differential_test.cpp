// Every result of the engine stays what it was when this table was recorded:
// for each generated text, in each angle mode and with either decimal point,
// the value's bits, the error code, errno, the floating-point status flags the
// evaluation leaves and the work it spends. A faster reader or math call that
// changes any of them fails here with the text that shows it.
//
// Recording (only when the engine's results are meant to change): run this
// test with VORNIC_RECORD_DIFFERENTIAL set to the path of
// tests/engine/differential_reference.inc.
#include <cerrno>
#include <cfenv>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "enginetest.h"
#include "expressiongenerator.h"
#include "internal.h"

namespace {

struct Outcome {
    std::uint64_t valueBits;
    // error | errno << 8 | flags << 16
    std::uint32_t codes;
    std::uint32_t work;

    bool operator==(const Outcome&) const = default;
};

const Outcome reference[] = {
#include "differential_reference.inc"
};

constexpr int caseCount = 20000;
constexpr std::uint64_t seed = 20261230;

class DifferentialTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        for (const GeneratedEquation& e : generatedEquations) {
            addEquation(e.abbreviation, e.variableCount, e.body);
        }
    }
};

Outcome evaluateCase(const std::string& text)
{
    std::feclearexcept(FE_ALL_EXCEPT);
    const double value = evaluate(text.c_str());
    const int flags = std::fetestexcept(FE_ALL_EXCEPT);
    Outcome outcome{};
    std::memcpy(&outcome.valueBits, &value, sizeof value);
    outcome.codes = static_cast<std::uint32_t>(engine::lastError) |
                    static_cast<std::uint32_t>(errno & 0xFF) << 8 |
                    static_cast<std::uint32_t>(flags & 0xFF) << 16;
    outcome.work = static_cast<std::uint32_t>(engine::workSpent);
    return outcome;
}

std::string printable(const std::string& text)
{
    std::string s;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", u);
            s += escaped;
        } else {
            s += c;
        }
    }
    return s;
}

std::string describe(const Outcome& o)
{
    char s[96];
    std::snprintf(s, sizeof s, "value bits %016" PRIx64 ", error %u, errno %u, flags %#x, work %u",
                  o.valueBits, o.codes & 0xFF, (o.codes >> 8) & 0xFF, (o.codes >> 16) & 0xFF,
                  o.work);
    return s;
}

TEST_F(DifferentialTest, ResultsAsRecorded)
{
    const char* const recordPath = std::getenv("VORNIC_RECORD_DIFFERENTIAL");
    std::FILE* record = recordPath != nullptr ? std::fopen(recordPath, "w") : nullptr;
    if (recordPath != nullptr) {
        ASSERT_NE(record, nullptr) << recordPath;
    } else {
        ASSERT_EQ(std::size(reference), static_cast<std::size_t>(caseCount));
    }

    ExpressionGenerator generator(seed);
    int mismatches = 0;
    int syntaxErrors = 0;
    for (int i = 0; i < caseCount; ++i) {
        const AngleMode mode = static_cast<AngleMode>(i % 3);
        const char point = (i / 3) % 2 == 0 ? '.' : ',';
        const std::string text = generator.next(point);
        setAngleMode(mode);
        setDecimalPoint(point);
        const Outcome got = evaluateCase(text);
        syntaxErrors += (got.codes & 0xFF) == 28;
        if (record != nullptr) {
            std::fprintf(record, "{0x%016" PRIx64 ", 0x%06x, %u},\n", got.valueBits, got.codes,
                         got.work);
        } else if (!(got == reference[i]) && ++mismatches <= 20) {
            ADD_FAILURE() << "case " << i << ", angle mode " << int(mode) << ", point '" << point
                          << "': " << printable(text) << "\n  recorded: " << describe(reference[i])
                          << "\n  now:      " << describe(got);
        }
    }
    if (record != nullptr) {
        std::fclose(record);
    }
    EXPECT_EQ(mismatches, 0);
    // The texts are meant to reach the operations, not only the syntax check.
    EXPECT_LT(syntaxErrors, caseCount / 2);
}

}  // namespace
