/*
 * Drives the program's main window through simulated clicks and keys and checks what it shows:
 * fonts, pages, layout, the theory document and the exit. The Qt Test runner calls initTestCase
 * first, which installs the application font, and then the test functions, feeding them rows from
 * the _data slot of the same name. A test builds its surroundings on the stack: a temporary
 * working directory, a fake xdg-open, and then a window. The first two change process-wide state,
 * the current directory and PATH, and put it back in their destructors, so they have to outlive
 * the window and the checks that depend on them.
 */
#include <QtTest>

#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>

#include "ApplicationSetUp.h"
#include "MainWindow.h"
#include "Presentation.h"
#include "Simulation.h"
#include "SimulationViewer.h"
#include "TheoryDocument.h"
#include "WidgetFixtures.h"

namespace {

// The pages' buttons: on which page, which button, the page it leads to.
struct PageButton
{
    // Becomes the row's tag in the test log, alone or with a key's name appended.
    const char *name;
    const char *from;
    const char *button;
    const char *to;
};
// Shared by the mouse and the keyboard tests, so a row added here is tried with a click and with
// three keys. The theory button leads back to its own page because it opens a document and leaves
// the stack alone.
const PageButton pageButtons[] = {
    {"title, demonstration", "pgTitle", "btnStart", "pgPresentation"},
    {"title, authors", "pgTitle", "btnAuthors", "pgAuthors"},
    {"title, theory", "pgTitle", "btnTheory", "pgTitle"},
    {"authors, back", "pgAuthors", "btnAuthorsBack", "pgTitle"},
    {"demonstration, back", "pgPresentation", "btnBack", "pgTitle"},
};

// An xdg-open of the test's own, first on the search path while it lives: it records what it
// is asked to open, then runs the given commands. Without commands no opener is on the path.
class FakeOpener
{
public:
    // The body runs after the members are initialised, so m_previousPath already holds the old
    // PATH when the new one is set below.
    explicit FakeOpener(const QString &then)
    {
        if (!then.isEmpty()) {
            QFile script(m_folder.filePath("xdg-open"));
            // The file appears when there are commands to run; otherwise the folder stays empty,
            // and since PATH is then that folder alone, a search for xdg-open fails even on a
            // machine that has one.
            script.open(QIODevice::WriteOnly);
            // The two-argument arg() fills %1 and %2 in a single pass and leaves the shell's %s
            // alone. The script appends with >>, so two calls leave two lines and a document
            // opened twice shows up in the count.
            script.write(QString("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n%2\n")
                             .arg(m_folder.filePath("record"), then).toUtf8());
            // Closing flushes the script to disk before it can be started; the owner's execute bit
            // is then added to the permissions it already has.
            script.close();
            script.setPermissions(script.permissions() | QFile::ExeOwner);
        }
        // The old path stays behind the folder because the commands may need it: a script that
        // calls sleep finds it there.
        qputenv("PATH", then.isEmpty() ? m_folder.path().toLocal8Bit()
                                       : m_folder.path().toLocal8Bit() + ':' + m_previousPath);
    }
    // Runs before the members are destroyed, so PATH no longer names the folder when QTemporaryDir
    // removes it.
    ~FakeOpener() { qputenv("PATH", m_previousPath); }

    // The arguments recorded so far, one per line of the record. A missing record gives an empty
    // list, so "not asked yet" and "never asked" look the same; a caller that expects a call has
    // to poll, and one that expects none has to wait a while first.
    QStringList opened() const
    {
        QFile record(m_folder.filePath("record"));
        if (!record.open(QIODevice::ReadOnly))
            return QStringList();
        return QString::fromUtf8(record.readAll()).split('\n', Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir m_folder;
    // Read by the member initialiser, before the constructor body overwrites the variable.
    const QByteArray m_previousPath = qgetenv("PATH");
};

// A Theory.pdf in a working directory of its own while it lives.
struct TheoryInWorkingDir
{
    // Declaration order matters: the document's path is derived from dir, and previousDir is read
    // before the constructor body changes the current directory.
    QTemporaryDir dir;
    // Set in both cases; without the document it is the path at which no file exists.
    const QString document = QDir(dir.path()).absoluteFilePath("Theory.pdf");
    const QString previousDir = QDir::currentPath();

    explicit TheoryInWorkingDir(bool documentThere)
    {
        // The header line is enough for the file to pass as a PDF; theoryLookup shows that the
        // lookup accepts this content and rejects plain text. The file is closed at the end of
        // this block, before the directory becomes current.
        if (documentThere) {
            QFile file(document);
            file.open(QIODevice::WriteOnly);
            file.write("%PDF-1.4\n");
        }
        QDir::setCurrent(dir.path());
    }
    // Leaves the directory first; dir is removed afterwards, when the members are destroyed.
    ~TheoryInWorkingDir() { QDir::setCurrent(previousDir); }
};

// The window shown at the screen's size, as the program shows it.
struct Window
{
    MainWindow window;
    // Initialised from window, so it has to stay declared after it.
    QStackedWidget *stack = window.findChild<QStackedWidget *>("stack");

    // Searches the whole tree below the window, hidden pages included, and gives null when no
    // child has both the name and the type. With a name used on two pages the first match wins, so
    // such a widget should be looked up from its page instead.
    template<typename T = QWidget>
    T *find(const QString &name) const { return window.findChild<T *>(name); }
    QPushButton *button(const QString &name) const { return find<QPushButton>(name); }
    QString currentPage() const { return stack->currentWidget()->objectName(); }
    SimulationViewer *viewer() const { return find<SimulationViewer>("simViewer"); }

    // Resizes before showing, so the first layout is already done at the wanted size. False means
    // the window was not exposed within Qt's default timeout; the geometry of a window that was
    // not shown proves nothing, hence the QVERIFY around the calls.
    bool show(const QSize &size = QSize(1280, 1024))
    {
        window.resize(size);
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
};

// Makes the window the active one, for its keys, as a window manager would; on one X server
// shared with other tests the server's focus may lie elsewhere.
QRect geometryOf(QLayoutItem *item)
{
    // A block of a page may be a nested layout, a widget or a spacer. The first two are asked for
    // their own geometry, and a spacer falls back to the item's.
    return item->layout() ? item->layout()->geometry()
                          : item->widget() ? item->widget()->geometry() : item->geometry();
}

} // namespace

// Qt Test runs the private slots in the order of their declaration and pairs a test with its data
// by the _data suffix, so the two names have to be changed together.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void enlargedFont_data();
    void enlargedFont();
    void applicationFontTwoPointsLarger();
    void startUp();
    void navigation_data();
    void navigation();
    void leavingDemonstrationKeepsItRunning();
    void theory_data();
    void theory();
    void theoryLookup_data();
    void theoryLookup();
    void theoryNotShown_data();
    void theoryNotShown();
    void titlePageTexts();
    void titlePageArrangement_data();
    void titlePageArrangement();
    void authorsPage();
    void authorsPageFitsTheScreen_data();
    void authorsPageFitsTheScreen();
    void demonstrationFitsShortScreen();
    void buttonsFromTheKeyboard_data();
    void buttonsFromTheKeyboard();
    void exitEndsEventLoopWithZero();

private:
    // The application's font before initTestCase enlarged it, the base for the "two points larger"
    // checks.
    QFont platformFont;
};

// As in main: the font grows before the first widget exists.
void TestMainWindow::initTestCase()
{
    // Has to be read before the next call replaces the application font.
    platformFont = QApplication::font();
    installApplicationFont();
}

// A font sized in points grows by 2 points, one sized in pixels by the same amount converted at
// the given dpi. Qt reports -1 for the unit a font was not set in, so a row expects -1 in one of
// its two size columns.
void TestMainWindow::enlargedFont_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<qreal>("dpi");
    QTest::addColumn<qreal>("points");
    QTest::addColumn<int>("pixels");

    QFont points9("Sans Serif");
    points9.setPointSize(9);
    QFont points10half("Sans Serif");
    points10half.setPointSizeF(10.5);
    QFont pixels12("Sans Serif");
    pixels12.setPixelSize(12);

    QTest::newRow("9 pt") << points9 << 96.0 << 11.0 << -1;
    // 10.5 rounds to 11 as a whole point size, and 11 + 2 gives the expected 13, not 12.5.
    QTest::newRow("10.5 pt, reported as 11") << points10half << 96.0 << 13.0 << -1;
    // Two points are 2 * 96 / 72 = 2.67 pixels, rounded to 3, so 12 becomes 15. At 72 dpi they are
    // 2 pixels, giving 14, and at 144 dpi 4 pixels, giving 16.
    QTest::newRow("12 px at 96 dpi") << pixels12 << 96.0 << -1.0 << 15;
    QTest::newRow("12 px at 72 dpi") << pixels12 << 72.0 << -1.0 << 14;
    QTest::newRow("12 px at 144 dpi") << pixels12 << 144.0 << -1.0 << 16;
    // Here two points are 2 * 10 / 72 = 0.28 pixels, which would round to none; the expected 13
    // shows that the font still grows by one pixel.
    QTest::newRow("12 px at 10 dpi") << pixels12 << 10.0 << -1.0 << 13;
}

void TestMainWindow::enlargedFont()
{
    QFETCH(QFont, font);
    QFETCH(qreal, dpi);
    QFETCH(qreal, points);
    QFETCH(int, pixels);

    // The leading :: reaches the free function; without it the name would mean this test slot,
    // which takes no arguments.
    const QFont enlarged = ::enlargedFont(font, dpi);
    QCOMPARE(enlarged.pointSizeF(), points);
    QCOMPARE(enlarged.pixelSize(), pixels);
    QCOMPARE(enlarged.family(), font.family());
    QCOMPARE(enlarged.weight(), font.weight());
}

// The texts without a font of their own are in the first interface face, a proportional one with
// Cyrillic, whatever face the machine's default is; the forms' "Arial" is drawn in Liberation
// Sans, its metric twin, at the size the form gives.
void TestMainWindow::applicationFontTwoPointsLarger()
{
    // The comparison below is in points, so it makes sense only if the platform's font has a point
    // size; a font set in pixels would report -1.
    QVERIFY(platformFont.pointSizeF() > 0);
    QCOMPARE(QApplication::font().pointSizeF(), platformFont.pointSizeF() + 2.0);
    const QFontDatabase fonts;
    for (const QString &family : interfaceFamilies()) {
        QVERIFY2(fonts.families().contains(family), qPrintable(family + " is not installed"));
        QVERIFY(fonts.writingSystems(family).contains(QFontDatabase::Cyrillic));
        QVERIFY(!fonts.isFixedPitch(family));
    }
    // Starts from a fixed-pitch face to show that the family is replaced while the size of 9
    // points is kept.
    const QFont fromMonospaced = interfaceFont(QFont("Liberation Mono", 9));
    QCOMPARE(fromMonospaced.family(), interfaceFamilies().first());
    QCOMPARE(fromMonospaced.pointSize(), 9);

    Window w;
    for (const char *name : {"label_5", "label_13", "lblElectronCount", "cbIonCount"}) {
        // QFontInfo describes the face that is really drawn, whereas font() returns what was
        // requested. Both are checked, because a missing family is replaced silently by another
        // one.
        const QFontInfo drawn(w.find(name)->font());
        QCOMPARE(drawn.family(), interfaceFamilies().first());
        QVERIFY(!drawn.fixedPitch());
        QCOMPARE(w.find(name)->font().pointSizeF(), platformFont.pointSizeF() + 2.0);
    }
    for (const char *name : {"btnExit", "label_2"}) {
        QCOMPARE(QFontInfo(w.find(name)->font()).family(), QString("Liberation Sans"));
        // The comparison with QLatin1String compares characters; comparing the two const char
        // pointers would compare addresses.
        QCOMPARE(w.find(name)->font().pointSize(), name == QLatin1String("btnExit") ? 18 : 20);
    }
}

// Fixes the order of the three pages in the stack and that the title page comes first. The cast
// gives null unless the third page really is a Presentation.
void TestMainWindow::startUp()
{
    Window w;
    QCOMPARE(w.window.objectName(), QString("MainWindow"));
    QCOMPARE(w.window.windowTitle(), QString("Газ Лоренца"));
    QCOMPARE(w.window.layout()->contentsMargins(), QMargins(0, 0, 0, 0));
    QCOMPARE(w.stack->count(), 3);
    QCOMPARE(w.stack->widget(0)->objectName(), QString("pgTitle"));
    QCOMPARE(w.stack->widget(1)->objectName(), QString("pgAuthors"));
    QCOMPARE(w.stack->widget(2)->objectName(), QString("pgPresentation"));
    QVERIFY(qobject_cast<Presentation *>(w.stack->widget(2)));
    QCOMPARE(w.stack->currentIndex(), 0);
}

void TestMainWindow::navigation_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("to");

    for (const PageButton &row : pageButtons)
        QTest::newRow(row.name) << QString(row.from) << QString(row.button) << QString(row.to);
}

// A second click on the same button leaves the page where the first one put it.
void TestMainWindow::navigation()
{
    QFETCH(QString, from);
    QFETCH(QString, button);
    QFETCH(QString, to);

    // The row for the theory button may hand a document to the desktop; the fake keeps a real
    // viewer from starting on the machine that runs the test.
    const FakeOpener opener("exit 0");
    Window w;
    QVERIFY(w.show());
    w.stack->setCurrentWidget(w.find(from));

    QTest::mouseClick(w.button(button), Qt::LeftButton);
    QCOMPARE(w.currentPage(), to);
    // After the first click the button may lie on a hidden page, where a simulated mouse press
    // would not reach it; click() works on a hidden button as well.
    w.button(button)->click();
    QCOMPARE(w.currentPage(), to);
    QVERIFY(w.window.isVisible());
}

// The simulation has to go on while its page is hidden and must not be rebuilt on the way back.
// The electron count is changed from its first entry beforehand, so a reset of the page would
// show.
void TestMainWindow::leavingDemonstrationKeepsItRunning()
{
    Window w;
    QVERIFY(w.show());
    QTest::mouseClick(w.button("btnStart"), Qt::LeftButton);
    w.find<QComboBox>("cbElectronCount")->setCurrentIndex(1);
    QTest::mouseClick(w.button("btnRun"), Qt::LeftButton);
    Simulation *model = w.viewer()->simulation();
    // Created after the count was chosen and the run started, so it counts just the signals sent
    // while the pages change.
    QSignalSpy rebuilt(model, &Simulation::paramsChanged);

    QTest::mouseClick(w.button("btnBack"), Qt::LeftButton);
    QCOMPARE(w.currentPage(), QString("pgTitle"));
    const double leftAt = model->time();
    // Polls the event loop until the model's time moves on, which proves that steps are still made
    // with the title page in front.
    QTRY_VERIFY(model->time() > leftAt);
    QTest::mouseClick(w.button("btnAuthors"), Qt::LeftButton);
    QTest::mouseClick(w.button("btnAuthorsBack"), Qt::LeftButton);
    QTest::mouseClick(w.button("btnStart"), Qt::LeftButton);

    QCOMPARE(w.currentPage(), QString("pgPresentation"));
    QCOMPARE(rebuilt.count(), 0);
    QVERIFY(w.button("btnRun")->isChecked());
    QVERIFY(w.viewer()->findChild<QTimer *>()->isActive());
    QCOMPARE(w.find<QComboBox>("cbElectronCount")->currentText(), QString("100"));
    // Index 1 was chosen above and stands for "100"; the model has to hold as many electrons as
    // the box displays.
    QCOMPARE(model->electrons().size(), size_t(100));
}

void TestMainWindow::theory_data()
{
    QTest::addColumn<bool>("documentThere");

    QTest::newRow("document there") << true;
    QTest::newRow("document missing") << false;
}

// The document is looked for in the working directory and handed to the desktop's opener as
// an absolute URL; without it nothing reaches the desktop and nothing changes on screen.
void TestMainWindow::theory()
{
    QFETCH(bool, documentThere);

    const TheoryInWorkingDir theory(documentThere);
    const FakeOpener opener("exit 0");
    Window w;
    QVERIFY(w.show());
    // Taken after the window is shown, so a message box or another window left over from the click
    // would change the number.
    const int windowsBefore = QApplication::topLevelWidgets().size();
    QTest::mouseClick(w.button("btnTheory"), Qt::LeftButton);
    // The opener is a separate process and writes its record some time after the click, so the
    // test polls for it.
    if (documentThere)
        QTRY_COMPARE(opener.opened().size(), 1);
    // Gives a second call or a late warning time to appear. With the document missing this is the
    // whole time in which a wrong call could be noticed.
    QTest::qWait(200);

    if (documentThere) {
        // Parsed as a URL and compared as one; the path is tested separately because the opener
        // need not share the program's working directory.
        const QUrl url(opener.opened().first());
        QVERIFY(url.isLocalFile());
        QVERIFY(QDir::isAbsolutePath(url.toLocalFile()));
        QCOMPARE(url, QUrl::fromLocalFile(theory.document));
    } else {
        QVERIFY(opener.opened().isEmpty());
    }
    QCOMPARE(w.currentPage(), QString("pgTitle"));
    QCOMPARE(QApplication::topLevelWidgets().size(), windowsBefore);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

// An entry is a folder below the test's root, with an optional ":text" or ":link" for what lies
// there as Theory.pdf; "found" is the folder that should win, empty when the lookup should find
// nothing.
void TestMainWindow::theoryLookup_data()
{
    QTest::addColumn<QStringList>("documentIn");
    QTest::addColumn<QString>("found");

    QTest::newRow("everywhere") << QStringList{"work", "prefix/share/doc/lorentz-gas", "prefix/bin"}
                                << "prefix/bin";
    QTest::newRow("installed and in the working directory")
        << QStringList{"work", "prefix/share/doc/lorentz-gas"} << "prefix/share/doc/lorentz-gas";
    QTest::newRow("beside the program, a build tree") << QStringList{"prefix/bin"} << "prefix/bin";
    QTest::newRow("in the working directory only") << QStringList{"work"} << "work";
    QTest::newRow("nowhere") << QStringList{} << "";
    QTest::newRow("not a PDF in the working directory") << QStringList{"work:text"} << "";
    QTest::newRow("a link to another file") << QStringList{"work:link"} << "";
    QTest::newRow("not a PDF beside the program, one installed")
        << QStringList{"prefix/bin:text", "prefix/share/doc/lorentz-gas"} << "prefix/share/doc/lorentz-gas";
}

// The program's folder first, then the installed data folder, then the working directory; a
// file there that is not a PDF (":text"), or a link to one (":link"), is passed over.
void TestMainWindow::theoryLookup()
{
    QFETCH(QStringList, documentIn);
    QFETCH(QString, found);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QDir tree(root.path());
    for (const char *folder : {"work", "prefix/bin", "prefix/share/doc/lorentz-gas"})
        QVERIFY(tree.mkpath(folder));
    // The target of the ":link" rows. Its content has no PDF header, so a link named Theory.pdf
    // that leads to it must not be accepted for its name.
    QFile other(tree.filePath("secret.txt"));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("not for students\n");
    other.close();
    for (const QString &entry : documentIn) {
        // "work:link" splits into the folder "work" and the kind "link"; "work" alone has an empty
        // kind and gets a file with a PDF header.
        const QString folder = entry.section(':', 0, 0);
        const QString kind = entry.section(':', 1);
        const QString path = tree.filePath(folder + "/Theory.pdf");
        if (kind == "link") {
            QVERIFY(QFile::link(other.fileName(), path));
            continue;
        }
        QFile document(path);
        QVERIFY(document.open(QIODevice::WriteOnly));
        document.write(kind == "text" ? "plain text\n" : "%PDF-1.4\n");
    }

    // A null string stands for "not found"; QString treats null and empty as equal in the
    // comparison below.
    const QString expected = found.isEmpty() ? QString() : tree.filePath(found + "/Theory.pdf");
    // The working directory is passed first although it is searched last. The data folder is not
    // passed at all: the lookup has to derive prefix/share/doc/lorentz-gas from prefix/bin.
    QCOMPARE(findTheoryDocument(tree.filePath("work"), tree.filePath("prefix/bin")), expected);
}

void TestMainWindow::theoryNotShown_data()
{
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("says");

    // The three rows fail at different moments: there is no xdg-open to start, it exits with 3 as
    // xdg-open does when it finds no tool for the job, or it exits with 4 after 0.3 seconds, when
    // it has already started successfully.
    QTest::newRow("no opener") << QString() << "Не найдена программа для просмотра PDF-документов.";
    QTest::newRow("no viewer known") << "exit 3" << "Не найдена программа для просмотра PDF-документов.";
    QTest::newRow("viewer fails as it starts")
        << "sleep 0.3; echo 'Not connected to D-Bus server' >&2; exit 4"
        << "Программа просмотра PDF-документов не смогла открыть документ.";
}

// Where no program shows the document, also when the viewer fails after the opener has started
// it, a warning names the document's full path and the page stays.
void TestMainWindow::theoryNotShown()
{
    QFETCH(QString, opener);
    QFETCH(QString, says);

    const TheoryInWorkingDir theory(true);
    const FakeOpener fake(opener);
    Window w;
    QVERIFY(w.show());
    QString boxText;
    QMessageBox::Icon boxIcon = QMessageBox::NoIcon;
    QTimer closer;
    // A modal box may run its own event loop inside the click and block the test there, so a timer
    // looks for it every 20 ms, notes its text and icon, and accepts it. This works just as well
    // when the box comes later, after the opener has failed.
    connect(&closer, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            boxText = box->text();
            boxIcon = box->icon();
            box->accept();
        }
    });
    closer.start(20);
    QTest::mouseClick(w.button("btnTheory"), Qt::LeftButton);
    // The text doubles as the flag that the box was seen. The wait runs the event loop, which the
    // timer and the opener's late exit both depend on.
    QTRY_VERIFY_WITH_TIMEOUT(!boxText.isEmpty(), 10000);
    closer.stop();

    QCOMPARE(boxText, says + "\nОткройте документ сами: " + theory.document);
    QCOMPARE(boxIcon, QMessageBox::Warning);
    QCOMPARE(w.currentPage(), QString("pgTitle"));
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void TestMainWindow::titlePageTexts()
{
    Window w;
    QCOMPARE(w.find<QLabel>("label_15")->text(),
             QString("Ортавин\nКомпьютерная демонстрация по курсу\nСтатистическая физика"));
    QVERIFY(w.find<QLabel>("label_15")->wordWrap());
    QCOMPARE(w.find<QLabel>("label_15")->alignment(), Qt::AlignCenter);
    QCOMPARE(w.find<QLabel>("label_15")->font().pointSize(), 16);
    QCOMPARE(w.find<QLabel>("label_2")->text(), QString("Зельвария"));
    QCOMPARE(w.find<QLabel>("label_2")->alignment(), Qt::AlignCenter);
    QCOMPARE(w.find<QLabel>("label_2")->font().pointSize(), 20);
    QCOMPARE(w.find<QLabel>("label_14")->text(), QString("2011"));
    QCOMPARE(w.find<QLabel>("label_14")->font().pointSize(), 20);
    for (const char *name : {"label_15", "label_2", "label_14"})
        QCOMPARE(w.find(name)->font().family(), QString("Arial"));

    // The column of buttons, top to bottom.
    const QStringList names{"btnStart", "btnTheory", "btnAuthors", "btnExit"};
    const QStringList texts{"Демонстрация", "Теоретические основы", "Об авторах", "Выход"};
    const QLayout *column = w.find("widget_6")->layout();
    QCOMPARE(column->count(), 4);
    // The layout's order and the parent are both checked, so a button moved out of the column
    // fails even if its text is right.
    for (int i = 0; i < 4; ++i) {
        QPushButton *button = w.button(names[i]);
        QCOMPARE(column->itemAt(i)->widget(), button);
        QCOMPARE(button->parentWidget(), w.find("widget_6"));
        QCOMPARE(button->text(), texts[i]);
        QCOMPARE(button->font().family(), QString("Arial"));
        QCOMPARE(button->font().pointSize(), i == 0 ? 20 : 18);
        QCOMPARE(button->font().bold(), i == 0);
    }
}

// Whatever the screen, the four blocks sit in the middle, 80 pixels apart; the logos keep
// their pictures' size at the two ends and the buttons share one width.
void TestMainWindow::titlePageArrangement_data()
{
    QTest::addColumn<QSize>("screen");

    QTest::newRow("1280x1024") << QSize(1280, 1024);
    QTest::newRow("1920x1080") << QSize(1920, 1080);
    QTest::newRow("form size") << QSize(1138, 891);
}

void TestMainWindow::titlePageArrangement()
{
    QFETCH(QSize, screen);

    Window w;
    QVERIFY(w.show(screen));
    const QLayout *page = w.find("pgTitle")->layout();
    // Items 0 and 5 lie outside the four blocks, which is why the loop below runs from 1 to 4.
    QCOMPARE(page->count(), 6);
    QList<QRect> blocks;
    for (int i = 1; i <= 4; ++i)
        blocks << geometryOf(page->itemAt(i));
    for (int i = 1; i < 4; ++i)
        QCOMPARE(blocks[i].top() - blocks[i - 1].bottom() - 1, 80);
    const int above = blocks.first().top();
    const int below = w.find("pgTitle")->height() - blocks.last().bottom() - 1;
    // An odd remainder cannot be split evenly, so the two margins may differ by one pixel.
    QVERIFY2(qAbs(above - below) <= 1, qPrintable(QString("%1 above, %2 below").arg(above).arg(below)));

    auto *leftLogo = w.find<QLabel>("label_16");
    auto *rightLogo = w.find<QLabel>("label");
    QCOMPARE(leftLogo->size(), QSize(208, 226));
    QCOMPARE(rightLogo->size(), QSize(208, 234));
    QCOMPARE(leftLogo->pixmap(Qt::ReturnByValue).size(), QSize(208, 226));
    QCOMPARE(rightLogo->pixmap(Qt::ReturnByValue).size(), QSize(208, 234));
    const QRect row = blocks.first();
    QCOMPARE(leftLogo->geometry().left(), row.left());
    QCOMPARE(rightLogo->geometry().right(), row.right());
    QVERIFY(w.find("label_15")->geometry().left() > leftLogo->geometry().right());
    QVERIFY(w.find("label_15")->geometry().right() < rightLogo->geometry().left());

    const QRect column = w.find("widget_6")->geometry();
    QVERIFY(qAbs(column.center().x() - w.find("pgTitle")->width() / 2) <= 1);
    const QStringList names{"btnStart", "btnTheory", "btnAuthors", "btnExit"};
    for (int i = 1; i < 4; ++i) {
        QCOMPARE(w.button(names[i])->width(), w.button(names[0])->width());
        QVERIFY(w.button(names[i])->y() > w.button(names[i - 1])->y());
    }
}

void TestMainWindow::authorsPage()
{
    Window w;
    QVERIFY(w.show());
    w.button("btnAuthors")->click();

    QPushButton *back = w.button("btnAuthorsBack");
    QCOMPARE(back->text(), QString("Назад"));
    QCOMPARE(back->iconSize(), QSize(32, 32));
    QCOMPARE(back->font().pointSize(), 16);
    QCOMPARE(back->icon().pixmap(QSize(32, 32)).toImage(),
             QIcon(":/img/go-back.png").pixmap(QSize(32, 32)).toImage());
    auto *heading = w.find<QLabel>("label_3");
    QCOMPARE(heading->text(), QString("Над программой работали:"));
    QCOMPARE(heading->font().pointSize(), 18);
    const QWidget *page = w.find("pgAuthors");
    QVERIFY(heading->x() < page->width() / 4);
    QVERIFY(back->geometry().right() > page->width() * 3 / 4);

    const QStringList cards{"widget", "widget_2", "widget_3", "widget_4", "widget_5"};
    const QStringList portraits{"label_4", "label_6", "label_8", "label_10", "label_12"};
    const QStringList captions{"label_5", "label_7", "label_9", "label_11", "label_13"};
    // Cards are looked up on their page: the demonstration page has a "widget_2" too.
    const auto cardAt = [page, &cards](int i) {
        return page->findChild<QWidget *>(cards[i], Qt::FindDirectChildrenOnly);
    };
    // Cards 0 to 2 form the upper row, 3 and 4 the lower one. Card 3 serves as the height to
    // compare with: the first three must lie above it, and it and card 4 must not.
    for (int i = 0; i < 5; ++i) {
        QWidget *card = cardAt(i);
        QCOMPARE(card->parentWidget(), page);
        auto *portrait = card->findChild<QLabel *>(portraits[i]);
        auto *caption = card->findChild<QLabel *>(captions[i]);
        QCOMPARE(portrait->parentWidget(), card);
        QCOMPARE(portrait->pixmap(Qt::ReturnByValue).size(), QSize(222, 326));
        QCOMPARE(caption->text(), QString("Автор %1").arg(i + 1));
        QVERIFY(caption->y() > portrait->geometry().bottom());
        const bool upperRow = i < 3;
        QCOMPARE(card->y() < cardAt(3)->y(), upperRow);
        // The first card of a row has no left neighbour to compare with.
        if (i != 0 && i != 3)
            QVERIFY(card->x() > cardAt(i - 1)->geometry().right());
    }
    QVERIFY(cardAt(0)->y() > back->geometry().bottom());
}

void TestMainWindow::authorsPageFitsTheScreen_data()
{
    QTest::addColumn<QSize>("screen");

    QTest::newRow("1024x768") << QSize(1024, 768);
    QTest::newRow("1280x1024") << QSize(1280, 1024);
}

// Every portrait whole, frame included, and every caption on the screen, in the program's font.
void TestMainWindow::authorsPageFitsTheScreen()
{
    QFETCH(QSize, screen);

    const QFont platformFont = QApplication::font();
    installApplicationFont();
    Window w;
    QApplication::setFont(platformFont);
    QVERIFY(w.show(screen));
    w.button("btnAuthors")->click();
    const QStringList portraits{"label_4", "label_6", "label_8", "label_10", "label_12"};
    const QStringList captions{"label_5", "label_7", "label_9", "label_11", "label_13"};
    // On a loaded machine the page may be laid out over more than one pass of the event loop.
    const auto portraitsWhole = [&] {
        for (const QString &name : portraits) {
            const auto *portrait = w.find<QLabel>(name);
            // contentsRect() leaves out the frame. A label with less height than its picture there
            // would cut off part of the portrait, even though the label itself is on the screen.
            if (portrait->contentsRect().height() < portrait->pixmap(Qt::ReturnByValue).height())
                return false;
        }
        return true;
    };
    // After the wait the same condition is checked again for the single portraits below, where a
    // failure can name the label and its height.
    QTRY_VERIFY_WITH_TIMEOUT(portraitsWhole(), 3000);
    for (int i = 0; i < 5; ++i) {
        const auto *portrait = w.find<QLabel>(portraits[i]);
        const auto *caption = w.find<QLabel>(captions[i]);
        const QSize picture = portrait->pixmap(Qt::ReturnByValue).size();
        QVERIFY2(portrait->contentsRect().height() >= picture.height(),
                 qPrintable(QString("%1: %2 of %3 rows").arg(portraits[i]).arg(portrait->contentsRect().height())
                                .arg(picture.height())));
        // The caption lies inside a card inside a page, so its own geometry is relative to the
        // card; mapTo brings it to window coordinates before the comparison.
        const QRect captionOnWindow(caption->mapTo(&w.window, QPoint(0, 0)), caption->size());
        QVERIFY2(w.window.rect().contains(captionOnWindow),
                 qPrintable(QString("%1 at y %2..%3").arg(captions[i]).arg(captionOnWindow.top())
                                .arg(captionOnWindow.bottom())));
        // A caption may be inside the window and still be squeezed below the height its text
        // needs.
        QVERIFY(caption->height() >= caption->sizeHint().height());
    }
    // The cards stand in the middle of the height below the heading.
    const QWidget *page = w.find("pgAuthors");
    const int above = w.find("widget")->y() - w.find("btnAuthorsBack")->geometry().bottom();
    const int below = page->height() - page->findChild<QWidget *>("widget_5", Qt::FindDirectChildrenOnly)->geometry().bottom();
    QVERIFY2(std::abs(above - below) <= 30, qPrintable(QString("%1 above, %2 below").arg(above).arg(below)));
}

// On a 1024 x 768 projector the taller authors page must not push the statistics off the screen.
void TestMainWindow::demonstrationFitsShortScreen()
{
    // A stacked widget's minimum height is that of its tallest page, hidden ones included, so the
    // authors page can stretch the window while the demonstration is shown.
    Window w;
    QVERIFY(w.show(QSize(1024, 768)));
    w.button("btnStart")->click();
    // A layout whose minimum exceeds 768 would have made the window taller than requested, and the
    // check against the window's rectangle would then pass for a window that does not fit the
    // screen.
    QCOMPARE(w.window.height(), 768);
    const QWidget *stats = w.find("simStats");
    QVERIFY(stats->isVisible());
    const QRect onWindow(stats->mapTo(&w.window, QPoint(0, 0)), stats->size());
    QVERIFY2(w.window.rect().contains(onWindow),
             qPrintable(QString("statistics at y %1..%2").arg(onWindow.top()).arg(onWindow.bottom())));
}

void TestMainWindow::buttonsFromTheKeyboard_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("to");

    // The first pair is spelled out so that the type of the list can be deduced. Three keys times
    // the five page buttons give 15 rows, and the three rows below make 18.
    for (const auto &[name, key] : {std::pair<const char *, int>{"Space", Qt::Key_Space}, {"Return", Qt::Key_Return},
                                    {"Enter", Qt::Key_Enter}}) {
        for (const PageButton &row : pageButtons) {
            QTest::newRow(qPrintable(QString(row.name) + ", " + name))
                << QString(row.from) << QString(row.button) << key << QString(row.to);
        }
    }
    // An empty button name means that the key goes to the widget after the page in the focus
    // chain, so the row tests the page's shortcut rather than a chosen button. The casts make the
    // value an int, as the column's type has to match exactly.
    QTest::newRow("authors' back, Backspace") << "pgAuthors" << "" << int(Qt::Key_Backspace) << "pgTitle";
    QTest::newRow("authors' back, Escape") << "pgAuthors" << "" << int(Qt::Key_Escape) << "pgTitle";
    QTest::newRow("page's back, Backspace") << "pgPresentation" << "" << int(Qt::Key_Backspace) << "pgTitle";
}

// A focused button answers Space, Return and Enter; the back buttons also Backspace.
void TestMainWindow::buttonsFromTheKeyboard()
{
    QFETCH(QString, page);
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(QString, to);

    const FakeOpener opener("exit 0");
    Window w;
    QVERIFY(w.show());
    // Qt gives a widget the keyboard focus only in an active window, so this has to come before
    // setFocus().
    QVERIFY(makeActive(&w.window));
    w.stack->setCurrentWidget(w.find(page));
    QWidget *focused = button.isEmpty() ? w.find(page)->nextInFocusChain() : w.button(button);
    focused->setFocus();
    QTest::keyClick(focused, Qt::Key(key));
    // The page may change after the key event has returned, so the result is polled.
    QTRY_COMPARE(w.currentPage(), to);
}

// The program returns what the event loop returns, and "Выход" closes the only window.
void TestMainWindow::exitEndsEventLoopWithZero()
{
    Window w;
    QVERIFY(w.show());
    // Queued for the event loop, since exec() below does not return until the loop ends; a click
    // made before exec() would close the window with no loop to stop.
    QTimer::singleShot(0, &w.window, [&w] { QTest::mouseClick(w.button("btnExit"), Qt::LeftButton); });
    QTimer guard;  // ends a loop that the button failed to end
    guard.setSingleShot(true);
    // Ends the loop with 1, so a button that does nothing shows up after 5 seconds as a failed
    // comparison with 0 instead of a test that hangs.
    connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(5000);
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!w.window.isVisible());
}

// Creates the QApplication before the first slot runs, which initTestCase needs to read the
// platform's font. The .moc is included below because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
