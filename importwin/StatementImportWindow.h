#pragma once
#include "statements/Statement.h"
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTableView;
class StatementPreviewModel;
namespace store { class Session; }

// The object names of the statement import window, shared with the tests.
namespace importwin::names {
inline constexpr char kWindow[] = "FormStatementImport";
inline constexpr char kPath[] = "statementPath";
inline constexpr char kBrowseButton[] = "browseButton";
inline constexpr char kReadButton[] = "readButton";
inline constexpr char kTabLabel[] = "tabLabel";
inline constexpr char kMatchDays[] = "matchDays";
inline constexpr char kHeaderRow[] = "headerRow";
inline constexpr char kDateColumn[] = "dateColumn";
inline constexpr char kTextColumn[] = "textColumn";
inline constexpr char kAmountColumn[] = "amountColumn";
inline constexpr char kOutColumn[] = "outColumn";
inline constexpr char kInColumn[] = "inColumn";
inline constexpr char kSpendingSign[] = "spendingSign";
inline constexpr char kMappingNote[] = "mappingNote";
inline constexpr char kPreview[] = "previewTable";
inline constexpr char kSkipped[] = "skippedList";
inline constexpr char kSummary[] = "summaryLabel";
inline constexpr char kRegisterButton[] = "registerButton";
inline constexpr char kCloseButton[] = "closeButton";
} // namespace importwin::names

// The 明細取込 window: a bank or card statement read, its columns found or
// chosen, its rows matched against the main window's current tab, and the
// ticked rows registered there in one step. Opened by the main window, which
// it disables until it closes.
class StatementImportWindow : public QWidget {
    Q_OBJECT
public:
    explicit StatementImportWindow(store::Session& ledger, QWidget* parent = nullptr);
    ~StatementImportWindow() override;

    // Reads a file as "読込" does.
    void readFile(const QString& path);
    StatementPreviewModel* model() const { return model_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void browse();
    // The mapping combos from the statement's records and mapping.
    void showMapping();
    // The user changed a column or the header row: the rows are read again.
    void mappingChosen();
    // Matches the rows against the tab and shows them.
    void showRows();
    void showSummary();
    void registerRows();
    void clearStatement();

    store::Session& ledger_;
    QString tab_;
    statements::Statement statement_;
    bool loaded_ = false;
    bool filling_ = false;

    QLineEdit* path_ = nullptr;
    QPushButton* browseButton_ = nullptr;
    QPushButton* readButton_ = nullptr;
    QLabel* tabLabel_ = nullptr;
    QSpinBox* matchDays_ = nullptr;
    QComboBox* headerRow_ = nullptr;
    QComboBox* dateColumn_ = nullptr;
    QComboBox* textColumn_ = nullptr;
    QComboBox* amountColumn_ = nullptr;
    QComboBox* outColumn_ = nullptr;
    QComboBox* inColumn_ = nullptr;
    QComboBox* spendingSign_ = nullptr;
    QLabel* mappingNote_ = nullptr;
    QTableView* preview_ = nullptr;
    StatementPreviewModel* model_ = nullptr;
    QListWidget* skipped_ = nullptr;
    QLabel* summary_ = nullptr;
    QPushButton* registerButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
};
