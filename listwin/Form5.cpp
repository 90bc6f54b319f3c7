/*
 * Builds the list window from controls at fixed twip places, then reads its saved size and the tab
 * names from the ledger. "データ抽出" fills the grid through listwin::fillList or fillTable for the
 * chosen tab, category and period. The date boxes can be edited only while "期間指定" is on. "ファイル出力"
 * writes the grid's cells as CSV and closes the window. Closing writes the window's place and size
 * in one transaction and enables the main window again. Resizing keeps the right-hand controls at
 * fixed offsets from the right and bottom edges and never lets the window go below kMinWidth by
 * kMinHeight.
 */
#include "listwin/Form5.h"
#include "listwin/CsvOutput.h"
#include "listwin/ListFormat.h"
#include "listwin/TableFormat.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Clock.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Label.h"
#include "platform/ui/MainHost.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/SaveDialog.h"
#include "platform/ui/TextBox.h"
#include "store/Module1.h"
#include "store/Sql.h"
#include <QCloseEvent>
#include <QDir>

namespace {

// Sets the object name and returns the same widget, so each control is made, named and stored in
// one expression.
template <class T>
T* named(T* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

} // namespace

Form5::Form5(QWidget* parent) : ui::Twipsed<QWidget>(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("一覧表示"));
    setObjectName(QStringLiteral("Form5"));
    const QFont small = ui::programFont(9.75);

    grid_ = named(new ui::FlexGrid(2, 2, 1, 1, this), QStringLiteral("MSFlexGrid1"));
    ui::place(grid_, 120, 120, 7935, 5895);

    tabLabel_ = named(new ui::Label(this), ui::arrayName(QStringLiteral("Label1"), 0));
    tabLabel_->setCaption(QStringLiteral("タブ"));
    ui::place(tabLabel_, 8280, 120, 1335, 255);
    tabs_ = named(new ui::ComboBox(ui::ComboBox::Style::ListOnly, this), QStringLiteral("Combo1"));
    ui::place(tabs_, 8160, 360, 1455, 300);

    categoryLabel_ = named(new ui::Label(this), ui::arrayName(QStringLiteral("Label1"), 1));
    categoryLabel_->setCaption(QStringLiteral("カテゴリ"));
    ui::place(categoryLabel_, 8280, 720, 1335, 255);
    categories_ = named(new ui::ComboBox(ui::ComboBox::Style::ListOnly, this), QStringLiteral("Combo2"));
    ui::place(categories_, 8160, 960, 1455, 300);

    // The frames' captions are bold; their option buttons are not.
    formatFrame_ = named(new ui::Frame(QStringLiteral("形式選択"), this), QStringLiteral("Frame1"));
    formatFrame_->setFont(ui::programFont(9.75, true));
    ui::place(formatFrame_, 8160, 1440, 1455, 775);
    // The option buttons are children of their frame, so their places count from the frame's
    // corner, not the window's.
    listFormat_ = named(new ui::OptionButton(QStringLiteral("リスト形式"), formatFrame_), QStringLiteral("Option1"));
    ui::place(listFormat_, 120, 240, 1215, 255);
    tableFormat_ = named(new ui::OptionButton(QStringLiteral("表形式"), formatFrame_), QStringLiteral("Option2"));
    ui::place(tableFormat_, 120, 480, 1095, 255);

    periodFrame_ = named(new ui::Frame(QStringLiteral("期間選択"), this), QStringLiteral("Frame2"));
    periodFrame_->setFont(ui::programFont(9.75, true));
    ui::place(periodFrame_, 8160, 2280, 1455, 2115);
    thisMonth_ = named(new ui::OptionButton(QStringLiteral("今月分"), periodFrame_), QStringLiteral("Option3"));
    ui::place(thisMonth_, 120, 240, 1215, 255);
    lastMonth_ = named(new ui::OptionButton(QStringLiteral("前月分"), periodFrame_), QStringLiteral("Option4"));
    ui::place(lastMonth_, 120, 480, 1215, 255);
    given_ = named(new ui::OptionButton(QStringLiteral("期間指定"), periodFrame_), QStringLiteral("Option5"));
    ui::place(given_, 120, 720, 1215, 255);
    // Setting the font on each button and date text explicitly keeps them plain, instead of taking
    // the bold font of the frame they lie in.
    for (ui::OptionButton* o : {listFormat_, tableFormat_, thisMonth_, lastMonth_, given_}) o->setFont(small);
    // Each group starts with exactly one button on, so period() and extract always find a choice,
    // even before the user touches them.
    listFormat_->setValue(true);
    thisMonth_->setValue(true);

    // The date texts lie on the window over the period frame, so they come after it.
    fromCaption_ = named(new ui::TextBox(this), ui::arrayName(QStringLiteral("Text3"), 0));
    fromCaption_->setTextValue(QStringLiteral("開始日"));
    ui::place(fromCaption_, 8280, 3270, 735, 210);
    from_ = named(new ui::TextBox(this), QStringLiteral("Text1"));
    ui::place(from_, 8400, 3495, 1095, 285);
    toCaption_ = named(new ui::TextBox(this), ui::arrayName(QStringLiteral("Text3"), 1));
    toCaption_->setTextValue(QStringLiteral("終了日"));
    ui::place(toCaption_, 8280, 3795, 735, 210);
    to_ = named(new ui::TextBox(this), QStringLiteral("Text2"));
    ui::place(to_, 8400, 4020, 1095, 285);
    // The two captions are text boxes made to look like labels: no border, and never focused, so
    // Tab skips them.
    for (ui::TextBox* t : {fromCaption_, toCaption_}) {
        t->setBorderless();
        t->setFocusPolicy(Qt::NoFocus);
    }
    for (ui::TextBox* t : {fromCaption_, from_, toCaption_, to_}) t->setFont(small);

    extractButton_ = named(new ui::CommandButton(QStringLiteral("データ抽出"), this), QStringLiteral("Command1"));
    ui::place(extractButton_, 8280, 4560, 1335, 495);
    outputButton_ = named(new ui::CommandButton(QStringLiteral("ファイル出力"), this), QStringLiteral("Command2"));
    ui::place(outputButton_, 8280, 5160, 1335, 375);
    closeButton_ = named(new ui::CommandButton(QStringLiteral("閉じる"), this), QStringLiteral("Command3"));
    ui::place(closeButton_, 8280, 5640, 1335, 375);

    // toggled fires for the button going off as well; acting only on true gives one call per
    // change: "期間指定" frees the date boxes, either month choice locks them.
    connect(given_, &QRadioButton::toggled, this, [this](bool on) { if (on) lockDates(false); });
    connect(thisMonth_, &QRadioButton::toggled, this, [this](bool on) { if (on) lockDates(true); });
    connect(lastMonth_, &QRadioButton::toggled, this, [this](bool on) { if (on) lockDates(true); });
    // The category list is rebuilt each time it drops down, so it always belongs to the tab chosen
    // at that moment.
    connect(categories_, &ui::ComboBox::DropDown, this, &Form5::fillCategories);
    connect(extractButton_, &QPushButton::clicked, this, &Form5::extract);
    connect(outputButton_, &QPushButton::clicked, this, &Form5::output);
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);

    // The window's size comes only after every control exists: a resize reaches arrange through
    // layout, and arrange moves them all.
    ui::place(this, 0, 0, 9750, 6150);
    load();
}

// Places the window at the main window's corner and locks the captions and date boxes. It then
// reads the saved height and width and the tab names. A failed read ends the try block at that
// point, shows the engine's message and keeps whatever was set before it.
void Form5::load() {
    if (ui::MainHost* host = ui::MainHost::current()) {
        setLeft(host->left());
        setTop(host->top());
    }
    fromCaption_->setLocked(true);
    toCaption_->setLocked(true);
    lockDates(true);
    try {
        openHeight_ = Module1::paramread(QStringLiteral("一覧位置h")).toDouble();
        openWidth_ = Module1::paramread(QStringLiteral("一覧位置w")).toDouble();
        setHeight(openHeight_);
        setWidth(openWidth_);
        db::Recordset rs = Module1::db().query(sql::kSelectTabNames);
        // Each row's first column is one tab name, added in the order the query returns them.
        for (; !rs.eof(); rs.moveNext()) tabs_->AddItem(rs.text(0));
    } catch (const db::DbError& e) {
        ui::MessageBox::failure(this, QStringLiteral("一覧表示の準備に失敗しました。"), e.message());
    }
    // No tab is chosen at first, not even the main window's.
    tabs_->setListIndex(-1);
}

void Form5::lockDates(bool locked) {
    from_->setLocked(locked);
    to_->setLocked(locked);
}

// The leading empty item stands for all categories; a failed read leaves only that item and shows
// the engine's message.
void Form5::fillCategories() {
    categories_->Clear();
    categories_->AddItem(QString()); // all categories
    try {
        db::Recordset rs = Module1::db().query(sql::kSelectCategoryNames, {tabs_->Text()});
        for (; !rs.eof(); rs.moveNext()) categories_->AddItem(rs.text(0));
    } catch (const db::DbError& e) {
        ui::MessageBox::failure(this, QStringLiteral("カテゴリの読み込みに失敗しました。"), e.message());
    }
}

// "今月分" is tested before "前月分", and Given is taken when neither is on; the date box texts and
// today's date are passed whatever the choice.
listwin::Period Form5::period() const {
    const listwin::PeriodChoice choice = thisMonth_->Value()   ? listwin::PeriodChoice::ThisMonth
                                         : lastMonth_->Value() ? listwin::PeriodChoice::LastMonth
                                                               : listwin::PeriodChoice::Given;
    return listwin::periodBounds(choice, ui::Clock::today(), from_->Text(), to_->Text());
}

// listdisp passes the chosen category, empty for all; categdisp passes no category at all.
void Form5::listdisp() {
    listwin::fillList(*grid_, Module1::db(), tabs_->Text(), categories_->Text(), period());
}

void Form5::categdisp() { listwin::fillTable(*grid_, Module1::db(), tabs_->Text(), period()); }

// The grid is hidden while it is cleared and refilled and is shown again even after a failure; the
// message is kept until then so it never appears over a hidden grid.
void Form5::extract() {
    grid_->hide();
    grid_->Clear();
    QString error;
    try {
        // A chosen category gives the list format whatever the format buttons say; the table
        // format needs both "表形式" and an empty category.
        if (!categories_->Text().isEmpty() || listFormat_->Value())
            listdisp();
        else
            categdisp();
    } catch (const db::DbError& e) {
        error = ui::MessageBox::failureText(QStringLiteral("データの抽出に失敗しました。"), e.message());
    }
    grid_->show();
    if (!error.isEmpty()) ui::MessageBox::notice(this, error);
}

// A cancelled dialog returns at once. A failed write keeps the window open with the writer's
// reason. A successful one shows a notice only when characters were replaced, then closes the
// window.
void Form5::output() {
    const std::optional<QString> name = ui::SaveDialog::ask(this, QStringLiteral("ＣＳＶファイル(*.CSV)|csv"));
    if (!name) return;
    const QString path = *name + QStringLiteral(".csv");
    // The writer reads the grid's cells, not its view: no need to hide it.
    const listwin::CsvSaveResult saved = listwin::saveCsv(*grid_->gridModel(), path);
    const QString shown = QDir::toNativeSeparators(path);
    if (!saved.ok) {
        ui::MessageBox::notice(this, QStringLiteral("ファイル「%1」に書き込めませんでした。\n%2").arg(shown, saved.reason));
        return;
    }
    // Example: three characters with no Shift_JIS form give a notice counting 3 before the window
    // closes; with none, it closes without a message.
    if (saved.replaced > 0)
        ui::MessageBox::notice(this, QStringLiteral("ファイル「%1」を書き込みました。\nShift_JISで表せない%2文字を「?」に置き換えました。")
                                         .arg(shown)
                                         .arg(saved.replaced));
    close();
}

// Runs once; later show events keep whatever size the window has by then.
void Form5::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (shown_) return;
    shown_ = true;
    // The stored size is the outer one: set it again now that the frame counts.
    setHeight(openHeight_);
    setWidth(openWidth_);
}

void Form5::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    layout();
}

void Form5::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // Restoring a minimised window changes no size, yet the layout was skipped.
    if (e->type() == QEvent::WindowStateChange) layout();
}

// Arranges at the current size first. When either side is below its minimum, that side is enlarged
// and the controls are arranged again at the clamped size. Example: at 9000 by 7000 the width is
// set to 9870, then arrange(9870, 7000) runs.
void Form5::layout() {
    // Minimised, the offsets would give the grid a negative height.
    if (isMinimized()) return;
    const int w = Width(), h = Height();
    arrange(w, h);
    if (w >= kMinWidth && h >= kMinHeight) return;
    if (w < kMinWidth) setWidth(kMinWidth);
    if (h < kMinHeight) setHeight(kMinHeight);
    arrange(qMax(w, kMinWidth), qMax(h, kMinHeight));
}

// The right-hand controls keep fixed offsets from the right edge and the buttons from the bottom;
// the grid takes the rest. At the minimum of 9870 by 6660 the grid is 7965 by 5895, and the
// buttons' tops are 4560, 5160 and 5640, the same tops the constructor gives them.
void Form5::arrange(int w, int h) {
    formatFrame_->setLeft(w - 1680);
    periodFrame_->setLeft(w - 1680);
    tabLabel_->setLeft(w - 1470);
    categoryLabel_->setLeft(w - 1470);
    tabs_->setLeft(w - 1710);
    categories_->setLeft(w - 1710);
    from_->setLeft(w - 1440);
    to_->setLeft(w - 1440);
    fromCaption_->setLeft(w - 1560);
    toCaption_->setLeft(w - 1560);
    for (ui::CommandButton* b : {extractButton_, outputButton_, closeButton_}) b->setLeft(w - 1560);
    extractButton_->setTop(h - 2100);
    outputButton_->setTop(h - 1500);
    closeButton_->setTop(h - 1020);
    grid_->setWidth(w - 1905);
    grid_->setHeight(h - 765);
}

// The four values are written in one transaction and committed only after all four writes have
// succeeded. A failure is shown, but the close is still accepted, and the main window is enabled
// again either way.
void Form5::closeEvent(QCloseEvent* e) {
    try {
        db::Transaction t(Module1::db());
        Module1::paramwrite(Module1::decimalText(Left()), QStringLiteral("一覧位置x"));
        Module1::paramwrite(Module1::decimalText(Top()), QStringLiteral("一覧位置y"));
        Module1::paramwrite(Module1::decimalText(Height()), QStringLiteral("一覧位置h"));
        Module1::paramwrite(Module1::decimalText(Width()), QStringLiteral("一覧位置w"));
        t.commit();
    } catch (const db::DbError& ex) {
        ui::MessageBox::failure(this, QStringLiteral("一覧表示の位置を保存できませんでした。"), ex.message());
    }
    if (ui::MainHost* host = ui::MainHost::current()) host->setMainEnabled(true);
    e->accept();
}
