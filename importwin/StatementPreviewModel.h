#pragma once
#include "statements/Preview.h"
#include <QAbstractTableModel>
#include <QStringList>

// The rows of a statement as the import window shows them: a tick, 日付,
// 内容, 金額 (as the ledger keeps it), カテゴリ (editable) and the state.
class StatementPreviewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Tick, Date, Text, Amount, Category, State, ColumnCount };

    explicit StatementPreviewModel(QObject* parent = nullptr);

    void setRows(QList<statements::PreviewRow> rows, QStringList categories);
    const QList<statements::PreviewRow>& rows() const { return rows_; }
    const QStringList& categories() const { return categories_; }

    // A category chosen for a row goes to every row with the same text.
    void setCategory(int row, const QString& category);
    void setChecked(int row, bool checked);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    void ticksChanged();

private:
    QList<statements::PreviewRow> rows_;
    QStringList categories_;
};
