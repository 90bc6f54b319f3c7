// kichoroku-statement FILE [--ledger LEDGER --tab TAB]: prints how the
// program reads a bank or card statement, for support and scripts.
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "statements/Preview.h"
#include "statements/Statement.h"
#include "store/Ledger.h"
#include "store/StatementImport.h"
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

namespace {

// Writes the text's UTF-8 bytes straight to the stream, so the Japanese messages go out as UTF-8
// bytes.
void print(FILE* out, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), out);
}

// Exit status 2 marks wrong arguments; fail gives 1 and success 0.
int usage() {
    print(stderr, QStringLiteral("使い方: kichoroku-statement 明細.csv [--ledger 台帳.mdb --tab タブ名]\n"
                                 "明細ファイルの読み取り結果を1取引1行で表示します（日付、内容、金額、登録対象なら1）。\n"
                                 "台帳とタブを指定すると、カテゴリの候補と照合の結果も表示します。\n"));
    return 2;
}

int fail(const QString& reason) {
    print(stderr, QStringLiteral("kichoroku-statement: %1\n").arg(reason));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // mid(1) drops the program name.
    QStringList args = app.arguments().mid(1);
    QString ledger, tab, file;
    for (int i = 0; i < args.size(); ++i) {
        // Each option takes the following argument; an option with no value after it, a second
        // file name or any other "--" word falls through to usage.
        if (args[i] == QLatin1String("--ledger") && i + 1 < args.size()) ledger = args[++i];
        else if (args[i] == QLatin1String("--tab") && i + 1 < args.size()) tab = args[++i];
        else if (file.isEmpty() && !args[i].startsWith(QLatin1String("--"))) file = args[i];
        else return usage();
    }
    // The ledger and the tab come together or not at all: --ledger alone gives usage.
    if (file.isEmpty() || ledger.isEmpty() != tab.isEmpty()) return usage();

    try {
        // Stays null without a ledger, which later picks the plain listing over the preview.
        std::shared_ptr<db::Connection> c;
        if (!ledger.isEmpty()) {
            if (store::fileKind(ledger) != store::FileKind::Ledger)
                return fail(QStringLiteral("「%1」は記帳録の台帳ファイルではありません。").arg(ledger));
            c = db::Connection::open(ledger, db::Connection::Mode::ReadOnly);
            store::checkLedger(*c);
            // A tab with no import categories is refused before the statement is read.
            if (store::importCategories(*c, tab).isEmpty())
                return fail(QStringLiteral("タブ「%1」がないか、カテゴリがありません。").arg(tab));
        }
        statements::Statement s;
        // With a ledger, its remembered mappings guide the reading; without one an empty lookup is
        // passed.
        if (std::optional<statements::ReadError> e =
                statements::readStatementFile(file, s, c ? statements::rememberedMappings(*c) : statements::MappingLookup{}))
            return fail(e->text());

        QString out;
        if (c) {
            // Six tab-separated fields per row: date, text, amount, 1 or 0 for checked, category
            // and state text.
            for (const statements::PreviewRow& p : statements::previewRows(*c, tab, s, 3))
                out += QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\n")
                           .arg(p.row.date, p.row.text, p.row.amount, p.checked ? QStringLiteral("1") : QStringLiteral("0"),
                                p.category, statements::stateText(p));
            // Skipped statement lines follow, as "#", the line, a tab and the reason.
            for (const statements::Skipped& k : s.skipped) out += QStringLiteral("#%1\t%2\n").arg(k.line).arg(k.reason);
        } else {
            out = statements::listing(s);
        }
        print(stdout, out);
        return 0;
    } catch (const store::LedgerError& e) {
        return fail(QStringLiteral("台帳「%1」を使えません。%2").arg(ledger, e.reason()));
    } catch (const db::DbError& e) {
        return fail(QStringLiteral("台帳「%1」を読めませんでした。%2").arg(ledger, e.reason()));
    }
}
