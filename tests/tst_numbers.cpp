/*
 * Checks by tables of examples how text is read as a number, how a number is written with a fixed
 * count of decimals, how an error message gets its closing stop and how a program path becomes a
 * title. Qt Test pairs each test with the _data function of the same name and runs it once per
 * row. Reading has two tables, because malformed text still gives a value while a number too large
 * raises TexelError.
 */
#include "Errors.h"
#include "Numbers.h"

#include <QTest>

#include <cmath>

class TestNumbers : public QObject {
    Q_OBJECT
private slots:
    void parseNumber_data();
    void parseNumber();
    void parseNumberOverflow_data();
    void parseNumberOverflow();
    void formatFixed_data();
    void formatFixed();
    void errorBoxText_data();
    void errorBoxText();
    void applicationTitle_data();
    void applicationTitle();
};

void TestNumbers::parseNumber_data()
{
    // Each text goes to both ParseNumber and IsWellFormedNumber. The flag is separate because
    // ParseNumber returns a value for malformed text without reporting it.
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::addColumn<bool>("wellFormed");

    // Well formed.
    QTest::newRow("integer") << "30" << 30.0 << true;
    QTest::newRow("leading blank") << " 30" << 30.0 << true;
    QTest::newRow("negative fraction") << "-0.1" << -0.1 << true;
    QTest::newRow("plus sign") << "+2.5" << 2.5 << true;
    QTest::newRow("exponent") << "1E-2" << 0.01 << true;
    QTest::newRow("small e, signed exponent") << "2.5e+3" << 2500.0 << true;
    QTest::newRow("point first") << ".5" << 0.5 << true;
    QTest::newRow("point last") << "5." << 5.0 << true;
    // A point with no digit on either side is accepted and reads as zero.
    QTest::newRow("point alone") << "." << 0.0 << true;
    // Too small a number quietly becomes zero, whereas too large a one raises an error.
    QTest::newRow("underflow is zero") << "1e-400" << 0.0 << true;
    QTest::newRow("long mantissa") << "0.1000000000000000000000000000001" << 0.1 << true;
    QTest::newRow("largest double") << "1.7976931348623157e308" << 1.7976931348623157e308 << true;
    // The exponent alone is beyond a double's range, but the whole value, 1e-6 * 1e310 = 1e304, is
    // not. The range must be judged on the complete number.
    QTest::newRow("big exponent, tiny mantissa") << "0.000001e310" << 1e304 << true;

    // Malformed: the mantissa digits read so far, sign, point and exponent dropped.
    QTest::newRow("comma") << "2,5" << 2.0 << false;
    // The sign is lost as well: the result is 2, not -2.
    QTest::newRow("negative comma") << "-2,5" << 2.0 << false;
    QTest::newRow("zero comma") << "0,5" << 0.0 << false;
    // The digits 1, 2 and 5 are joined without the point, giving 125.
    QTest::newRow("trailing letter") << "12.5x" << 125.0 << false;
    // Blanks are accepted only in front. The digits 0 and 1 make 01, hence 1.
    QTest::newRow("trailing blank") << "-0.1 " << 1.0 << false;
    QTest::newRow("exponent without digits") << "1e" << 1.0 << false;
    QTest::newRow("exponent then junk") << "3e5x" << 3.0 << false;
    // Reading stops at the second point, so only 1 and 2 count.
    QTest::newRow("second point") << "1.2.3" << 12.0 << false;
    QTest::newRow("letters") << "abc" << 0.0 << false;
    QTest::newRow("empty") << "" << 0.0 << false;
    QTest::newRow("blanks only") << "   " << 0.0 << false;
    QTest::newRow("sign only") << "-" << 0.0 << false;
    // Reading stops at the tab, before the 7 is reached.
    QTest::newRow("tab is not a blank") << "\t7" << 0.0 << false;
    QTest::newRow("exponent sign without digits") << "1e+" << 1.0 << false;
    QTest::newRow("blank inside") << "- 1" << 0.0 << false;
}

void TestNumbers::parseNumber()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QFETCH(bool, wellFormed);
    QCOMPARE(ParseNumber(text.toStdString()), expected);
    QCOMPARE(IsWellFormedNumber(text.toStdString()), wellFormed);
}

void TestNumbers::parseNumberOverflow_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("1e400") << "1e400";
    QTest::newRow("negative") << "-2E309";
    QTest::newRow("just above the largest double") << "1.8e308";
    // Twenty nines do not fit a 64-bit integer, so the exponent cannot simply be collected in one;
    // the outcome must still be an overflow.
    QTest::newRow("huge exponent") << "1e99999999999999999999";
    // The digits kept from malformed text can overflow too: 400 nines are about 1e400.
    QTest::newRow("malformed but too many digits") << QString(400, '9') + "x";
}

void TestNumbers::parseNumberOverflow()
{
    QFETCH(QString, text);
    try {
        ParseNumber(text.toStdString());
        // Reached only if ParseNumber returns normally.
        QFAIL("no failure raised");
    } catch (const TexelError &error) {
        // The message carries no full stop; WithFullStop adds one for display.
        QCOMPARE(QString(error.what()), QString("Floating point overflow"));
    }
}

void TestNumbers::formatFixed_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");

    QTest::newRow("0.1") << 0.1 << 4 << 2 << "0.10";
    QTest::newRow("-0.1") << -0.1 << 4 << 2 << "-0.10";
    QTest::newRow("12.5") << 12.5 << 4 << 2 << "12.50";
    QTest::newRow("30 padded") << 30.0 << 3 << 0 << " 30";
    QTest::newRow("5 padded") << 5.0 << 3 << 0 << "  5";
    QTest::newRow("-5 padded") << -5.0 << 3 << 0 << " -5";
    QTest::newRow("-45 fits") << -45.0 << 3 << 0 << "-45";
    // The width is a minimum: shorter texts are padded on the left, longer ones stay whole.
    QTest::newRow("1000 not cut") << 1000.0 << 3 << 0 << "1000";
    // 0.125 is exact in binary, so this is a true tie; ties go away from zero.
    QTest::newRow("half up 0.125") << 0.125 << 0 << 2 << "0.13";
    QTest::newRow("half up 30.5") << 30.5 << 0 << 0 << "31";
    QTest::newRow("half away from zero") << -2.5 << 0 << 0 << "-3";
    QTest::newRow("below a half") << 0.145 << 0 << 2 << "0.14"; // 0.145 is stored a hair below
    // The sign survives even when all the digits round to zero.
    QTest::newRow("negative rounds to zero") << -0.001 << 0 << 2 << "-0.00";
    QTest::newRow("negative zero") << -0.0 << 3 << 0 << " -0";
    QTest::newRow("stored below a half") << 9.995 << 0 << 2 << "9.99"; // stored as 9.99499999...
    // 9.9996 is 999.96 hundredths, which round to 1000, so the carry adds a digit before the
    // point.
    QTest::newRow("carry through nines") << 9.9996 << 0 << 2 << "10.00";
    QTest::newRow("carry into a new digit") << 99.5 << 0 << 0 << "100";
    QTest::newRow("27.5 shows 28") << 27.5 << 3 << 0 << " 28";
    // 1e20 is beyond a 64-bit integer but exact as a double, so all its digits must appear.
    QTest::newRow("huge") << 1e20 << 0 << 0 << "100000000000000000000";
    QTest::newRow("tiny") << 5e-324 << 0 << 3 << "0.000";
}

void TestNumbers::formatFixed()
{
    QFETCH(double, x);
    QFETCH(int, width);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(FormatFixed(x, width, decimals)), expected);
}

void TestNumbers::errorBoxText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    // The last character decides: after a letter or digit a stop is added, after a parenthesis or
    // a stop nothing is.
    QTest::newRow("letter gets a stop") << "Floating point division by zero" << "Floating point division by zero.";
    QTest::newRow("parenthesis keeps none") << "Unknown picture file extension (.png)" << "Unknown picture file extension (.png)";
    QTest::newRow("stop keeps one") << "Done." << "Done.";
    QTest::newRow("digit gets a stop") << "Cannot open file /tmp/a1" << "Cannot open file /tmp/a1.";
    // There is no last character to look at, and no stop is added.
    QTest::newRow("empty") << "" << "";
}

void TestNumbers::errorBoxText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(QString::fromStdString(WithFullStop(message.toStdString())), shown);
}

void TestNumbers::applicationTitle_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain") << "/usr/bin/texelvue" << "Texelvue";
    // The extension goes, and the letters after the first are made small.
    QTest::newRow("capitals") << "/opt/TEXELVUE.EXE" << "Texelvue";
    // The dot belongs to a folder. Cutting the path at its first dot would lose the file name.
    QTest::newRow("dotted folder") << "/home/a.b/texelvue" << "Texelvue";
}

void TestNumbers::applicationTitle()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(QString::fromStdString(ApplicationTitle(path.toStdString())), title);
}

QTEST_APPLESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
