// The integer rule of the window's transfers.
#include "app/IntCheck.h"

#include <QtTest>

// Feeds ParseDialogInt a table of texts and checks whether it yields a number and, if so, which
// one. QtTest hands the rows of parse_data to parse one at a time, while the text of the range
// message is checked separately.
class TestIntCheck : public QObject {
  Q_OBJECT
 private slots:
  void parse_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << "12" << true << 12;
    QTest::newRow("blanks around") << " 12 " << true << 12;
    QTest::newRow("tabs around") << "\t-7\t" << true << -7;
    QTest::newRow("plus sign") << "+5" << true << 5;
    QTest::newRow("zero") << "0" << true << 0;
    QTest::newRow("leading zeros") << "007" << true << 7;
    QTest::newRow("largest") << "2147483647" << true << 2147483647;
    // Built by subtraction because 2147483648 does not fit an int, so a minus sign in front of it
    // would act on a wider type.
    QTest::newRow("smallest") << "-2147483648" << true << int(-2147483647 - 1);
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("blanks only") << "   " << false << 0;
    QTest::newRow("letters after") << "12a" << false << 0;
    QTest::newRow("minus zero") << "-0" << false << 0;
    // Zero passes only without a sign, although +5 is accepted above.
    QTest::newRow("plus zero") << "+0" << false << 0;
    QTest::newRow("hex") << "0x10" << false << 0;
    QTest::newRow("inner blank") << "1 2" << false << 0;
    QTest::newRow("sign alone") << "-" << false << 0;
    QTest::newRow("too large") << "2147483648" << false << 0;
    QTest::newRow("decimal point") << "1.5" << false << 0;
    QTest::newRow("full-width digits") << QString::fromUtf8("１２") << false << 0;
  }
  void parse() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, value);
    const auto n = ParseDialogInt(text);
    QCOMPARE(n.has_value(), ok);
    // Refused rows carry 0 as a filler that is not compared, since there is no value to read.
    if (ok) QCOMPARE(*n, value);
  }

  void rangeMessageCarriesBounds() {
    QCOMPARE(IntegerRangeMessage(1, 16), QString::fromUtf8("“请填入一个在1和16之间的整数。”"));
  }
};

QTEST_APPLESS_MAIN(TestIntCheck)
#include "tst_intcheck.moc"
