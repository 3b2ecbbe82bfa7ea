/*
 * Data-driven QtTest cases for ParseEditInteger and ParseEditDecimal, which return an optional
 * that is empty when the text is rejected. Each *_data slot lists the text, whether it should
 * parse, and the expected value. The matching slot fetches one row, parses the UTF-8 form of the
 * text, and compares presence first and then the value. Nothing here needs a window, so the test
 * runs without a GUI.
 */
#include <QtTest>

#include "widgets/EditNumbers.h"

using namespace velmora;

class EditNumbersTest : public QObject {
  Q_OBJECT

 private slots:
  void integers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << "150" << true << 150;
    QTest::newRow("minus") << "-150" << true << -150;
    QTest::newRow("plus") << "+3" << true << 3;
    QTest::newRow("leading zeros") << "007" << true << 7;
    QTest::newRow("largest") << "2147483647" << true << 2147483647;
    // Written as -2147483647 - 1 because the literal 2147483648 does not fit in an int. The
    // smallest int is accepted, and one past the largest is rejected.
    QTest::newRow("smallest") << "-2147483648" << true << int(-2147483647 - 1);
    QTest::newRow("too large") << "2147483648" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("sign only") << "+" << false << 0;
    QTest::newRow("two signs") << "--1" << false << 0;
    QTest::newRow("space") << " 1" << false << 0;
    QTest::newRow("trailing") << "1x" << false << 0;
    QTest::newRow("decimal") << "1.0" << false << 0;
    // This is an Arabic-Indic digit one. It is rejected even though it is a digit, so only ASCII
    // digits count.
    QTest::newRow("arabic digit") << QString::fromUtf8("\u0661") << false << 0;
  }

  void integers() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    const auto parsed = ParseEditInteger(text.toStdString());
    QCOMPARE(parsed.has_value(), valid);
    // The value column is read only for valid rows, so the 0 in rejected rows is never compared.
    if (valid) QCOMPARE(*parsed, value);
  }

  void decimals_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("value");
    QTest::newRow("two decimals") << "1.25" << true << 1.25;
    QTest::newRow("integer") << "12" << true << 12.0;
    QTest::newRow("leading point") << ".5" << true << 0.5;
    QTest::newRow("trailing point") << "5." << true << 5.0;
    QTest::newRow("plus") << "+0.45" << true << 0.45;
    QTest::newRow("minus") << "-2" << true << -2.0;
    // Exponent form is accepted, but a bare exponent, infinity, nan, hex floats and values that
    // overflow a double are all rejected.
    QTest::newRow("exponent") << "1E1" << true << 10.0;
    QTest::newRow("point only") << "." << false << 0.0;
    QTest::newRow("comma") << "1,25" << false << 0.0;
    QTest::newRow("two points") << "1.2.3" << false << 0.0;
    QTest::newRow("bare exponent") << "1e" << false << 0.0;
    QTest::newRow("infinity") << "inf" << false << 0.0;
    QTest::newRow("nan") << "nan" << false << 0.0;
    QTest::newRow("hex") << "0x1p3" << false << 0.0;
    QTest::newRow("overflow") << "1e5000" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
  }

  void decimals() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, value);
    const auto parsed = ParseEditDecimal(text.toStdString());
    QCOMPARE(parsed.has_value(), valid);
    // The cast makes both sides double, so QCOMPARE does its fuzzy floating-point comparison.
    if (valid) QCOMPARE(static_cast<double>(*parsed), value);
  }
};

QTEST_GUILESS_MAIN(EditNumbersTest)
#include "EditNumbersTest.moc"
