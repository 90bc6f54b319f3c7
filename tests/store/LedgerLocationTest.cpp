/*
 * Tests chooseLedgerPlace, which picks the ledger file from a given option path, the program's
 * folder or the user's data folder, and tests folderIsWritable. The fixture points HOME and
 * XDG_DATA_HOME into a temporary folder and puts them back in TearDown. Whether a folder is
 * writable is passed in as a callback, so tests decide it without changing file permissions.
 */
#include "store/LedgerLocation.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Source = store::LedgerPlace::Source;

// HOME and XDG_DATA_HOME point into a temporary folder for the test's length.
class LedgerLocation : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        home = tmp.filePath(QStringLiteral("home"));
        data = tmp.filePath(QStringLiteral("data"));
        program = tmp.filePath(QStringLiteral("program"));
        ASSERT_TRUE(QDir().mkpath(home) && QDir().mkpath(program));
        oldHome = qgetenv("HOME");
        oldData = qgetenv("XDG_DATA_HOME");
        // Recorded separately because qgetenv gives an empty value both for an unset variable and
        // for an empty one. TearDown therefore unsets the variable rather than setting it to
        // empty.
        hadData = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        qputenv("HOME", home.toLocal8Bit());
        qputenv("XDG_DATA_HOME", data.toLocal8Bit());
        store::nameProgram();
    }
    void TearDown() override {
        qputenv("HOME", oldHome);
        if (hadData) qputenv("XDG_DATA_HOME", oldData);
        else qunsetenv("XDG_DATA_HOME");
    }

    QTemporaryDir tmp;
    QString home, data, program;
    QByteArray oldHome, oldData;
    bool hadData = false;
};

// A given option always wins, even over a data.mdb beside the program. An existing data.mdb there
// wins next, even in a read-only folder. A writable program folder comes next, and the user folder
// is used only when none of these applies.
TEST_F(LedgerLocation, ChoosesInOrderOptionProgramFolderUserFolder) {
    const QString given = tmp.filePath(QStringLiteral("elsewhere/my.mdb"));
    const QString beside = program + QStringLiteral("/data.mdb");
    const QString user = data + QStringLiteral("/kichoroku/data.mdb");
    struct Case {
        const char* what;
        QString option;
        bool ledgerBeside;
        bool folderWritable;
        Source source;
        QString path;
    };
    const Case cases[] = {
        {"option given", given, false, true, Source::Option, given},
        {"option given, a ledger beside", given, true, true, Source::Option, given},
        {"folder holding data.mdb", {}, true, true, Source::ProgramFolder, beside},
        {"read-only folder holding data.mdb", {}, true, false, Source::ProgramFolder, beside},
        {"writable folder", {}, false, true, Source::ProgramFolder, beside},
        {"read-only folder", {}, false, false, Source::UserFolder, user},
    };
    for (const Case& c : cases) {
        // Removed first so that the file from an earlier case cannot carry over into this one.
        QFile::remove(beside);
        if (c.ledgerBeside) {
            QFile f(beside);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        QStringList probed;
        const store::LedgerPlace place = store::chooseLedgerPlace(c.option, program, [&](const QString& folder) {
            probed << folder;
            return c.folderWritable;
        });
        EXPECT_EQ(place.path, c.path) << c.what;
        EXPECT_EQ(place.source, c.source) << c.what;
        // The probe is only ever asked about the program's folder, if it is asked at all.
        for (const QString& folder : probed) EXPECT_EQ(folder, program) << c.what;
    }
    EXPECT_FALSE(QFileInfo::exists(data)) << "choosing creates nothing";
}

// An installed program's folder is never the ledger's place, even for root,
// who may write there; a copy kept in a folder of its own still is.
TEST_F(LedgerLocation, ASystemProgramFolderIsNeverTheLedgersPlace) {
    const QString user = data + QStringLiteral("/kichoroku/data.mdb");
    struct Case {
        QString folder;
        bool system;
    };
    // Paths are matched by whole components, so /usrdata and /optional are not system folders.
    // /usr/bin/../local/bin resolves to /usr/local/bin, and /opt itself counts.
    const Case cases[] = {
        {"/usr/bin", true},          {"/usr/local/bin", true},   {"/opt/kichoroku/bin", true},
        {"/usr/lib/kichoroku", true}, {"/usr/bin/../local/bin", true}, {"/opt", true},
        {"/usrdata/bin", false},     {"/optional/kichoroku", false}, {"/srv/kichoroku", false},
    };
    for (const Case& c : cases) {
        // The probe always says writable, as it would for root.
        const store::LedgerPlace place = store::chooseLedgerPlace({}, c.folder, [](const QString&) { return true; });
        if (c.system) {
            EXPECT_EQ(place.source, Source::UserFolder) << c.folder.toStdString();
            EXPECT_EQ(place.path, user) << c.folder.toStdString();
        } else {
            EXPECT_EQ(place.source, Source::ProgramFolder) << c.folder.toStdString();
            EXPECT_EQ(place.path, c.folder + QStringLiteral("/data.mdb")) << c.folder.toStdString();
        }
    }
}

TEST_F(LedgerLocation, UserFolderFollowsHomeWithoutXdgDataHome) {
    // Without XDG_DATA_HOME, the user folder falls back to HOME/.local/share.
    qunsetenv("XDG_DATA_HOME");
    const auto place = store::chooseLedgerPlace({}, program, [](const QString&) { return false; });
    EXPECT_EQ(place.path, home + QStringLiteral("/.local/share/kichoroku/data.mdb"));
}

TEST_F(LedgerLocation, RelativeOptionIsTakenFromTheCurrentFolder) {
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(tmp.path()));
    // Uses the default writability probe. The current folder is restored straight after the call,
    // before the check.
    const auto place = store::chooseLedgerPlace(QStringLiteral("books/data.mdb"), program);
    QDir::setCurrent(cwd);
    EXPECT_EQ(place.path, tmp.path() + QStringLiteral("/books/data.mdb"));
}

TEST_F(LedgerLocation, WritableProbe) {
    EXPECT_TRUE(store::folderIsWritable(program));
    // A missing folder and a plain file both count as not writable.
    EXPECT_FALSE(store::folderIsWritable(tmp.filePath(QStringLiteral("missing"))));
    QFile f(tmp.filePath(QStringLiteral("file")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    EXPECT_FALSE(store::folderIsWritable(f.fileName()));
}

} // namespace
