#pragma once
#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;
class SearchResults;
namespace store { class Session; }
namespace store { class EntrySearch; }

// The controls' object names, shared with the tests.
namespace search::names {
inline constexpr char kWindow[] = "searchWindow";
inline constexpr char kText[] = "searchText";
inline constexpr char kAmountFrom[] = "amountFrom";
inline constexpr char kAmountTo[] = "amountTo";
inline constexpr char kDateFrom[] = "dateFrom";
inline constexpr char kDateTo[] = "dateTo";
inline constexpr char kTab[] = "tabChoice";
inline constexpr char kCategory[] = "categoryChoice";
inline constexpr char kResults[] = "results";
inline constexpr char kTotals[] = "resultTotals";
inline constexpr char kCloseButton[] = "closeButton";
} // namespace search::names

// "検索": every entry whose purpose contains a text (width, case and kana
// alike), with an amount, dates, a tab and a category, in any combination.
// The results follow each keystroke, newest first, with their count and sum;
// Enter or a double click opens the correction window on the entry.
class SearchWindow : public QWidget {
    Q_OBJECT
public:
    // The open search window brought forward, or a new one.
    static SearchWindow* open(store::Session& ledger);

    explicit SearchWindow(store::Session& ledger, QWidget* parent = nullptr);
    ~SearchWindow() override;

    // Runs the search with what the conditions hold now.
    void search();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildControls();
    void fillCategories();
    // A search over the open ledger, made anew when a restore replaced it.
    bool ready();
    void openCurrent();
    void say(const QString& text, bool fault);

    store::Session& ledger_;
    std::unique_ptr<store::EntrySearch> search_;
    SearchResults* results_ = nullptr;
    QLineEdit* text_ = nullptr;
    QLineEdit* amountFrom_ = nullptr;
    QLineEdit* amountTo_ = nullptr;
    QLineEdit* dateFrom_ = nullptr;
    QLineEdit* dateTo_ = nullptr;
    QComboBox* tab_ = nullptr;
    QComboBox* category_ = nullptr;
    QTableView* view_ = nullptr;
    QLabel* totals_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    QTimer* pending_ = nullptr;
    // The connection's count of changes when the results were read.
    qint64 readAt_ = -1;
    // The ledger search_ reads (the session's generation).
    quint64 generation_ = 0;
};
