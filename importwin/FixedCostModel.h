#pragma once
#include "store/FixedCosts.h"
#include <QAbstractTableModel>

namespace importwin {

// The offered rows as the user edits them: a check, then date, tab,
// category, purpose and amount. Holds only the answers; nothing is read
// when it is shown, so a thousand rows cost nothing to open.
class FixedCostModel : public QAbstractTableModel {
public:
    enum Column { Check, Date, Tab, Category, Purpose, Amount, Columns };

    explicit FixedCostModel(const QList<store::DueFixedCost>& due, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const QList<store::FixedCostAnswer>& answers() const { return answers_; }
    QList<store::DueFixedCost> offered() const;

private:
    QList<store::FixedCostAnswer> answers_;
};

} // namespace importwin
