#pragma once
// The update site's notice list and the version texts it carries.

#include <QString>

namespace shell::update {

struct NoticeEntry {
    enum class State {
        NoItem,       // no item names this program
        NoMarker,     // its item carries no "版本:V"
        Unterminated, // the version is not closed by "</a>"
        Found,
    };
    State state = State::NoItem;
    QString version; // trimmed, when found
};

// The first "<li>…</li>" item that names the program, and the version in it.
NoticeEntry findNoticeEntry(const QString &page);

// Digits separated by single dots, such as 3.1.2.
bool isVersionText(const QString &text);

// Compares two version texts part by part as whole numbers, missing parts as 0:
// negative, zero or positive. Both must be version texts.
int compareVersions(const QString &a, const QString &b);

// The number the notice label shows for the online version: its digits without the
// dots, padded with zeros to the length of the local digits (3.1.2 shows 312).
QString noticeNumber(const QString &online, const QString &local);

} // namespace shell::update
