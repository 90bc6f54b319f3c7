/*
 * Turns the program's arguments into a request: the ledger path to open, or an exit code when the
 * run should end after printing help, the version or a complaint. read() first scans the
 * arguments, then resolves the ledger's place through store::chooseLedgerPlace, so the help and
 * error text can show the file that would be used.
 */
#include "app/CommandLine.h"
#include "store/LedgerLocation.h"
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>

namespace cli {

namespace {

void print(FILE* out, const QString& text) {
    // The bytes go out through fwrite unformatted, so a % in a file name or message is never taken
    // as a conversion.
    const QByteArray utf8 = text.toUtf8();
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), out);
}

// The executable's folder, before QCoreApplication exists.
QString programFolder(const char* argv0) {
    // On Linux /proc/self/exe exists, and its canonical path resolves links to the real
    // executable; elsewhere argv[0] is used, resolved against the current folder when it has no
    // folder part.
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    if (self.exists()) return QFileInfo(self.canonicalFilePath()).absolutePath();
    return QFileInfo(QString::fromLocal8Bit(argv0)).absolutePath();
}

QString usage(const QString& ledger) {
    return QStringLiteral(
               "使い方: kichoroku [--ledger ファイル]\n"
               "Usage:  kichoroku [--ledger FILE]\n"
               "\n"
               "記帳録: 家計の出費を記帳する台帳です。\n"
               "Kichoroku: a household expense ledger.\n"
               "\n"
               "  --ledger ファイル  この台帳ファイルを使います（無ければ作成を尋ねます）\n"
               "  --ledger FILE      use this ledger file (offers to create it when missing)\n"
               "  -h, --help         この説明を表示して終了します / show this help and exit\n"
               "  -v, --version      版を表示して終了します / show the version and exit\n"
               "\n"
               "--ledger が無いときの台帳は、プログラムのフォルダーの data.mdb（そこに有るか、\n"
               "フォルダーに書き込めるとき）、それ以外は利用者のデータフォルダーの data.mdb です。\n"
               "Without --ledger the ledger is data.mdb in the program's folder (when it is there\n"
               "or the folder is writable), otherwise data.mdb in the user's data folder.\n"
               "\n"
               "台帳ファイル / Ledger file: %1\n")
        .arg(QDir::toNativeSeparators(ledger));
}

QString version() {
    return QStringLiteral("記帳録 (kichoroku) " KICHOROKU_VERSION "\n");
}

} // namespace

Request read(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);

    QString ledger, wrong;
    bool help = false, showVersion = false;
    // Scanning stops at the first wrong argument, so only that one is reported.
    for (qsizetype i = 0; i < args.size() && wrong.isEmpty(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            help = true;
        } else if (a == QLatin1String("-v") || a == QLatin1String("--version")) {
            showVersion = true;
        } else if (a == QLatin1String("--ledger") || a.startsWith(QLatin1String("--ledger="))) {
            // For "--ledger=a.mdb", mid(9) skips the nine characters of "--ledger=" and gives
            // "a.mdb". A bare --ledger takes the next argument. A bare --ledger with nothing after
            // it, or "--ledger=" alone, leaves the name empty.
            ledger = a == QLatin1String("--ledger") ? (i + 1 < args.size() ? args[++i] : QString()) : a.mid(9);
            if (ledger.isEmpty())
                wrong = QStringLiteral("--ledger の後に台帳ファイルの名前が要ります / --ledger needs a file name");
        } else if (a.startsWith(QLatin1Char('-'))) {
            wrong = QStringLiteral("知らないオプションです / unknown option: %1").arg(a);
        } else {
            wrong = QStringLiteral("余分な引数です / unexpected argument: %1").arg(a);
        }
    }

    // The path is chosen even for a wrong line, so the usage text below can name the file.
    const QString path = store::chooseLedgerPlace(ledger, programFolder(argv[0])).path;
    // A wrong line wins over --help, and --help over --version; exit code 2 marks the wrong line.
    if (!wrong.isEmpty()) {
        print(stderr, QStringLiteral("kichoroku: %1\n\n").arg(wrong) + usage(path));
        return {path, 2};
    }
    if (help) {
        print(stdout, usage(path));
        return {path, 0};
    }
    if (showVersion) {
        print(stdout, version());
        return {path, 0};
    }
    // With no exit code, the caller goes on to open the ledger at path.
    return {path, std::nullopt};
}

} // namespace cli
