#pragma once
#include "mainwin/TotalsRow.h"
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class QCompleter;
class QStringListModel;
class QWidget;
namespace store { class Session; }
namespace ui { class ComboBox; class TextBox; }

// The fifteen entry rows of the main window (category, purpose, amount)
// and their registration.
class EntryRows : public QObject {
    Q_OBJECT
public:
    static constexpr int kRows = 15;
    // At most this many purposes are offered as the user types.
    static constexpr int kCompletions = 20;

    // Creates the rows' controls on the main window. The panel is read when
    // a category list opens; the ledger, for purposes and registration.
    EntryRows(QWidget* form, store::Session& ledger, const TotalsPanel& panel);

    ui::ComboBox* category(int i) const { return category_[size_t(i)]; }
    ui::ComboBox* purpose(int i) const { return purpose_[size_t(i)]; }
    ui::TextBox* amount(int i) const { return amount_[size_t(i)]; }
    // The last control of the rows, after which the tab order goes on to "登録".
    QWidget* lastControl() const;

    // What a registration stored: its rows and their amounts' sum.
    struct Registered {
        int rows = 0;
        qint64 total = 0;
    };

    // A rebuild of the panel: lists and texts emptied.
    void reset();
    // "クリア": texts emptied, lists kept.
    void clearTexts();
    // "登録": validates, then stores every complete row in one transaction.
    // Returns what was stored (the caller rebuilds the panel), nothing when
    // a row is at fault (the cursor is put on its field) or the engine failed.
    std::optional<Registered> registerRows(const QString& date, const QString& tab);

    // The lists as the drop-downs fill them: the category list once per
    // rebuild of the panel, the purpose list anew each time.
    void fillCategories(int i);
    void fillPurposes(int i);

    // The purposes offered while the user types text into row i's purpose:
    // those of the row's category that begin with it, most recently used
    // first, full- and half-width forms, katakana and hiragana alike.
    QStringList completionsFor(int i, const QString& typed);
    // The drop-down of those completions under row i's purpose.
    QCompleter* completer(int i) const { return completer_[size_t(i)]; }

signals:
    // The user changed a row: picked, typed or cleared.
    void edited();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The caption of the main window's current-tab label.
    QString currentTab() const;
    // A category typed into row i's closed chooser: a digit picks that row
    // of the list, other text the first category that begins with it.
    bool typeCategory(int i, const QString& text);
    void pickCategory(int i, int index);
    void offerCompletions(int i, const QString& typed);

    // The remembered purposes of a category with their folded forms, read
    // once per rebuild of the panel.
    struct Remembered {
        QStringList purposes;
        QStringList folded;
    };
    const Remembered& remembered(const QString& category);

    QWidget* form_;
    store::Session& ledger_;
    const TotalsPanel& panel_;
    std::array<ui::ComboBox*, kRows> category_{};
    std::array<ui::ComboBox*, kRows> purpose_{};
    std::array<ui::TextBox*, kRows> amount_{};
    std::array<QCompleter*, kRows> completer_{};
    std::array<QStringListModel*, kRows> completions_{};
    QHash<QString, Remembered> remembered_;
    // Text typed into a category chooser, for a second part typed soon after.
    QString typedCategory_;
    QElapsedTimer typedAt_;
};
