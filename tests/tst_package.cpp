#include <QtTest>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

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

private:
    // Runs dpkg-deb; whether it succeeded, and what it printed.
    bool dpkgDeb(const QStringList &arguments, QString *output = nullptr);

    QTemporaryDir folder;
    QString package;
    QString listing;
};

bool TestPackage::dpkgDeb(const QStringList &arguments, QString *output)
{
    QProcess process;
    process.start("dpkg-deb", arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return false;
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput());
    return true;
}

void TestPackage::initTestCase()
{
    QVERIFY(folder.isValid());
    QProcess cpack;
    cpack.setProcessChannelMode(QProcess::MergedChannels);
    cpack.start(CPACK_COMMAND, {"-G", "DEB", "--config", BUILD_DIR "/CPackConfig.cmake",
                                "-B", folder.path()});
    QVERIFY(cpack.waitForFinished(120000));
    QVERIFY2(cpack.exitCode() == 0, cpack.readAll().constData());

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
    QTest::newRow("version") << "Version" << "^" PROJECT_VERSION "$";
    QTest::newRow("section") << "Section" << "^education$";
    QTest::newRow("maintainer") << "Maintainer" << "^.+ <.+@.+>$";
    // Computed from the binary by dpkg-shlibdeps: the libraries it links, with versions.
    QTest::newRow("depends on Qt Widgets") << "Depends" << "(^|, )libqt5widgets5 \\(>= [^)]+\\)";
    QTest::newRow("depends on Qt OpenGL") << "Depends" << "(^|, )libqt5opengl5 \\(>= [^)]+\\)";
    QTest::newRow("depends on Qwt") << "Depends" << "(^|, )libqwt-qt5-6 \\(>= [^)]+\\)";
    QTest::newRow("depends on the C library") << "Depends" << "(^|, )libc6 \\(>= [^)]+\\)";
    QTest::newRow("depends on Qt's translations") << "Depends" << "(^|, )qttranslations5-l10n(,|$)";
    // The theory button needs an opener and a viewer that the linked libraries do not bring.
    QTest::newRow("recommends an opener") << "Recommends" << "(^|, )xdg-utils(,|$)";
    QTest::newRow("recommends a PDF viewer") << "Recommends" << "(^|, |\\| )pdf-viewer(,|$)";
    // A one-line summary, then a long description of at least two lines.
    QTest::newRow("description") << "Description" << "^[^\\n]{10,80}(\\n [^\\n]+){2,}$";
}

void TestPackage::controlField()
{
    QFETCH(QString, field);
    QFETCH(QString, pattern);

    QString value;
    QVERIFY(dpkgDeb({"--field", package, field}, &value));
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
    QTest::newRow("theory") << "./usr/share/lorentz-gas/Theory.pdf" << "-rw-r--r--";
}

// Every file belongs to root and has its usual mode.
void TestPackage::contents()
{
    QFETCH(QString, path);
    QFETCH(QString, mode);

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
    QVERIFY2(text.contains(QRegularExpression("^Path=/usr/share/lorentz-gas$",
                                              QRegularExpression::MultilineOption)), qPrintable(text));
    QVERIFY2(text.contains(QRegularExpression("^Icon=lorentz-gas$",
                                              QRegularExpression::MultilineOption)), qPrintable(text));
}

QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
