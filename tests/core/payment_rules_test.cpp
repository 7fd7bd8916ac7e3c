// The money rules both payment screens share: VAT on top, reading typed amounts, cash checks.
#include "services/payment_rules.h"

#include <QtTest>

using namespace zolvo;

// Qt Test pairs a slot ending in _data with the slot of the same name: the first fills a table and
// the second runs once per row, fetching each column by name. A column's name, its type and its
// QFETCH therefore change together.
class PaymentRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void amountDueAndCash_data();
    void amountDueAndCash();
    void plainDecimal_data();
    void plainDecimal();
    void cashTextDropsCommas_data();
    void cashTextDropsCommas();
    void quickAmounts_data();
    void quickAmounts();
};

void PaymentRulesTest::amountDueAndCash_data()
{
    QTest::addColumn<double>("total");
    QTest::addColumn<bool>("vat");
    QTest::addColumn<double>("cash");
    QTest::addColumn<double>("due");
    QTest::addColumn<bool>("enough");
    QTest::addColumn<double>("change");

    QTest::addRow("no VAT, change 15,000") << 85000.0 << false << 100000.0 << 85000.0 << true << 15000.0;
    QTest::addRow("no VAT, one kip short") << 85000.0 << false << 84999.0 << 85000.0 << false << 0.0;
    // VAT adds a tenth: 100,000 + 10,000 = 110,000. Cash of 105,000 covers the total but not the
    // amount due, and the change is 0, not -5,000.
    QTest::addRow("VAT, short of 110,000") << 100000.0 << true << 105000.0 << 110000.0 << false << 0.0;
    QTest::addRow("VAT, exact") << 100000.0 << true << 110000.0 << 110000.0 << true << 0.0;
    QTest::addRow("VAT, change 10,000") << 100000.0 << true << 120000.0 << 110000.0 << true << 10000.0;
    // 12,345 plus 1,234.5 is 13,579.5, so 13,579 is half a kip short. Rounding the due down would
    // wrongly make this cash enough.
    QTest::addRow("VAT keeps the fraction") << 12345.0 << true << 13579.0 << 13579.5 << false << 0.0;
    QTest::addRow("nothing due, no cash") << 0.0 << true << 0.0 << 0.0 << true << 0.0;
}

void PaymentRulesTest::amountDueAndCash()
{
    QFETCH(double, total);
    QFETCH(bool, vat);
    QFETCH(double, cash);
    QFETCH(double, due);
    QFETCH(bool, enough);
    QFETCH(double, change);

    // The computed amount, not the row's, goes into both cash checks, so the functions are tested
    // chained together.
    const double computed = PaymentRules::amountDue(total, vat);
    QCOMPARE(computed, due);
    QCOMPARE(PaymentRules::vatAmount(total, vat), due - total);
    QCOMPARE(PaymentRules::isCashEnough(cash, computed), enough);
    QCOMPARE(PaymentRules::change(cash, computed), change);
}

void PaymentRulesTest::plainDecimal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("value");

    QTest::addRow("whole") << "5000" << true << 5000.0;
    QTest::addRow("fraction, spaces around") << "  12.5 " << true << 12.5;
    // The parser sets no range: -5 and 150 both come back as numbers, so a caller that needs
    // limits has to check them itself.
    QTest::addRow("sign") << "-5" << true << -5.0;
    QTest::addRow("leading point") << ".5" << true << 0.5;
    QTest::addRow("150 percent") << "150" << true << 150.0;
    QTest::addRow("grouping comma") << "5,000" << false << 0.0;
    QTest::addRow("letters") << "abc" << false << 0.0;
    QTest::addRow("empty") << "" << false << 0.0;
    QTest::addRow("exponent") << "1e5" << false << 0.0;
    QTest::addRow("inner space") << "5 000" << false << 0.0;
    QTest::addRow("infinity word") << "inf" << false << 0.0;
}

void PaymentRulesTest::plainDecimal()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, value);

    const std::optional<double> parsed = PaymentRules::parsePlainDecimal(text);
    QCOMPARE(parsed.has_value(), valid);
    // Reading an empty optional is undefined, so the value is compared for valid rows only; the
    // 0.0 in refused rows is a filler.
    if (valid)
        QCOMPARE(*parsed, value);
}

void PaymentRulesTest::cashTextDropsCommas_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    QTest::addRow("with commas") << "100,000" << 100000.0;
    QTest::addRow("plain") << "85000" << 85000.0;
    // Unlike parsePlainDecimal, the cash parser reports no failure: text it can't read counts as
    // 0.
    QTest::addRow("letters") << "abc" << 0.0;
    QTest::addRow("empty") << "" << 0.0;
    QTest::addRow("commas only") << ",," << 0.0;
}

void PaymentRulesTest::cashTextDropsCommas()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(PaymentRules::parseCashText(text), value);
}

void PaymentRulesTest::quickAmounts_data()
{
    QTest::addColumn<double>("due");
    QTest::addColumn<QList<double>>("amounts");

    // The due comes first, then larger amounts that fit rounding it up to 20,000, 50,000 and
    // 100,000: 43,000 gives 60,000, 50,000 and 100,000, listed in rising order. A due of 50,000 is
    // already a multiple of 50,000 and appears once.
    QTest::addRow("odd amount") << 43000.0 << QList<double>{43000, 50000, 60000, 100000};
    QTest::addRow("round amount") << 50000.0 << QList<double>{50000, 60000, 100000};
    QTest::addRow("fraction rounds up") << 13579.5 << QList<double>{13580, 20000, 50000, 100000};
    QTest::addRow("above 100,000") << 110000.0 << QList<double>{110000, 120000, 150000, 200000};
    QTest::addRow("nothing due") << 0.0 << QList<double>{};
}

void PaymentRulesTest::quickAmounts()
{
    QFETCH(double, due);
    QFETCH(QList<double>, amounts);
    QCOMPARE(PaymentRules::quickCashAmounts(due), amounts);
}

QTEST_GUILESS_MAIN(PaymentRulesTest)
#include "payment_rules_test.moc"
