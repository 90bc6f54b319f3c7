/*
 * Imports a statement file into the current tab. The file is read into records, its date, text and
 * amount columns are found, and each transaction is matched against the ledger before the ticked
 * ones are registered. readFile fills statement_ and sets loaded_, showMapping copies the mapping
 * into the drop-downs, and mappingChosen rebuilds the mapping from them and rereads the rows.
 * showRows matches those rows and hands them to the preview model. filling_ is set while
 * showMapping fills the drop-downs so their change signals are ignored. registerRows writes the
 * ticked rows and also saves the mapping, unless the header's names gave it.
 */
#include "importwin/StatementImportWindow.h"
#include "importwin/StatementPreviewModel.h"
#include "platform/ui/Clock.h"
#include "platform/ui/MainHost.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/OpenDialog.h"
#include "platform/ui/Twips.h"
#include "store/Result.h"
#include "store/Session.h"
#include "store/StatementImport.h"
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace names = importwin::names;

namespace {

// The category cell's editor: a drop-down of the tab's categories.
class CategoryDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Offers an empty choice first, then the categories the preview model holds; the model is cast
    // to StatementPreviewModel, which is the model of the view this delegate is set on.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        auto* box = new QComboBox(parent);
        box->addItem(QString());
        box->addItems(static_cast<const StatementPreviewModel*>(index.model())->categories());
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* box = static_cast<QComboBox*>(editor);
        // A category not in the list selects the empty first item, because findText gives -1 and
        // qMax turns it into 0.
        box->setCurrentIndex(qMax(0, box->findText(index.data(Qt::EditRole).toString())));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        // The shown text is written, so picking the empty item writes an empty category.
        model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
    }
};

// Runs of whitespace collapse to single spaces; text over 14 characters is cut to 13 plus an
// ellipsis, so a 20-character cell shows as 14.
QString cellPreview(const QString& text) {
    const QString t = text.simplified();
    return t.size() > 14 ? t.left(13) + QStringLiteral("…") : t;
}

// A value that no item carries selects the first item, which in every box filled by showMapping is
// the -1 none entry.
void selectData(QComboBox* box, int value) { box->setCurrentIndex(qMax(0, box->findData(value))); }

} // namespace

StatementImportWindow::StatementImportWindow(store::Session& ledger, QWidget* parent)
    : QWidget(parent, Qt::Window), ledger_(ledger) {
    setObjectName(QLatin1String(names::kWindow));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("明細取込"));
    setFont(ui::programFont(9));
    // Controls come first, then the main host's position and tab. clearStatement leaves the window
    // in its nothing-read state, with each drop-down holding only its none entry.
    buildControls();
    resize(ui::toPx(11520), ui::toPx(7800));
    if (ui::MainHost* host = ui::MainHost::current()) {
        move(ui::toPx(host->left()), ui::toPx(host->top()));
        tab_ = host->currentTab();
    }
    // tab_ is read once here, and every match and registration uses it.
    tabLabel_->setText(QStringLiteral("取込先のタブ: %1").arg(tab_));
    clearStatement();
}

StatementImportWindow::~StatementImportWindow() = default;

void StatementImportWindow::buildControls() {
    auto* top = new QVBoxLayout(this);

    auto* fileRow = new QHBoxLayout;
    auto* fileLabel = new QLabel(QStringLiteral("明細ファイル(&F):"), this);
    path_ = new QLineEdit(this);
    path_->setObjectName(QLatin1String(names::kPath));
    fileLabel->setBuddy(path_);
    browseButton_ = new QPushButton(QStringLiteral("参照(&B)..."), this);
    browseButton_->setObjectName(QLatin1String(names::kBrowseButton));
    readButton_ = new QPushButton(QStringLiteral("読込(&R)"), this);
    readButton_->setObjectName(QLatin1String(names::kReadButton));
    fileRow->addWidget(fileLabel);
    fileRow->addWidget(path_, 1);
    fileRow->addWidget(browseButton_);
    fileRow->addWidget(readButton_);
    top->addLayout(fileRow);

    auto* tabRow = new QHBoxLayout;
    tabLabel_ = new QLabel(this);
    tabLabel_->setObjectName(QLatin1String(names::kTabLabel));
    tabLabel_->setFont(ui::programFont(9, true));
    auto* daysLabel = new QLabel(QStringLiteral("照合する日付の幅(&D): ±"), this);
    matchDays_ = new QSpinBox(this);
    matchDays_->setObjectName(QLatin1String(names::kMatchDays));
    matchDays_->setRange(0, 31);
    matchDays_->setValue(3);
    matchDays_->setSuffix(QStringLiteral(" 日"));
    daysLabel->setBuddy(matchDays_);
    tabRow->addWidget(tabLabel_);
    tabRow->addStretch(1);
    tabRow->addWidget(daysLabel);
    tabRow->addWidget(matchDays_);
    top->addLayout(tabRow);

    auto* mapping = new QGridLayout;
    // Puts the label in row and its drop-down in row + 1 of column, with the label as buddy so its
    // mnemonic focuses the box.
    auto addChoice = [&](int row, int column, const QString& label, const char* name) {
        auto* l = new QLabel(label, this);
        auto* box = new QComboBox(this);
        box->setObjectName(QLatin1String(name));
        box->setMinimumContentsLength(9);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        l->setBuddy(box);
        mapping->addWidget(l, row, column);
        mapping->addWidget(box, row + 1, column);
        return box;
    };
    headerRow_ = addChoice(0, 0, QStringLiteral("見出しの行(&H)"), names::kHeaderRow);
    // Re-added so the header drop-down spans columns 0 to 2 of its row, and the sign drop-down
    // below spans columns 3 and 4.
    mapping->removeWidget(headerRow_);
    mapping->addWidget(headerRow_, 1, 0, 1, 3);
    spendingSign_ = addChoice(0, 3, QStringLiteral("金額の符号(&6)"), names::kSpendingSign);
    // Item data is the mapping's spendingNegative: false when spending is positive, true when it
    // is negative.
    spendingSign_->addItem(QStringLiteral("支出が正（カードなど）"), false);
    spendingSign_->addItem(QStringLiteral("支出が負（入出金など）"), true);
    mapping->removeWidget(spendingSign_);
    mapping->addWidget(spendingSign_, 1, 3, 1, 2);
    dateColumn_ = addChoice(2, 0, QStringLiteral("日付(&1)"), names::kDateColumn);
    textColumn_ = addChoice(2, 1, QStringLiteral("内容(&2)"), names::kTextColumn);
    amountColumn_ = addChoice(2, 2, QStringLiteral("金額(&3)"), names::kAmountColumn);
    outColumn_ = addChoice(2, 3, QStringLiteral("出金(&4)"), names::kOutColumn);
    inColumn_ = addChoice(2, 4, QStringLiteral("入金(&5)"), names::kInColumn);
    top->addLayout(mapping);
    mappingNote_ = new QLabel(this);
    mappingNote_->setObjectName(QLatin1String(names::kMappingNote));
    top->addWidget(mappingNote_);

    model_ = new StatementPreviewModel(this);
    preview_ = new QTableView(this);
    preview_->setObjectName(QLatin1String(names::kPreview));
    preview_->setModel(model_);
    // Given preview_ as parent, the delegate is deleted with the view.
    preview_->setItemDelegateForColumn(StatementPreviewModel::Category, new CategoryDelegate(preview_));
    preview_->setSelectionBehavior(QAbstractItemView::SelectRows);
    preview_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                              QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    preview_->verticalHeader()->setDefaultSectionSize(ui::toPx(300));
    preview_->horizontalHeader()->setSectionResizeMode(StatementPreviewModel::Text, QHeaderView::Stretch);
    preview_->setColumnWidth(StatementPreviewModel::Tick, ui::toPx(300));
    preview_->setColumnWidth(StatementPreviewModel::Date, ui::toPx(1200));
    preview_->setColumnWidth(StatementPreviewModel::Amount, ui::toPx(1100));
    preview_->setColumnWidth(StatementPreviewModel::Category, ui::toPx(1400));
    preview_->setColumnWidth(StatementPreviewModel::State, ui::toPx(2600));
    top->addWidget(preview_, 1);

    auto* skippedLabel = new QLabel(QStringLiteral("取引でない行(&S):"), this);
    skipped_ = new QListWidget(this);
    skipped_->setObjectName(QLatin1String(names::kSkipped));
    skipped_->setMaximumHeight(ui::toPx(1000));
    skippedLabel->setBuddy(skipped_);
    top->addWidget(skippedLabel);
    top->addWidget(skipped_);

    auto* bottom = new QHBoxLayout;
    summary_ = new QLabel(this);
    summary_->setObjectName(QLatin1String(names::kSummary));
    registerButton_ = new QPushButton(QStringLiteral("登録"), this);
    registerButton_->setObjectName(QLatin1String(names::kRegisterButton));
    closeButton_ = new QPushButton(QStringLiteral("閉じる"), this);
    closeButton_->setObjectName(QLatin1String(names::kCloseButton));
    // With auto-default, Enter presses whichever of these buttons has focus.
    for (QPushButton* b : {browseButton_, readButton_, registerButton_, closeButton_}) b->setAutoDefault(true);
    bottom->addWidget(summary_, 1);
    bottom->addWidget(registerButton_);
    bottom->addWidget(closeButton_);
    top->addLayout(bottom);

    connect(browseButton_, &QPushButton::clicked, this, &StatementImportWindow::browse);
    // The trimmed path text is read; Enter in the path box presses 読込 and does the same.
    connect(readButton_, &QPushButton::clicked, this, [this] { readFile(path_->text().trimmed()); });
    connect(path_, &QLineEdit::returnPressed, readButton_, &QPushButton::click);
    // Every drop-down change goes to mappingChosen, which ignores changes made while filling_ is
    // set.
    for (QComboBox* box : {headerRow_, dateColumn_, textColumn_, amountColumn_, outColumn_, inColumn_, spendingSign_})
        connect(box, &QComboBox::currentIndexChanged, this, &StatementImportWindow::mappingChosen);
    // A new day range matches the rows already read again; before a file is loaded it does
    // nothing.
    connect(matchDays_, &QSpinBox::valueChanged, this, [this] { if (loaded_) showRows(); });
    // The summary and the 登録 button follow the model's ticksChanged.
    connect(model_, &StatementPreviewModel::ticksChanged, this, &StatementImportWindow::showSummary);
    connect(registerButton_, &QPushButton::clicked, this, &StatementImportWindow::registerRows);
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);

    // Focus follows the layout: file row, day range, mapping drop-downs, preview, skipped list,
    // then the two buttons.
    QWidget::setTabOrder(path_, browseButton_);
    QWidget::setTabOrder(browseButton_, readButton_);
    QWidget::setTabOrder(readButton_, matchDays_);
    QWidget* previous = matchDays_;
    for (QWidget* w : {static_cast<QWidget*>(headerRow_), static_cast<QWidget*>(dateColumn_),
                       static_cast<QWidget*>(textColumn_), static_cast<QWidget*>(amountColumn_),
                       static_cast<QWidget*>(outColumn_), static_cast<QWidget*>(inColumn_),
                       static_cast<QWidget*>(spendingSign_), static_cast<QWidget*>(preview_),
                       static_cast<QWidget*>(skipped_), static_cast<QWidget*>(registerButton_),
                       static_cast<QWidget*>(closeButton_)}) {
        QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

void StatementImportWindow::browse() {
    const std::optional<QString> file = ui::OpenDialog::ask(
        this, QStringLiteral("明細ファイルを開く"), QStringLiteral("明細ファイル (*.csv *.txt *.tsv);;すべてのファイル (*)"));
    // A cancelled dialog leaves everything as it was.
    if (!file) return;
    readFile(*file);
}

void StatementImportWindow::clearStatement() {
    statement_ = statements::Statement{};
    loaded_ = false;
    model_->setRows({}, {});
    skipped_->clear();
    showMapping();
    // showMapping always writes a note from the source, so the note is blanked after it.
    mappingNote_->clear();
}

void StatementImportWindow::readFile(const QString& path) {
    // A path from the dialog is copied into the box with native separators; a typed path already
    // matches and is left alone.
    if (path_->text().trimmed() != path) path_->setText(QDir::toNativeSeparators(path));
    if (path.isEmpty()) {
        ui::MessageBox::notice(this, QStringLiteral("明細ファイルを選んでください。"));
        return;
    }
    // Cleared before reading, so every failure below leaves the window empty with loaded_ false.
    clearStatement();
    const QString name = QFileInfo(path).fileName();
    statements::Statement s;
    QByteArray bytes;
    std::optional<statements::ReadError> error = statements::readFileBytes(path, bytes);
    // Records are parsed only if the bytes were read, so error holds the first failure.
    if (!error) error = statements::readRecords(bytes, s);
    if (error) {
        ui::MessageBox::notice(this, QStringLiteral("「%1」を読み込めません。\n%2").arg(name, error->text()));
        return;
    }
    // Remembered mappings come from the ledger, so the lookup runs inside store::attempt. error is
    // reused for findColumns' own result, which reports a statement whose columns it could not
    // find.
    const store::Result<void> found =
        store::attempt([&] { error = statements::findColumns(s, statements::rememberedMappings(ledger_.connection())); });
    if (!found) {
        ui::MessageBox::failure(this, QStringLiteral("台帳を読み込めませんでした。"), found.reason());
        return;
    }
    // The statement counts as loaded even without columns, so the user can still choose the header
    // row and columns by hand.
    statement_ = std::move(s);
    loaded_ = true;
    showMapping();
    // Without found columns no rows are matched; the user's choice goes through mappingChosen
    // instead.
    if (error) {
        mappingNote_->setText(error->message);
        ui::MessageBox::notice(this, QStringLiteral("「%1」の日付と金額の列が見つかりません。\n見出しの行と列を選んでください。").arg(name));
        headerRow_->setFocus();
        return;
    }
    showRows();
}

void StatementImportWindow::showMapping() {
    // Clearing and refilling the boxes changes their current index; filling_ keeps those changes
    // from reaching mappingChosen.
    filling_ = true;
    for (QComboBox* box : {headerRow_, dateColumn_, textColumn_, amountColumn_, outColumn_, inColumn_}) box->clear();
    const QList<statements::Record>& records = statement_.records;
    const statements::Mapping& m = statement_.mapping;
    headerRow_->addItem(QStringLiteral("なし（見出しのない明細）"), -1);
    // Only the first 50 records are offered as header rows, each labelled by its file line and a
    // shortened preview.
    for (int r = 0; r < records.size() && r < 50; ++r)
        headerRow_->addItem(QStringLiteral("%1行目: %2").arg(records[r].line).arg(cellPreview(records[r].fields.join(QLatin1Char(',')))), r);
    int width = 0;
    // Column choices run up to the widest of the first 200 records.
    for (int r = 0; r < records.size() && r < 200; ++r) width = qMax(width, int(records[r].fields.size()));
    // A column is named by its header, or by its first value below.
    QStringList sample;
    // Columns are named from the header record, or else from the record at the first transaction's
    // line; with neither, the choices show column numbers only.
    if (m.headerRecord >= 0 && m.headerRecord < records.size()) {
        sample = records[m.headerRecord].fields;
    } else if (!statement_.rows.isEmpty()) {
        for (const statements::Record& rec : records)
            if (rec.line == statement_.rows.first().line) sample = rec.fields;
    }
    for (QComboBox* box : {dateColumn_, textColumn_, amountColumn_, outColumn_, inColumn_}) {
        box->addItem(QStringLiteral("（なし）"), -1);
        for (int i = 0; i < width; ++i)
            box->addItem(QStringLiteral("%1列目 %2").arg(i + 1).arg(cellPreview(sample.value(i))), i);
    }
    // Each box then shows the mapping's choice, and -1 selects the none entry.
    selectData(headerRow_, m.headerRecord);
    selectData(dateColumn_, m.date);
    selectData(textColumn_, m.text);
    selectData(amountColumn_, m.amount);
    selectData(outColumn_, m.out);
    selectData(inColumn_, m.in);
    // The sign box is set by index, which follows its item order of false, then true.
    spendingSign_->setCurrentIndex(m.spendingNegative ? 1 : 0);
    switch (statement_.source) {
    case statements::MappingSource::Header:
        mappingNote_->setText(QStringLiteral("見出しの行から列を判定しました。"));
        break;
    case statements::MappingSource::Inferred:
        mappingNote_->setText(QStringLiteral("見出しがないため、列を内容から推定しました。違っていれば列を選んでください。"));
        break;
    case statements::MappingSource::Remembered:
        mappingNote_->setText(QStringLiteral("この書式で前に選んだ列の割り当てを使いました。"));
        break;
    case statements::MappingSource::Chosen:
        mappingNote_->setText(QStringLiteral("選んだ列の割り当ては、登録のときにこの書式の設定として記憶します。"));
        break;
    }
    filling_ = false;
}

void StatementImportWindow::mappingChosen() {
    if (filling_ || !loaded_) return;
    statements::Mapping m = statement_.mapping;
    // The header box's data is a record index, or -1 for none.
    const int header = headerRow_->currentData().toInt();
    // Only a different, existing header row is looked up by its names. If they give no mapping, m
    // keeps its previous columns and the column boxes are not read.
    if (header != m.headerRecord && header >= 0 && header < statement_.records.size()) {
        // Another header row: its names decide the columns when they can.
        if (std::optional<statements::Mapping> named = statements::mappingFromHeader(statement_.records[header].fields)) {
            m = *named;
            m.spendingNegative = spendingSign_->currentData().toBool();
        }
    } else {
        // With the same header row or none, the columns are taken as chosen in their boxes.
        m.date = dateColumn_->currentData().toInt();
        m.text = textColumn_->currentData().toInt();
        m.amount = amountColumn_->currentData().toInt();
        m.out = outColumn_->currentData().toInt();
        m.in = inColumn_->currentData().toInt();
        m.spendingNegative = spendingSign_->currentData().toBool();
    }
    m.headerRecord = header;
    statement_.mapping = m;
    // Any change by the user marks the mapping Chosen, so registering saves it; the layout key is
    // recomputed for the new mapping.
    statement_.source = statements::MappingSource::Chosen;
    statement_.key = statements::layoutKey(statement_.records, m);
    // Refilled so the boxes show a mapping taken from header names; filling_ keeps the refill from
    // calling back here.
    showMapping();
    // An unusable mapping empties the preview and the skipped list, and its note replaces the
    // Chosen note that showMapping has just written.
    if (!m.usable()) {
        model_->setRows({}, {});
        skipped_->clear();
        mappingNote_->setText(QStringLiteral("日付の列と、金額の列（または出金・入金の列）を選んでください。"));
        return;
    }
    // Rows are parsed again with the new mapping before they are matched.
    statements::readRows(statement_);
    showRows();
}

void StatementImportWindow::showRows() {
    QList<statements::PreviewRow> rows;
    QStringList categories;
    // Matching and the category list both read the ledger inside one attempt; on failure the
    // preview and skipped list keep what they showed.
    const store::Result<void> matched = store::attempt([&] {
        // Rows are matched against the ledger within plus or minus matchDays_ days.
        rows = statements::previewRows(ledger_.connection(), tab_, statement_, matchDays_->value());
        categories = store::importCategories(ledger_.connection(), tab_);
    });
    if (!matched) {
        ui::MessageBox::failure(this, QStringLiteral("台帳と照合できませんでした。"), matched.reason());
        return;
    }
    skipped_->clear();
    for (const statements::Skipped& k : statement_.skipped)
        skipped_->addItem(QStringLiteral("%1行目: %2").arg(k.line).arg(k.reason));
    // The categories go with the rows and feed CategoryDelegate's drop-down.
    model_->setRows(std::move(rows), std::move(categories));
}

void StatementImportWindow::showSummary() {
    // Counts run over every row; checked counts ticked rows whatever their state.
    int checked = 0, recorded = 0, imported = 0;
    for (const statements::PreviewRow& r : model_->rows()) {
        checked += r.checked;
        recorded += r.match.state == store::LineState::Recorded;
        imported += r.match.state == store::LineState::Imported;
    }
    // 登録 is enabled only while at least one row is ticked.
    registerButton_->setEnabled(checked > 0);
    if (!loaded_) {
        summary_->setText(QStringLiteral("明細ファイルを読み込んでください。"));
        return;
    }
    summary_->setText(QStringLiteral("取引 %1件（登録するもの %2件、記帳済み %3件、取込済み %4件）、取引でない行 %5行")
                          .arg(model_->rows().size()).arg(checked).arg(recorded).arg(imported)
                          .arg(statement_.skipped.size()));
}

void StatementImportWindow::registerRows() {
    QList<store::ImportLine> lines;
    int recorded = 0, imported = 0;
    const QList<statements::PreviewRow>& rows = model_->rows();
    for (int i = 0; i < rows.size(); ++i) {
        const statements::PreviewRow& r = rows[i];
        // All rows are counted, ticked or not, for the closing message.
        recorded += r.match.state == store::LineState::Recorded;
        imported += r.match.state == store::LineState::Imported;
        if (!r.checked) continue;
        // The first ticked row without a category stops the whole registration. It becomes the
        // current cell, and the notice names its file line.
        if (r.category.isEmpty()) {
            ui::MessageBox::notice(this, QStringLiteral("カテゴリが選ばれていない明細があります（%1行目）。").arg(r.row.line));
            preview_->setCurrentIndex(model_->index(i, StatementPreviewModel::Category));
            preview_->setFocus();
            return;
        }
        // Each line carries its date, text and amount, plus the chosen category and the row's
        // occurrence.
        lines << store::ImportLine{{r.row.date, r.row.text, r.row.amount}, r.category, r.occurrence};
    }
    if (lines.isEmpty()) {
        ui::MessageBox::notice(this, QStringLiteral("登録する明細がありません。"));
        return;
    }
    // A mapping found by the header's names needs no remembering.
    std::optional<QString> mapping;
    // Remembered, inferred and chosen mappings are saved as text with the lines; a mapping from
    // the header's names is passed as nothing.
    if (statement_.source != statements::MappingSource::Header) mapping = statement_.mapping.toText();
    // Lines and mapping go to the ledger under the statement's layout key, stamped with the
    // current time.
    const store::Result<void> registered =
        store::registerImportLines(ledger_.connection(), tab_, statement_.key, lines, ui::Clock::now(), mapping);
    if (!registered) {
        // A refusal shows only its reason; other failures also say that nothing was registered.
        // Either way the rows stay as they were.
        if (registered.failure().cause == store::Failure::Cause::Refused)
            ui::MessageBox::notice(this, registered.reason());
        else
            ui::MessageBox::failure(this, QStringLiteral("明細を登録できませんでした。何も登録していません。"), registered.reason());
        return;
    }
    if (ui::MainHost* host = ui::MainHost::current()) host->rebuildTotals();
    // A saved mapping is now remembered, so showMapping's note changes, and showRows matches again
    // so registered rows show their new state.
    if (mapping) statement_.source = statements::MappingSource::Remembered;
    showMapping();
    showRows();
    // The counts of recorded and imported rows were taken before registering.
    ui::MessageBox::notice(this, QStringLiteral("%1件を登録しました。\n記帳済み %2件、取込済み %3件、取引でない行 %4行は登録していません。")
                                     .arg(lines.size()).arg(recorded).arg(imported).arg(statement_.skipped.size()));
}

void StatementImportWindow::keyPressEvent(QKeyEvent* event) {
    // Reached only when no open list or cell editor took the key.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void StatementImportWindow::closeEvent(QCloseEvent* event) {
    // Any close, by button, Escape or close box, enables the main window again.
    if (ui::MainHost* host = ui::MainHost::current()) host->setMainEnabled(true);
    event->accept();
}
