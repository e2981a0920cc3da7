#pragma once
// One invigilation arrangement: who sits in which room at which exam, what each
// teacher earns for it, and what could not be arranged. The arrangement window owns
// it through its engine; the fee window reads the fees from there.

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace invigilation {

// The label a room is known by: a room number with at least two digits ("1", "01"
// and "1.0" are all room "01"); "" for a text that is no room number.
QString roomLabel(const QString &roomText);

struct ArrangementEntry {
    QString room; // its label
    int exam = 0;
    QString names; // one name, names joined by "/", or ""
};

// Money in hundredths, so that sums are exact: 12.5 + 12.5 is 25.
using Cents = qint64;

// "25" for a whole amount, "12.50" otherwise.
QString feeText(Cents cents);
// An allowance as stored ("30", "12.5"); false when it is no number.
bool parseAllowance(const QString &text, Cents &cents);

struct Arrangement {
    bool made = false;
    std::vector<ArrangementEntry> seats;
    QHash<QString, Cents> fees; // a teacher given no exam has no entry
    // Seats nobody could take and rules that could not be kept, one line each, for
    // the one message after the arrangement.
    QStringList problems;

    // The names of a room at a 0-based exam index: the first entry of the same label.
    QString names(const QString &room, int exam) const;
};

} // namespace invigilation
