/*
 * Serves a statement's preview rows to a table view as six columns, answering data, header, flag
 * and edit requests from the rows_ list that setRows replaces wholesale. Only the tick and カテゴリ
 * cells accept edits; setData routes them to setChecked and setCategory, which the window can also
 * call directly. Each change that can alter ticks or categories tells the view first and then
 * emits ticksChanged.
 */
#include "importwin/StatementPreviewModel.h"
#include "store/Amount.h"
#include <QBrush>
#include <QColor>

StatementPreviewModel::StatementPreviewModel(QObject* parent) : QAbstractTableModel(parent) {}

// The whole list is swapped, so a model reset is used instead of row inserts, and ticksChanged
// follows so anything counting ticked rows recounts for the new list.
void StatementPreviewModel::setRows(QList<statements::PreviewRow> rows, QStringList categories) {
    beginResetModel();
    rows_ = std::move(rows);
    categories_ = std::move(categories);
    endResetModel();
    emit ticksChanged();
}

int StatementPreviewModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }
int StatementPreviewModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant StatementPreviewModel::data(const QModelIndex& index, int role) const {
    // An index past the end, such as one held by a view across a reset, gets an empty answer.
    if (!index.isValid() || index.row() >= rows_.size()) return {};
    const statements::PreviewRow& r = rows_[index.row()];
    if (role == Qt::CheckStateRole && index.column() == Tick) return r.checked ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::TextAlignmentRole && index.column() == Amount) return int(Qt::AlignRight | Qt::AlignVCenter);
    // An unticked row is greyed in every column, whatever its state or category.
    if (role == Qt::ForegroundRole && !r.checked) return QBrush(QColor(110, 110, 110));
    // A ticked row with an empty category gets a pink カテゴリ cell, marking a row that still lacks
    // one.
    if (role == Qt::BackgroundRole && index.column() == Category && r.checked && r.category.isEmpty())
        return QBrush(QColor(255, 224, 224));
    // For a row already in the ledger the tooltip gives the full date, category and purpose of the
    // matching entry.
    if (role == Qt::ToolTipRole && index.column() == State && r.match.state == store::LineState::Recorded)
        return QStringLiteral("%1 %2 %3").arg(r.match.entryDate, r.match.entryCategory, r.match.entryPurpose);
    // Roles other than display and edit end here; those two fall through to the per-column values.
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    switch (index.column()) {
    case Date:
        // The row's date is kept as eight yyyyMMdd digits and shown with slashes after the year
        // and the month.
        return QStringLiteral("%1/%2/%3").arg(r.row.date.left(4), r.row.date.mid(4, 2), r.row.date.mid(6, 2));
    case Text:
        return r.row.text;
    case Amount:
        // The edit role gives the bare number and the display role the digit-grouped text.
        return role == Qt::EditRole ? r.row.amount : store::groupDigits(r.row.amount);
    case Category:
        return r.category;
    case State:
        // A recorded row names the matching entry by month, day and purpose; every other state
        // takes its text from stateText.
        if (r.match.state == store::LineState::Recorded)
            return QStringLiteral("記帳済み（%1/%2 %3）")
                .arg(r.match.entryDate.mid(4, 2), r.match.entryDate.mid(6, 2), r.match.entryPurpose);
        return statements::stateText(r);
    default:
        return {};
    }
}

QVariant StatementPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // Row headers count from 1.
    if (orientation == Qt::Vertical) return section + 1;
    // The tick column has no title; value() gives an empty string for any section past the list.
    static const QStringList names = {QString(), QStringLiteral("日付"), QStringLiteral("内容"),
                                      QStringLiteral("金額"), QStringLiteral("カテゴリ"), QStringLiteral("状態")};
    return names.value(section);
}

Qt::ItemFlags StatementPreviewModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == Tick) f |= Qt::ItemIsUserCheckable;
    if (index.column() == Category) f |= Qt::ItemIsEditable;
    return f;
}

bool StatementPreviewModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid()) return false;
    if (index.column() == Tick && role == Qt::CheckStateRole) {
        // Only Qt::Checked ticks the row, so a partial check state counts as unticked.
        setChecked(index.row(), value.toInt() == Qt::Checked);
        return true;
    }
    if (index.column() == Category && role == Qt::EditRole) {
        setCategory(index.row(), value.toString());
        return true;
    }
    return false;
}

void StatementPreviewModel::setChecked(int row, bool checked) {
    // An out-of-range row or an unchanged tick returns before any signal is sent.
    if (row < 0 || row >= rows_.size() || rows_[row].checked == checked) return;
    rows_[row].checked = checked;
    // The whole row is repainted because greying an unticked row touches every column.
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
    emit ticksChanged();
}

void StatementPreviewModel::setCategory(int row, const QString& category) {
    if (row < 0 || row >= rows_.size()) return;
    const QString text = rows_[row].row.text;
    // Every row with the same 内容, the edited one included and unticked ones too, takes the
    // category.
    for (statements::PreviewRow& r : rows_)
        if (r.row.text == text) r.category = category;
    // Any row may have changed, so the whole table is repainted; an empty table never gets here,
    // as the range check above returns first.
    emit dataChanged(index(0, 0), index(int(rows_.size()) - 1, ColumnCount - 1));
    emit ticksChanged();
}
