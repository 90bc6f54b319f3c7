/*
 * Table model over the offered fixed costs, one row per due record, built once from the due list.
 * Each row starts checked, with its date shown with slashes and its amount with grouped digits.
 * The check and the editable cells change only the row's FixedCostAnswer; its due record stays as
 * read. answers() returns the edited rows, and offered() returns the due records as they came.
 */
#include "importwin/FixedCostModel.h"
#include "store/Amount.h"

namespace importwin {

namespace {

// An eight-character date gets a slash after its fourth and sixth characters; a value of any other
// length is shown unchanged.
QString shownDate(const QString& d) {
    return d.size() == 8 ? d.left(4) + QLatin1Char('/') + d.mid(4, 2) + QLatin1Char('/') + d.mid(6, 2) : d;
}

} // namespace

FixedCostModel::FixedCostModel(const QList<store::DueFixedCost>& due, QObject* parent) : QAbstractTableModel(parent) {
    answers_.reserve(due.size());
    for (const store::DueFixedCost& d : due)
        answers_.append({d, true, shownDate(d.date), d.category, d.purpose, store::groupDigits(QString::number(d.amount))});
}

int FixedCostModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(answers_.size()); }

int FixedCostModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Columns; }

QVariant FixedCostModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const store::FixedCostAnswer& a = answers_[index.row()];
    // The check column carries only a check state, so it shows no text.
    if (index.column() == Check) return role == Qt::CheckStateRole ? QVariant(a.register_ ? Qt::Checked : Qt::Unchecked) : QVariant();
    if (role == Qt::TextAlignmentRole && index.column() == Amount) return int(Qt::AlignRight | Qt::AlignVCenter);
    // Display and edit roles give the same value, so an editor opens on the shown text.
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    switch (index.column()) {
    case Date: return a.date;
    // The tab comes from the due record; flags leave it uneditable.
    case Tab: return a.due.tab;
    case Category: return a.category;
    case Purpose: return a.purpose;
    case Amount: return a.amount;
    default: return {};
    }
}

bool FixedCostModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid()) return false;
    store::FixedCostAnswer& a = answers_[index.row()];
    if (index.column() == Check && role == Qt::CheckStateRole) {
        // Any state but Qt::Checked, partial included, unchecks the row.
        a.register_ = value.toInt() == Qt::Checked;
    } else if (role == Qt::EditRole) {
        switch (index.column()) {
        // Texts are stored as typed; nothing is checked here.
        case Date: a.date = value.toString(); break;
        case Category: a.category = value.toString(); break;
        case Purpose: a.purpose = value.toString(); break;
        case Amount: a.amount = value.toString(); break;
        default: return false;
        }
    } else {
        return false;
    }
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags FixedCostModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == Check) return base | Qt::ItemIsUserCheckable;
    if (index.column() == Tab) return base;
    return base | Qt::ItemIsEditable;
}

QVariant FixedCostModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // Vertical headers number the rows from 1.
    if (orientation == Qt::Vertical) return section + 1;
    static const QStringList headings = {QStringLiteral("記帳"), QStringLiteral("日付"), QStringLiteral("タブ"),
                                         QStringLiteral("カテゴリ"), QStringLiteral("利用用途"), QStringLiteral("金額")};
    // QStringList::value gives an empty string for a section past the six headings.
    return headings.value(section);
}

QList<store::DueFixedCost> FixedCostModel::offered() const {
    QList<store::DueFixedCost> out;
    out.reserve(answers_.size());
    // The due records as read, checked or not, with edits ignored.
    for (const store::FixedCostAnswer& a : answers_) out.append(a.due);
    return out;
}

} // namespace importwin
