// Lists read against the school's names: the cost goes with the list, not with the
// number of names the school has, and names of any length stay whole.
#include "datastore/name_match.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

TEST(ReadList, ReadsEachListByItsLengthNotBySchoolSize)
{
    // A school read from a workbook of hundreds of thousands of texts: a name each.
    QSet<QString> known;
    for (int i = 0; i < 200000; ++i)
        known.insert(QStringLiteral("科目%1").arg(i));
    known.insert(QStringLiteral("音/美"));
    QElapsedTimer clock;
    clock.start();
    int pieces = 0;
    for (int row = 0; row < 2000; ++row)
        pieces += int(names::readList(QStringLiteral("科目%1,音/美;科目%2").arg(row).arg(row + 1), known).pieces.size());
    EXPECT_EQ(pieces, 3 * 2000);
    // Looking at every name for each list took ten seconds here; lookups take milliseconds.
    EXPECT_LT(clock.elapsed(), 1500);
}

TEST(ReadList, NamesLongerThanUsualStayWhole)
{
    const QString longName = QStringLiteral("Integrated Practice/Research Study.Community Service");
    ASSERT_GT(longName.size(), 32);
    const QSet<QString> known{longName, QStringLiteral("语文"), QStringLiteral("Research Study")};
    struct Case {
        QString typed;
        QStringList pieces;
        QStringList unknown;
    };
    const Case cases[] = {
        {longName + QStringLiteral(",语文"), {longName, QStringLiteral("语文")}, {}},
        {QStringLiteral("语文,") + longName, {QStringLiteral("语文"), longName}, {}},
        {QStringLiteral("Integrated Practice/Research Study"),
         {QStringLiteral("Integrated Practice"), QStringLiteral("Research Study")}, {QStringLiteral("Integrated Practice")}},
        {QString(40, QLatin1Char(',')) + QStringLiteral("语文"), {QStringLiteral("语文")}, {}},
    };
    for (const Case &c : cases) {
        const names::ListReading read = names::readList(c.typed, known);
        EXPECT_EQ(read.pieces, c.pieces) << c.typed.toStdString();
        EXPECT_EQ(read.unknown, c.unknown) << c.typed.toStdString();
    }
}
