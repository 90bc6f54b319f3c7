/*
 * Carries an engine result code, the engine's message and the SQL that failed. reason() turns the
 * primary code into Japanese text for the user, and the predicates sort codes into the cases the
 * windows handle.
 */
#include "platform/db/DbError.h"
#include <sqlite3.h>

namespace db {

// The message is kept both as the standard what() text and as a QString.
DbError::DbError(int code, const QString& message, const QString& sql)
    : std::runtime_error(message.toStdString()), code_(code), message_(message), sql_(sql) {}

QString DbError::reason() const {
    QString why;
    // Masking to the low byte lets extended codes such as an I/O error subcode fall into their
    // primary case.
    switch (code_ & 0xff) {
    case SQLITE_FULL:
        why = QStringLiteral("ディスクの空き容量が足りません。");
        break;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        why = QStringLiteral("台帳のファイルまたはフォルダが読み取り専用で、書き込めません。");
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        why = QStringLiteral("台帳がほかのプログラムで使用中です。しばらく待ってからやり直してください。");
        break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        why = QStringLiteral("台帳のファイルが壊れています。");
        break;
    case SQLITE_IOERR:
        why = QStringLiteral("ファイルの読み書き中にエラーが起きました（入出力エラー）。");
        break;
    case SQLITE_CANTOPEN:
        why = QStringLiteral("台帳のファイルを開けません。");
        break;
    case SQLITE_NOMEM:
        why = QStringLiteral("メモリが足りません。");
        break;
    default:
        why = QStringLiteral("データベースの処理に失敗しました。");
        break;
    }
    // An empty message gives the reason alone; otherwise the engine's text follows in full-width
    // brackets.
    return message_.isEmpty() ? why : why + QStringLiteral("（") + message_ + QStringLiteral("）");
}

bool DbError::isReadOnly() const { return (code_ & 0xff) == SQLITE_READONLY; }

// The comparison is exact, not masked, because other read-only subcodes mean something else.
bool DbError::isUnfinishedWrite() const { return code_ == SQLITE_READONLY_ROLLBACK; }

bool DbError::isDamage() const {
    const int code = code_ & 0xff;
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

} // namespace db
