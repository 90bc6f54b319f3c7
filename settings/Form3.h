#pragma once
#include "platform/ui/Twips.h"
#include <QWidget>

class QCloseEvent;
namespace ui { class CommandButton; class TabStrip; }

namespace settings { class CategoryPage; class PasswordPage; class TabListPage; }

// The settings window "設定": the password, tab list and category pages.
// Nothing is stored until "登 録", which writes every page in one
// transaction. However it closes, it leaves the main window reloaded
// without the sign-in, and deletes itself.
class Form3 : public ui::Twipsed<QWidget> {
    Q_OBJECT
public:
    explicit Form3(QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void load();
    void mkdb();
    void rowset();
    void tab1(bool shown);
    void tab2(bool shown);
    void tab3(bool shown);
    void pageSwitch();
    void registration();
    void closingSequence();

    ui::TabStrip* tabStrip_;
    ui::CommandButton* register_;
    ui::CommandButton* close_;
    settings::PasswordPage* password_;
    settings::TabListPage* tabs_;
    settings::CategoryPage* categories_;
    bool closed_ = false;
};
