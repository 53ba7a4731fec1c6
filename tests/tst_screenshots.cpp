/*
 * Opens a new main window for each data row, reaches the page through its button, grabs it and
 * compares the pixels with the stored picture. The row's file name serves for the stored picture
 * and, on a mismatch, for the copy left in the temporary directory.
 */
#include <QtTest>

#include <QPushButton>
#include <QStackedWidget>

#include "ApplicationSetUp.h"
#include "MainWindow.h"

// The README's pictures of the title and the authors page, which hold no animation, against the
// window's own rendering at 1280 × 1024. With LORENTZ_WRITE_SCREENSHOTS set the test writes
// them anew instead (the target regenerate_screenshots).
class TestScreenshots : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void page_data();
    void page();
};

void TestScreenshots::initTestCase()
{
    setUpApplication();
}

void TestScreenshots::page_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("file");
    QTest::newRow("title") << QString() << "title.png";
    QTest::newRow("authors") << "btnAuthors" << "authors.png";
}

void TestScreenshots::page()
{
    QFETCH(QString, button);
    QFETCH(QString, file);
    MainWindow window;
    window.resize(1280, 1024);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The title has no button to click: it is the page the window opens with.
    if (!button.isEmpty())
        QTest::mouseClick(window.findChild<QPushButton *>(button), Qt::LeftButton);
    // QImage's equality also compares formats, so both pictures are brought to RGB32 first.
    const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString path = QStringLiteral(SCREENSHOTS_DIR "/") + file;

    if (qEnvironmentVariableIsSet("LORENTZ_WRITE_SCREENSHOTS")) {
        QVERIFY(shown.save(path));
        return;
    }
    // A missing or unreadable file gives a null image, which differs from the grab and so fails
    // below.
    const QImage kept = QImage(path).convertToFormat(QImage::Format_RGB32);
    if (kept != shown) {
        const QString actual = QDir::temp().filePath(file);
        shown.save(actual);
        QFAIL(qPrintable(QString("%1 is not what the window shows (%2); if the page changed on "
                                 "purpose, build the target regenerate_screenshots")
                             .arg(path, actual)));
    }
}

QTEST_MAIN(TestScreenshots)
#include "tst_screenshots.moc"
