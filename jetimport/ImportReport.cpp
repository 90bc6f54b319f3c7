/*
 * Turns an import report into text in two forms, Japanese for the message box and plain English
 * for the command. Each Attention renders as its table and ID followed by a reason worded for its
 * kind, and the report puts the four table counts before the listed rows, noting how many were
 * counted but not listed.
 */
#include "jetimport/ImportReport.h"

namespace jetimport {

QString Attention::japanese() const {
    QString why;
    switch (reason) {
    case Reason::FractionalAmount: why = QStringLiteral("金額が整数ではありません（%1）").arg(value); break;
    case Reason::NullAmount: why = QStringLiteral("金額が空です"); break;
    case Reason::BadDate:
        // A missing date has a null value and is shown as 空 rather than as empty text.
        why = QStringLiteral("日付が年月日8桁の形ではありません（%1）").arg(value.isNull() ? QStringLiteral("空") : value);
        break;
    case Reason::RemovedTab: why = QStringLiteral("タブ「%1」はもうありません").arg(value); break;
    case Reason::TooManyCategories:
        // For this reason value is the tab name and position the category's place in that tab,
        // counted from 1.
        why = QStringLiteral("タブ「%1」の%2番目のカテゴリです（使えるのは20番目まで）").arg(value).arg(position);
        break;
    }
    return QStringLiteral("%1 ID %2: %3").arg(table).arg(id).arg(why);
}

QString Attention::plain() const {
    QString why;
    switch (reason) {
    case Reason::FractionalAmount: why = QStringLiteral("amount is not a whole number (%1)").arg(value); break;
    case Reason::NullAmount: why = QStringLiteral("amount is NULL"); break;
    case Reason::BadDate:
        why = QStringLiteral("date is not YYYYMMDD (%1)").arg(value.isNull() ? QStringLiteral("NULL") : value);
        break;
    case Reason::RemovedTab: why = QStringLiteral("tab %1 no longer exists").arg(value); break;
    case Reason::TooManyCategories:
        why = QStringLiteral("category %1 of tab %2, beyond the twenty a tab can show").arg(position).arg(value);
        break;
    }
    return QStringLiteral("%1 ID %2: %3").arg(table).arg(id).arg(why);
}

QString ImportReport::japanese(int maxLines) const {
    QString text = QStringLiteral("明細 %1 件、用途 %2 件、タブ %3 件、カテゴリ %4 件を移しました。")
                       .arg(entries).arg(purposes).arg(tabs).arg(categories);
    // With nothing to look at, only the counts line is returned.
    if (attentionCount == 0) return text;
    text += QStringLiteral("\n\n次の %1 行はそのまま移しました。内容を確認してください。").arg(attentionCount);
    // The lines shown are capped both by maxLines and by the rows actually listed: with 1500
    // counted, 1000 listed and maxLines 20, twenty lines appear followed by "ほか 1480 行".
    const int shown = int(qMin<qint64>(maxLines, attention.size()));
    for (int i = 0; i < shown; ++i) text += QLatin1Char('\n') + attention[i].japanese();
    if (attentionCount > shown) text += QStringLiteral("\nほか %1 行").arg(attentionCount - shown);
    return text;
}

QString ImportReport::plain() const {
    QString text = QStringLiteral("entries: %1\npurposes: %2\ntabs: %3\ncategories: %4\nrows needing attention: %5\n")
                       .arg(entries).arg(purposes).arg(tabs).arg(categories).arg(attentionCount);
    // Unlike japanese(), every listed row is written, with no line limit.
    for (const Attention& a : attention) text += QStringLiteral("  ") + a.plain() + QLatin1Char('\n');
    // Rows counted but not listed appear only as a number: 1500 counted with 1000 listed ends with
    // "... and 500 more".
    if (attentionCount > attention.size())
        text += QStringLiteral("  ... and %1 more\n").arg(attentionCount - attention.size());
    return text;
}

} // namespace jetimport
