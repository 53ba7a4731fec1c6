#include <QtTest>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "BuildVersion.h"

// The Debian package that cpack makes from the build, read back with dpkg-deb.
class TestPackage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void controlField_data();
    void controlField();
    void contents_data();
    void contents();
    void menuEntry();
    void documents();
    void manualPageAt80Columns_data();
    void manualPageAt80Columns();
    void lintianFindsNothing();

private:
    // Runs dpkg-deb; whether it succeeded, and what it printed.
    bool dpkgDeb(const QStringList &arguments, QString *output = nullptr);

    // Holds the package and the unpacked trees, and deletes them with the test object.
    QTemporaryDir folder;
    QString package;
    // The output of dpkg-deb --contents, one line for each packaged file.
    QString listing;
};

bool TestPackage::dpkgDeb(const QStringList &arguments, QString *output)
{
    QProcess process;
    process.start("dpkg-deb", arguments);
    // waitForFinished() is also false when the program could not be started, so a missing dpkg-deb
    // counts as a failure like a bad exit code.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return false;
    // The caller's string is changed on success alone; after a failure it keeps its old value.
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput());
    return true;
}

void TestPackage::initTestCase()
{
    QVERIFY(folder.isValid());
    QProcess cpack;
    // With both channels merged, the message of a failed run holds cpack's errors along with its
    // progress.
    cpack.setProcessChannelMode(QProcess::MergedChannels);
    // BUILD_DIR is joined to the file name by the preprocessor's rule for adjacent literals, so it
    // must be defined as a quoted string. The -B folder keeps the package out of the build tree.
    cpack.start(CPACK_COMMAND, {"-G", "DEB", "--config", BUILD_DIR "/CPackConfig.cmake",
                                "-B", folder.path()});
    QVERIFY(cpack.waitForFinished(120000));
    QVERIFY2(cpack.exitCode() == 0, cpack.readAll().constData());

    // The version is part of the file name, hence the wildcard. Exactly one match is required, so
    // that first() cannot pick a wrong package or read an empty list.
    const QStringList debs = QDir(folder.path()).entryList({"lorentz-gas_*.deb"}, QDir::Files);
    QCOMPARE(debs.size(), 1);
    package = folder.filePath(debs.first());
    QVERIFY(dpkgDeb({"--contents", package}, &listing));
}

void TestPackage::controlField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("pattern");

    QTest::newRow("name") << "Package" << "^lorentz-gas$";
    // The build's version: in a git checkout it names the commit, so two builds differ.
    QTest::newRow("version") << "Version" << "^" + QRegularExpression::escape(LORENTZ_VERSION) + "$";
    // Accepts a plain number such as 1.2.0, or one with a commit such as 1.2.0+git15.0a1b2c3; a
    // hash of fewer than 7 digits fails. The row above compares the value, this one its form.
    QTest::newRow("version of a commit") << "Version" << "^[0-9.]+(\\+git[0-9]+\\.[0-9a-f]{7,})?$";
    QTest::newRow("section") << "Section" << "^education$";
    // The lookahead refuses a domain that starts with localhost, and the ending requires a dot
    // followed by lower-case letters.
    QTest::newRow("maintainer, not at localhost") << "Maintainer" << "^.+ <[^@>]+@(?!localhost)[^@>]+\\.[a-z]+>$";
    // The faces that the program and its forms name.
    QTest::newRow("depends on DejaVu") << "Depends" << "(^|, )fonts-dejavu-core(,|$)";
    // A comma or the end must follow the name at once, so a longer package name that merely begins
    // like this does not match, nor does an entry with a version bound.
    QTest::newRow("depends on Liberation") << "Depends" << "(^|, )fonts-liberation(,|$)";
    // Computed from the binary by dpkg-shlibdeps: the libraries it links, with versions.
    QTest::newRow("depends on Qt Widgets") << "Depends" << "(^|, )libqt5widgets5 \\(>= [^)]+\\)";
    // Here a lower version bound in brackets is required; the bare package name would fail.
    QTest::newRow("depends on Qt OpenGL") << "Depends" << "(^|, )libqt5opengl5 \\(>= [^)]+\\)";
    QTest::newRow("depends on Qwt") << "Depends" << "(^|, )libqwt-qt5-6 \\(>= [^)]+\\)";
    QTest::newRow("depends on the C library") << "Depends" << "(^|, )libc6 \\(>= [^)]+\\)";
    QTest::newRow("depends on Qt's translations") << "Depends" << "(^|, )qttranslations5-l10n(,|$)";
    // The theory button needs an opener and a viewer that the linked libraries do not bring.
    QTest::newRow("recommends an opener") << "Recommends" << "(^|, )xdg-utils(,|$)";
    // The name may also come second in a choice, after "| ", because a concrete viewer can be
    // listed before this virtual package.
    QTest::newRow("recommends a PDF viewer") << "Recommends" << "(^|, |\\| )pdf-viewer(,|$)";
    QTest::newRow("recommends a session bus for qpdfview") << "Recommends" << "(^|, )dbus-x11(,|$)";
    // A one-line summary, then a long description of at least two lines, none over 80 characters.
    QTest::newRow("description") << "Description" << "^[^\\n]{10,80}(\\n [^\\n]{1,79}){2,}$";
}

void TestPackage::controlField()
{
    QFETCH(QString, field);
    QFETCH(QString, pattern);

    QString value;
    QVERIFY(dpkgDeb({"--field", package, field}, &value));
    // The newline that dpkg-deb prints after the value is trimmed away. None of the patterns
    // matches an empty string, so a field that is absent fails too.
    QVERIFY2(QRegularExpression(pattern).match(value.trimmed()).hasMatch(),
             qPrintable(field + ": " + value));
}

void TestPackage::contents_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("mode");

    QTest::newRow("program") << "./usr/bin/lorentz-gas" << "-rwxr-xr-x";
    QTest::newRow("batch command") << "./usr/bin/lorentz-gas-batch" << "-rwxr-xr-x";
    QTest::newRow("menu entry") << "./usr/share/applications/lorentz-gas.desktop" << "-rw-r--r--";
    QTest::newRow("icon") << "./usr/share/icons/hicolor/256x256/apps/lorentz-gas.png" << "-rw-r--r--";
    QTest::newRow("theory") << "./usr/share/doc/lorentz-gas/Theory.pdf" << "-rw-r--r--";
    QTest::newRow("licence") << "./usr/share/doc/lorentz-gas/copyright" << "-rw-r--r--";
    QTest::newRow("changelog") << "./usr/share/doc/lorentz-gas/changelog.gz" << "-rw-r--r--";
    QTest::newRow("document's registration") << "./usr/share/doc-base/lorentz-gas" << "-rw-r--r--";
    // The page for a browser, where the build makes it (a sanitized build does not).
    if (LORENTZ_WITH_WEB_PAGE) {
        QTest::newRow("page for a browser") << "./usr/share/lorentz-gas/web/index.html" << "-rw-r--r--";
        QTest::newRow("page's kernel") << "./usr/share/lorentz-gas/web/js/lorentz-kernel.wasm" << "-rw-r--r--";
        QTest::newRow("page's theory") << "./usr/share/lorentz-gas/web/Theory.pdf" << "-rw-r--r--";
        QTest::newRow("lintian's notes on the page") << "./usr/share/lintian/overrides/lorentz-gas" << "-rw-r--r--";
    }
    QTest::newRow("manual page") << "./usr/share/man/man1/lorentz-gas.1.gz" << "-rw-r--r--";
    QTest::newRow("batch manual page") << "./usr/share/man/man1/lorentz-gas-batch.1.gz" << "-rw-r--r--";
}

// Every file belongs to root and has its usual mode.
void TestPackage::contents()
{
    QFETCH(QString, path);
    QFETCH(QString, mode);

    // The middle ".*" takes in size, date and time. Multiline matching ties ^ and $ to one line of
    // the listing, so the row for lorentz-gas is not satisfied by the line of lorentz-gas-batch.
    // Both parts are escaped because modes and paths contain characters such as "." that have a
    // meaning in patterns.
    const QRegularExpression line("^" + QRegularExpression::escape(mode) + " root/root .* "
                                      + QRegularExpression::escape(path) + "$",
                                  QRegularExpression::MultilineOption);
    QVERIFY2(line.match(listing).hasMatch(), qPrintable(listing));
}

// The packaged entry is valid and starts the packaged program in its data folder.
void TestPackage::menuEntry()
{
    const QString unpacked = folder.filePath("unpacked");
    QVERIFY(dpkgDeb({"--extract", package, unpacked}));
    const QString entry = unpacked + "/usr/share/applications/lorentz-gas.desktop";

    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start("desktop-file-validate", {entry});
    QVERIFY(validate.waitForFinished(10000));
    const QString report = QString::fromUtf8(validate.readAll());
    QVERIFY2(validate.exitCode() == 0 && !report.contains("error"), qPrintable(report));

    QFile file(entry);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY2(text.contains(QRegularExpression("^Exec=\"?/usr/bin/lorentz-gas\"?$",
                                              QRegularExpression::MultilineOption)), qPrintable(text));
    QVERIFY2(text.contains(QRegularExpression("^Path=/usr/share/doc/lorentz-gas$",
                                              QRegularExpression::MultilineOption)), qPrintable(text));
    QVERIFY2(text.contains(QRegularExpression("^Keywords=([^;]+;)+$",
                                              QRegularExpression::MultilineOption)), qPrintable(text));
    QVERIFY2(text.contains(QRegularExpression("^Icon=lorentz-gas$",
                                              QRegularExpression::MultilineOption)), qPrintable(text));
}

// The licence in Debian's machine-readable form, and a changelog whose latest entry is this
// version; the manual pages name the programs and the version.
void TestPackage::documents()
{
    const QString unpacked = folder.filePath("documents");
    QVERIFY(dpkgDeb({"--extract", package, unpacked}));
    QFile copyright(unpacked + "/usr/share/doc/lorentz-gas/copyright");
    QVERIFY(copyright.open(QIODevice::ReadOnly));
    const QString licence = QString::fromUtf8(copyright.readAll());
    QVERIFY(licence.startsWith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"));
    QVERIFY(licence.contains(QRegularExpression("^License: \\S+$", QRegularExpression::MultilineOption)));

    const auto unzipped = [&unpacked](const QString &path) {
        QProcess gzip;
        gzip.start("gzip", {"-dc", unpacked + path});
        gzip.waitForFinished(10000);
        return gzip.exitCode() == 0 ? QString::fromUtf8(gzip.readAllStandardOutput()) : QString();
    };
    const QString changelog = unzipped("/usr/share/doc/lorentz-gas/changelog.gz");
    QVERIFY2(changelog.startsWith("lorentz-gas (" LORENTZ_VERSION ") "), qPrintable(changelog));
    for (const QString program : {"lorentz-gas", "lorentz-gas-batch"}) {
        const QString page = unzipped("/usr/share/man/man1/" + program + ".1.gz");
        QVERIFY2(page.contains(QRegularExpression("^\\.TH " + program.toUpper() + " \"1\" .*"
                                                  + QRegularExpression::escape(LORENTZ_VERSION),
                                                  QRegularExpression::MultilineOption)),
                 qPrintable(page.left(300)));
        QVERIFY2(page.contains(".SH ОБЗОР\n.B " + QString(program).replace("-", "\\-") + '\n'), qPrintable(page.left(300)));
    }
}

// The packaged pages as man shows them on a terminal of 80 columns: Russian headings in their
// order, nothing wider than the terminal, the files and the other pages named, no number of
// the build machine's CPUs, and a footer whose version, date and title stand apart.
void TestPackage::manualPageAt80Columns_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("headings");
    QTest::addColumn<QStringList>("mentions");
    QTest::newRow("lorentz-gas")
        << "lorentz-gas"
        << QStringList{"ИМЯ", "ОБЗОР", "ОПИСАНИЕ", "ПАРАМЕТРЫ", "ФАЙЛЫ", "СМОТРИТЕ ТАКЖЕ"}
        << QStringList{"/usr/share/doc/lorentz-gas/Theory.pdf", "/usr/share/applications/lorentz-gas.desktop",
                       "lorentz-gas-batch(1)"};
    QTest::newRow("lorentz-gas-batch")
        << "lorentz-gas-batch"
        << QStringList{"ИМЯ", "ОБЗОР", "ОПИСАНИЕ", "ПАРАМЕТРЫ", "ФАЙЛЫ", "ПРИМЕРЫ", "СМОТРИТЕ ТАКЖЕ"}
        << QStringList{"/usr/share/doc/lorentz-gas/Theory.pdf", "lorentz-gas(1)", "for n in 1000 100000; do",
                       "число потоков (по умолчанию все процессоры, доступные программе)"};
}

void TestPackage::manualPageAt80Columns()
{
    QFETCH(QString, program);
    QFETCH(QStringList, headings);
    QFETCH(QStringList, mentions);
    const QString unpacked = folder.filePath("pages");
    QVERIFY(dpkgDeb({"--extract", package, unpacked}));

    QProcess man;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LC_ALL", "C.UTF-8");
    environment.insert("MANWIDTH", "80");
    man.setProcessEnvironment(environment);
    man.start("man", {"--warnings", "-l", unpacked + "/usr/share/man/man1/" + program + ".1.gz"});
    QVERIFY(man.waitForFinished(30000));
    QCOMPARE(man.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(man.readAllStandardError()), QString());
    const QString shown = QString::fromUtf8(man.readAllStandardOutput());
    const QStringList lines = shown.split('\n');

    for (const QString &line : lines)
        QVERIFY2(line.size() <= 80, qPrintable(line));
    int at = 0;
    for (const QString &heading : headings) {
        const int next = lines.indexOf(heading, at);
        QVERIFY2(next > at, qPrintable(heading + " missing or out of order:\n" + shown));
        at = next;
    }
    for (const char *english : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "FILES", "SEE ALSO"})
        QVERIFY2(!lines.contains(QLatin1String(english)), english);
    for (const QString &mention : mentions)
        QVERIFY2(shown.contains(mention), qPrintable(mention));
    QVERIFY2(!shown.contains(QRegularExpression("ядр|потоков \\(по умолчанию \\d")), qPrintable(shown));

    const QString footer = lines.at(lines.lastIndexOf(QRegularExpression(".+")));
    const QRegularExpression apart("^lorentz-gas " + QRegularExpression::escape(LORENTZ_VERSION)
                                   + " {2,}\\d{4}-\\d\\d-\\d\\d {2,}" + QRegularExpression::escape(program.toUpper())
                                   + "\\(1\\)$");
    QVERIFY2(apart.match(footer).hasMatch(), qPrintable(footer));
}

// Debian's own checker, at its strictest and with its notes, finds nothing at all. (As root it
// says that it would rather not run so, on its error stream.)
void TestPackage::lintianFindsNothing()
{
    QProcess lintian;
    lintian.start("lintian", {"-I", "--pedantic", package});
    QVERIFY(lintian.waitForFinished(120000));
    QString findings = QString::fromUtf8(lintian.readAllStandardOutput());
    // The sanitizers check the memory that fortified functions would; a sanitized build has none.
    if (LORENTZ_SANITIZED)
        findings.remove(QRegularExpression("^I: lorentz-gas: hardening-no-fortify-functions .*\\n",
                                           QRegularExpression::MultilineOption));
    const QString errors = QString::fromUtf8(lintian.readAllStandardError())
                               .remove("running with root privileges is not recommended!\n");
    QVERIFY2(findings.isEmpty() && errors.isEmpty(), qPrintable(findings + errors));
    QCOMPARE(lintian.exitCode(), 0);
}

// Runs without a GUI application object, so no display is needed.
QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
