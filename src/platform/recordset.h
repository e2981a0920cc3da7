#pragma once
// A client-side result set: read whole when the query returns, so its row count is
// known at once and it outlives the connection. Rows can be added and changed and
// written back to their table one at a time (Update) or all together in one
// transaction (UpdateBatch); writing needs the connection to be open.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace platform {

class Recordset {
public:
    Recordset() = default;
    Recordset(QString connectionName, QString table, QStringList fields,
              std::vector<std::vector<QVariant>> rows);

    // Reading
    int RecordCount() const { return static_cast<int>(rows_.size()); }
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    QString FieldName(int index) const { return fields_.value(index); }
    const QStringList &FieldNames() const { return fields_; }
    int FieldIndex(const QString &name) const; // -1 when unknown; case-insensitive

    bool Bof() const { return rows_.empty() || pos_ < 0; }
    bool Eof() const { return rows_.empty() || pos_ >= RecordCount(); }
    void MoveFirst() { pos_ = 0; }
    void MoveLast() { pos_ = RecordCount() - 1; }
    void MoveNext() { if (pos_ < RecordCount()) ++pos_; }
    void MovePrevious() { if (pos_ >= 0) --pos_; }
    int AbsolutePosition() const { return pos_; } // 0-based
    void Move(int row) { pos_ = row; }

    // Field of the current row. A field that holds no value is a null QVariant.
    QVariant Field(int index) const;
    QVariant Field(const QString &name) const;
    // The same as text: null reads as "", whole numbers without ".0".
    QString Text(int index) const;
    QString Text(const QString &name) const;
    // Direct access to any row, for callers that walk the snapshot by index.
    QVariant ValueAt(int row, int col) const;
    QString TextAt(int row, int col) const;

    // Writing
    void AddNew();                                  // appends an empty row and makes it current
    bool SetField(int index, const QVariant &value); // changes the current row, marks it pending
    bool SetField(const QString &name, const QVariant &value);
    bool Update();      // writes the current row's pending change now
    bool UpdateBatch(); // writes every pending row in one transaction
    int PendingCount() const;
    QString LastError() const { return lastError_; }
    QString Table() const { return table_; }

private:
    struct RowState {
        bool added = false;
        bool changed = false;
        std::vector<QVariant> original; // values as read, to find the row again
    };
    bool writeRow(int row);

    QString connection_;
    QString table_;
    QStringList fields_;
    QHash<QString, int> index_; // lower-cased name → position
    std::vector<std::vector<QVariant>> rows_;
    std::vector<RowState> state_;
    int pos_ = 0;
    QString lastError_;
};

using RecordsetPtr = std::shared_ptr<Recordset>;

// Text form of a stored value: null → "", 3.0 → "3".
QString variantText(const QVariant &value);

} // namespace platform
