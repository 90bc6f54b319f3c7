#pragma once
#include "platform/ui/GridModel.h"
#include "store/PeriodRows.h"
#include <QString>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace store { class Session; }

namespace listwin {

// Texts made once and shared by the cells that show them: dates, names and
// amounts repeat across a year. Bounded, so unlike texts do not pile up.
class SharedTexts {
public:
    const QString& text(std::string_view utf8);
    const QString& date(std::string_view yyyymmdd);
    const QString& amount(qint64 whole);

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Pool = std::unordered_map<std::string, QString, Hash, std::equal_to<>>;
    template <class Make>
    const QString& pooled(Pool& pool, std::string_view key, Make make);
    Pool texts_, dates_;
    std::unordered_map<qint64, QString> amounts_;
};

// How an entry becomes a row of a format.
class EntryShape {
public:
    virtual ~EntryShape() = default;
    // The columns a row needs.
    virtual int columns() const = 0;
    // The column the entry's amount goes to; -1 leaves the entry out.
    virtual int amountColumn(const store::PeriodRows& e) const = 0;
    // Writes the row's texts into cells (the row's columns, empty at first):
    // the amount into its column and the running total.
    virtual void write(const store::PeriodRows& e, int column, const QString& amount, const QString& total,
                       SharedTexts& texts, QString* cells) const = 0;
};

// The rows of an extraction kept as places in the ledger rather than texts:
// the place of the first entry of every page and the running total before
// it. The grid reads a page again from its place when it shows, prints or
// writes it, so a year of ten million entries costs a few pages of texts.
class EntryPages : public ui::GridRowSource {
public:
    static constexpr int kPageRows = 256;

    // The entries of tab (of category, when not empty) up to the date to, as
    // the extraction read them.
    EntryPages(store::Session& ledger, QString tab, QString category, QString to,
               std::shared_ptr<const EntryShape> shape);

    // Notes the entry about to be shown as the extraction's row `shown`
    // (from 0), with the running total before it.
    void note(int shown, const store::PeriodRows& e, qint64 totalBefore) {
        if (shown % kPageRows == 0) places_.push_back({e.place(), totalBefore});
    }
    const EntryShape& shape() const { return *shape_; }

    int pageRows() const override { return kPageRows; }
    bool readRows(int first, int count, int columns, std::vector<QString>& cells) override;
    // Why a page could not be read again (the engine's reason); empty while all could.
    const QString& failure() const { return failure_; }

private:
    struct Place {
        store::EntryPlace entry;
        qint64 totalBefore;
    };
    store::Session& ledger_;
    const QString tab_, category_, to_;
    std::shared_ptr<const EntryShape> shape_;
    std::vector<Place> places_;
    SharedTexts texts_;
    QString failure_;
};


} // namespace listwin
