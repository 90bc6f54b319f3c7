#pragma once
#include <QList>
#include <QString>

namespace jetimport {

// A row that came across as stored but that the user should look at.
struct Attention {
    enum class Reason {
        FractionalAmount,  // 金額 is not a whole number
        NullAmount,        // 金額 is NULL
        BadDate,           // 日付 is not a real YYYYMMDD date
        RemovedTab,        // an entry of a tab that is no longer in タブ
        TooManyCategories, // a category past the twentieth of its tab
    };
    QString table;
    qint64 id = 0;
    Reason reason = Reason::NullAmount;
    QString value; // the amount, date or tab name concerned (for TooManyCategories, the tab)
    int position = 0; // TooManyCategories: the category's place in its tab, from 1

    QString japanese() const;
    QString plain() const;
};

// What an import brought across.
struct ImportReport {
    qint64 entries = 0;    // データ
    qint64 purposes = 0;   // 用途
    qint64 tabs = 0;       // タブ
    qint64 categories = 0; // カテゴリ
    // Ordered by table (データ first) and ID; at most kListed of them.
    QList<Attention> attention;
    qint64 attentionCount = 0; // all of them, listed or not

    static constexpr int kListed = 1000;

    // For the message box: the counts and at most maxLines rows.
    QString japanese(int maxLines) const;
    // For the command: the counts and every listed row.
    QString plain() const;
};

} // namespace jetimport
