/*
 * Plays the combined rows through in table order against a running tally of lessons for each class
 * and subject. The fixed lessons are first reduced to one subject per class and period and
 * counted; each row then adds the doubles from the weekly counts and what the accepted rows above
 * it took. A row is reported when one of its classes has no lesson left, and only a row that
 * passes adds to the tally, so the order of the rows decides which of them is named.
 */
#include "combined_lesson_room.h"

#include "datastore/name_match.h"
#include "fixed_lesson_count.h"
#include "row_view.h"

#include <QHash>
#include <QSet>

namespace catalogue {

namespace {

// The periods fixed for each class and subject, as the run writes them (the later of
// two rows on one period stands).
QHash<QString, int> fixedLessonsPerClass(const KnownNames &school)
{
    // Only lessons of a subject the class is taught get in, so a row for an untaught subject
    // cannot displace an earlier one. Inserting on the same class and period overwrites, so that
    // period counts once.
    QHash<QString, QString> subjectAt; // class and period: subject
    for (const KnownNames::FixedRow &f : school.fixedRows)
        for (const auto &[g, c] : classesOfFixedRow(f.grade, f.cls, school))
            if (school.teaches(g, c, f.subject))
                subjectAt.insert(QStringList{g, c, QString::number(f.day), QString::number(f.period)}.join(QChar(0x1f)),
                                 f.subject);
    QHash<QString, int> out;
    // Drops day and period from the key and puts the subject in their place. The result must have
    // the same form as the key built for each member below, or the fixed lessons would be looked
    // up as 0.
    for (auto it = subjectAt.constBegin(); it != subjectAt.constEnd(); ++it)
        ++out[it.key().section(QChar(0x1f), 0, 1) + QChar(0x1f) + it.value()];
    return out;
}

} // namespace

std::vector<std::pair<std::size_t, QString>> combinedRowsWithoutRoom(const RowsToCheck &combined,
                                                                    const KnownNames &school)
{
    std::vector<std::pair<std::size_t, QString>> out;
    const QHash<QString, int> fixed = fixedLessonsPerClass(school);
    QHash<QString, int> combinedBefore; // class and subject: lessons taken by the rows above
    for (std::size_t r = 0; r < combined.rows.size(); ++r) {
        const RowView v(combined, r);
        const QString grade = v.text("年级"), subject = v.text("科目");
        const QSet<QString> &ofGrade = school.classesOfGrade.value(grade);
        QStringList members;
        // Pieces that are repeated, belong to another grade or are not taught the subject are left
        // out, so each class is charged one lesson at most per row.
        for (const QString &piece : names::readList(v.text("合班班级"), school.classes).pieces)
            if (ofGrade.contains(piece) && !members.contains(piece) && school.teaches(grade, piece, subject))
                members << piece;
        if (members.size() < 2)
            continue;
        const QString count = KnownNames::gradeSubject(grade, subject);
        const int weekly = school.weeklyLessons.value(count), doubles = school.weeklyDoubles.value(count);
        // A subject without a weekly count reads as 0 and ends here too, so the later comparison
        // has a positive count.
        if (weekly <= 0) {
            out.emplace_back(r, QStringLiteral("科目课时中“%1”的“%2”每周没有课时，这一行合不了任何一节课，"
                                               "请在科目课时中填写课时或删去这一行")
                                    .arg(grade, subject));
            continue;
        }
        QStringList full;
        for (const QString &cls : members) {
            const QString key = KnownNames::gradeSubject(grade, cls) + QChar(0x1f) + subject;
            // A double lesson takes two periods. With 5 weekly lessons, 1 fixed and 1 double, 3
            // are taken; after two combined rows it is 5, and a third row finds the class full.
            const int taken = fixed.value(key) + 2 * doubles + combinedBefore.value(key);
            if (taken >= weekly) {
                QStringList by;
                if (fixed.value(key) > 0)
                    by << QStringLiteral("固定科目 %1 节").arg(fixed.value(key));
                if (doubles > 0)
                    by << QStringLiteral("连堂课 %1 节").arg(2 * doubles);
                if (combinedBefore.value(key) > 0)
                    by << QStringLiteral("前面的合班科目 %1 节").arg(combinedBefore.value(key));
                full << QStringLiteral("“%1”（%2）").arg(cls, by.join(QStringLiteral("、")));
            }
        }
        if (!full.isEmpty()) {
            out.emplace_back(r, QStringLiteral("“%1”“%2”每周 %3 节，%4的课时已被占满，这一行合不了任何一节课，"
                                               "请改正科目课时、固定科目或删去这一行")
                                    .arg(grade, subject)
                                    .arg(weekly)
                                    .arg(full.join(QStringLiteral("、"))));
            continue;
        }
        // Reached only by rows that fit in all their classes. A refused row takes nothing, so the
        // rows below are judged as if it were absent.
        for (const QString &cls : members)
            ++combinedBefore[KnownNames::gradeSubject(grade, cls) + QChar(0x1f) + subject];
    }
    return out;
}

} // namespace catalogue
