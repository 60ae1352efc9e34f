// Properties of the number conversions over many generated inputs, each
// checked against an answer worked out another way: the C library's strtod
// for well-formed text, exact long double arithmetic for rounding to
// hundredths.
#include "Errors.h"
#include "Numbers.h"

#include <QTest>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {
enum class Outcome { Finite, Overflow, Other };

// Runs ParseNumber and says how it ended; `value` gets the result.
Outcome Parse(const std::string &text, double &value)
{
    try {
        value = ParseNumber(text);
        return std::isfinite(value) ? Outcome::Finite : Outcome::Other;
    } catch (const TexelError &error) {
        return std::string(error.what()) == Messages::Overflow ? Outcome::Overflow : Outcome::Other;
    }
}

bool SameDouble(double a, double b)
{
    return a == b && std::signbit(a) == std::signbit(b);
}

std::string Digits(std::mt19937_64 &random, int count)
{
    std::string digits;
    for (int i = 0; i < count; ++i)
        digits += char('0' + random() % 10);
    return digits;
}

// x rounded to hundredths, halves away from zero, as the nearest double. The
// product x * 100 is exact in x86's 64-bit long double significand (53 bits
// times 25 needs 58), so the rounding sees x's exact value; the decimal result
// is then read by strtod, which rounds correctly.
double HundredthsOf(double x)
{
    const long double hundredths = std::roundl(static_cast<long double>(x) * 100.0L);
    if (std::fabs(x) >= 0x1p53)
        return x; // a whole number already
    char text[64];
    std::snprintf(text, sizeof text, "%.0Lfe-2", std::fabs(hundredths));
    const double magnitude = std::strtod(text, nullptr);
    return std::signbit(x) ? -magnitude : magnitude;
}
} // namespace

class TestNumberProperties : public QObject {
    Q_OBJECT
private slots:
    void anyTextGivesANumberOrOverflow();
    void wellFormedTextReadsAsStrtodReadsIt();
    void twoDecimalsReadBackAsTheRoundedValue_data();
    void twoDecimalsReadBackAsTheRoundedValue();
};

// Text of every kind: the characters of the number syntax mixed with others
// and with raw bytes, long runs of digits, huge exponents.
void TestNumberProperties::anyTextGivesANumberOrOverflow()
{
    static const std::string alphabet = " +-.eE0123456789,x\t";
    std::mt19937_64 random(20261215);
    for (int round = 0; round < 100000; ++round) {
        std::string text;
        const int pieces = int(random() % 8);
        for (int p = 0; p < pieces; ++p) {
            switch (random() % 6) {
            case 0: text += Digits(random, int(random() % 400)); break;
            case 1: text += char(random() % 256); break;
            case 2:
                text += random() % 2 ? "e-" : "e";
                text += Digits(random, 1 + int(random() % 25));
                break;
            default: text += alphabet[random() % alphabet.size()]; break;
            }
        }
        double value = 0;
        if (Parse(text, value) == Outcome::Other)
            QFAIL(qPrintable(QString("\"%1\" gave %2").arg(QString::fromLatin1(text.c_str())).arg(value)));
    }
}

// Well-formed text, as strtod reads it once the leading blanks are gone:
// the same double, or "Floating point overflow" where strtod overflows.
void TestNumberProperties::wellFormedTextReadsAsStrtodReadsIt()
{
    std::mt19937_64 random(7);
    for (int round = 0; round < 100000; ++round) {
        std::string number;
        const int sign = int(random() % 3);
        number += sign == 0 ? "" : sign == 1 ? "-" : "+";
        const int lengths = int(random() % 4);
        const int before = int(random() % (lengths == 0 ? 3 : 30)), after = int(random() % (lengths == 3 ? 340 : 20));
        std::string mantissa = Digits(random, before);
        if (random() % 2 || mantissa.empty()) {
            mantissa += '.';
            mantissa += Digits(random, after);
        }
        if (mantissa == ".")
            mantissa.assign(1, random() % 2 ? '.' : '0');
        number += mantissa;
        if (random() % 2) {
            number += random() % 2 ? "e" : "E";
            const int exponentSign = int(random() % 3);
            number += exponentSign == 0 ? "" : exponentSign == 1 ? "-" : "+";
            number += Digits(random, 1 + int(random() % 4));
        }
        const std::string text = std::string(random() % 3, ' ') + number;

        double expected = 0;
        if (mantissa != ".") {
            errno = 0;
            expected = std::strtod(number.c_str(), nullptr);
        } else if (number[0] == '-') {
            expected = -0.0;
        }
        const bool overflows = errno == ERANGE && std::isinf(expected);
        double value = 0;
        const Outcome outcome = Parse(text, value);
        if (overflows ? outcome != Outcome::Overflow : outcome != Outcome::Finite || !SameDouble(value, expected))
            QFAIL(qPrintable(QString("\"%1\" gave %2, strtod %3").arg(text.c_str()).arg(value, 0, 'g', 17).arg(expected, 0, 'g', 17)));
    }
}

void TestNumberProperties::twoDecimalsReadBackAsTheRoundedValue_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("magnitudes 1e-6 to 1e17") << 0;
    QTest::newRow("near halves of a hundredth") << 1;
    QTest::newRow("exact halves") << 2;
    QTest::newRow("any finite double") << 3;
}

// ParseNumber(FormatFixed(x, 0, 2)) is x rounded to two decimals.
void TestNumberProperties::twoDecimalsReadBackAsTheRoundedValue()
{
    QFETCH(int, kind);
    std::mt19937_64 random(1000 + kind);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int round = 0; round < 30000; ++round) {
        double x = 0;
        switch (kind) {
        case 0:
            x = std::pow(10.0, -6.0 + 23.0 * unit(random));
            break;
        case 1: { // k + 0.005 stored a hair above or below, and its neighbours
            const double k = std::floor(std::pow(10.0, 8.0 * unit(random))) / 100.0;
            x = std::nextafter(k + 0.005, random() % 2 ? 0.0 : 1e300);
            if (random() % 3 == 0)
                x = k + 0.005;
            break;
        }
        case 2: // m + j/8: ties at the third decimal for odd j
            x = double(random() % 100000000) + double(random() % 8) / 8.0;
            break;
        default: {
            std::uint64_t bits = random();
            std::memcpy(&x, &bits, sizeof x);
            if (!std::isfinite(x))
                x = 0.5;
            break;
        }
        }
        if (random() % 2)
            x = -x;
        const std::string text = FormatFixed(x, 0, 2);
        double value = 0;
        if (Parse(text, value) != Outcome::Finite || !SameDouble(value, HundredthsOf(x)))
            QFAIL(qPrintable(QString("x = %1: \"%2\" reads as %3, expected %4")
                                 .arg(x, 0, 'g', 17).arg(text.c_str()).arg(value, 0, 'g', 17).arg(HundredthsOf(x), 0, 'g', 17)));
    }
}

QTEST_APPLESS_MAIN(TestNumberProperties)
#include "tst_number_properties.moc"
