#pragma once
#include <QString>

// A tab's entries in the order the correction window shows them, read whole
// by one plain statement: the reference the pager's pages are checked against.
inline const QString kEntriesNewestFirst =
    QStringLiteral("SELECT ID,日付,カテゴリ,用途,金額 FROM データ WHERE タブ = ? ORDER BY 日付 DESC,ID DESC ;");
