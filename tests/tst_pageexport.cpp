#include <QtTest>

#include <QAbstractButton>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QProcess>
#include <QSlider>
#include <QTemporaryDir>
#include <qwt_plot_canvas.h>

#include "PlotExportMenu.h"
#include "Presentation.h"
#include "QtTranslations.h"
#include "SampleCsv.h"
#include "Simulation.h"
#include "SimulationStats.h"
#include "SimulationViewer.h"
#include "SpeedDistributionHistogram.h"
#include "SpeedDistributionPlot.h"

namespace {

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The texts and states of the items of the context menu that a right click on the plot's
// canvas opens; the menu is closed again.
QStringList contextMenuOf(QwtPlot *plot)
{
    QStringList items;
    QTimer::singleShot(0, [&items] {
        QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (const QAction *action : menu->actions())
            items.append(action->text() + (action->isEnabled() ? "" : " (off)"));
        menu->close();
    });
    QWidget *canvas = plot->canvas();
    const QPoint centre = canvas->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, centre, canvas->mapToGlobal(centre));
    QApplication::sendEvent(canvas, &event);
    return items;
}

}

// What the page's plots save: the same CSV as the batch command's for the same run.
class TestPageExport : public QObject
{
    Q_OBJECT

private slots:
    void pageSavesTheBatchFiles_data();
    void pageSavesTheBatchFiles();
    void contextMenus_data();
    void contextMenus();
    void dialogsInRussian();
};

void TestPageExport::pageSavesTheBatchFiles_data()
{
    QTest::addColumn<QString>("control");  // changed after start-up, to a value
    QTest::addColumn<int>("value");
    QTest::addColumn<QStringList>("record");  // the batch command's options for the same record

    QTest::newRow("start-up") << QString() << 0 << QStringList();
    QTest::newRow("100 electrons") << "cbElectronCount" << 1 << QStringList{"--electrons", "100"};
    QTest::newRow("6x5") << "cbIonCount" << 0 << QStringList{"--grid", "6x5"};
    QTest::newRow("spacing 34.5") << "slIonDistance" << 0 << QStringList{"--spacing", "34.5"};
}

void TestPageExport::pageSavesTheBatchFiles()
{
    QFETCH(QString, control);
    QFETCH(int, value);
    QFETCH(QStringList, record);

    Presentation page;
    if (!control.isEmpty()) {
        QComboBox *box = page.findChild<QComboBox *>(control);
        QSlider *slider = page.findChild<QSlider *>(control);
        QVERIFY(box || slider);
        if (box)
            box->setCurrentIndex(value);
        else
            slider->setValue(value);
    }
    // Ten units of model time as the page's timer runs them.
    Simulation *model = page.findChild<SimulationViewer *>("simViewer")->simulation();
    for (int tick = 0; tick < 600; ++tick)
        model->advance(Simulation::Tick);

    QTemporaryDir folder;
    const SimulationStats *stats = page.findChild<SimulationStats *>("simStats");
    QString error;
    QVERIFY(SampleCsv::saveSamples(folder.filePath("page.csv"), stats->sampleHistory(), &error));
    QVERIFY(stats->latestSample());
    QVERIFY(SampleCsv::saveHistogram(folder.filePath("page-histogram.csv"), *stats->latestSample(), &error));

    QProcess batch;
    batch.setWorkingDirectory(folder.path());
    batch.start(LORENTZ_GAS_BATCH, record + QStringList{"--time", "10", "--threads", "1", "--output", "batch.csv",
                                                          "--histogram", "batch-histogram.csv"});
    QVERIFY(batch.waitForFinished());
    QCOMPARE(batch.exitCode(), 0);

    // The batch command adds a last sample at the end of its run, which the page's timer
    // leaves out.
    QByteArray samples = contentsOf(folder.filePath("batch.csv"));
    QCOMPARE(samples.count('\n'), 12);
    samples.chop(samples.size() - samples.lastIndexOf('\n', samples.size() - 2) - 1);
    QCOMPARE(contentsOf(folder.filePath("page.csv")), samples);
    // The histogram's data: the header and the row of the page's latest sample.
    const QList<QByteArray> histograms = contentsOf(folder.filePath("batch-histogram.csv")).trimmed().split('\n');
    QCOMPARE(contentsOf(folder.filePath("page-histogram.csv")),
             histograms.constFirst() + '\n' + histograms[histograms.size() - 2] + '\n');
}

void TestPageExport::contextMenus_data()
{
    QTest::addColumn<QString>("plot");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<bool>("rebuilt");  // the model set up anew after the ticks
    QTest::addColumn<bool>("hasData");

    // The histogram shows the set-up's speeds until the first sample.
    for (const QString plot : {"SpeedDistributionPlot", "SpeedDistributionHistogram"}) {
        const bool histogram = plot == "SpeedDistributionHistogram";
        QTest::newRow(qPrintable(plot + ", before a sample")) << plot << 0 << false << histogram;
        QTest::newRow(qPrintable(plot + ", after a sample")) << plot << 1 << false << true;
        QTest::newRow(qPrintable(plot + ", after a rebuild")) << plot << 1 << true << histogram;
    }
}

void TestPageExport::contextMenus()
{
    QFETCH(QString, plot);
    QFETCH(int, ticks);
    QFETCH(bool, rebuilt);
    QFETCH(bool, hasData);

    Presentation page;
    page.resize(1280, 1000);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    Simulation *model = page.findChild<SimulationViewer *>("simViewer")->simulation();
    for (int tick = 0; tick < ticks; ++tick)
        model->advance(Simulation::Tick);
    if (rebuilt)
        page.findChild<QComboBox *>("cbElectronCount")->setCurrentIndex(0);

    QwtPlot *target = nullptr;
    for (QwtPlot *candidate : page.findChildren<QwtPlot *>()) {
        if (plot == candidate->metaObject()->className())
            target = candidate;
    }
    QVERIFY(target);
    const QString data = QStringLiteral("Сохранить данные…") + (hasData ? "" : " (off)");
    QStringList items{data, QStringLiteral("Сохранить изображение…")};
    if (plot == "SpeedDistributionPlot")
        items << QString() << QStringLiteral("Показать оценку теории");
    QCOMPARE(contextMenuOf(target), items);
}

// Waits for the next modal file dialog (or message box) and notes its title, its buttons' and
// labels' texts and, for a file dialog, its folder; then gives it `answer`: a path to save to,
// or nothing to cancel (a message box is closed).
class DialogAnswer : public QObject
{
public:
    explicit DialogAnswer(const QString &answer, bool messageBox = false)
        : m_answer(answer)
        , m_messageBox(messageBox)
    {
        startTimer(50);
    }

    QString title;
    QStringList texts;
    QString folder;

protected:
    void timerEvent(QTimerEvent *event) override
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || bool(qobject_cast<QMessageBox *>(modal)) != m_messageBox)
            return;
        killTimer(event->timerId());
        title = modal->windowTitle();
        for (const QAbstractButton *button : modal->findChildren<QAbstractButton *>()) {
            if (button->isVisible() && !button->text().isEmpty())
                texts.append(button->text());
        }
        for (const QLabel *label : modal->findChildren<QLabel *>()) {
            if (label->isVisible() && !label->text().isEmpty())
                texts.append(label->text());
        }
        QFileDialog *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog || m_answer.isEmpty()) {
            modal->close();
            return;
        }
        folder = dialog->directory().absolutePath();
        // As typed: selectFile() leaves a name field that has the focus alone.
        dialog->findChild<QLineEdit *>("fileNameEdit")->setText(m_answer);
        QMetaObject::invokeMethod(dialog, "accept");
        if (dialog->isVisible())  // refused: the test fails, but does not hang
            dialog->reject();
    }

private:
    QString m_answer;
    bool m_messageBox;
};

// Qt's dialogs with Qt's Russian translations, as the program loads them: the file dialogs
// open in the documents folder, then in the folder of the last file chosen.
void TestPageExport::dialogsInRussian()
{
    QTemporaryDir home;
    QVERIFY(QDir(home.path()).mkpath("Documents") && QDir(home.path()).mkpath("runs"));
    qputenv("HOME", home.path().toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DOCUMENTS_DIR");
    QVERIFY(installRussianQtTranslations(*QCoreApplication::instance()));

    Presentation page;
    page.resize(1280, 1000);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.findChild<SimulationViewer *>("simViewer")->step();
    QwtPlot *plot = page.findChild<SpeedDistributionPlot *>();
    PlotExportMenu *menu = plot->findChild<PlotExportMenu *>();
    QVERIFY(menu);

    const QString saved = home.filePath("runs/first.csv");
    DialogAnswer data(saved);
    QVERIFY(QMetaObject::invokeMethod(menu, "saveData"));
    QCOMPARE(data.title, QString("Сохранить данные"));
    QCOMPARE(data.folder, QDir(home.filePath("Documents")).absolutePath());
    QCOMPARE(data.texts, (QStringList{"&Сохранить", "Отмена", "Перейти к:", "&Имя файла:", "Типы файлов:"}));
    QVERIFY(QFile::exists(saved));

    DialogAnswer image(home.filePath("runs/first.png"));
    QVERIFY(QMetaObject::invokeMethod(menu, "saveImage"));
    QCOMPARE(image.title, QString("Сохранить изображение"));
    QCOMPARE(image.folder, QDir(home.filePath("runs")).absolutePath());

    QVERIFY(QFile::exists(home.filePath("runs/first.png")));

    // A file that cannot be made (procfs takes none, not even from root): the message box
    // says so, its button in Russian too.
    DialogAnswer refused("/proc/lorentz-gas.csv");
    DialogAnswer message(QString(), true);
    QVERIFY(QMetaObject::invokeMethod(menu, "saveData"));
    QCOMPARE(refused.folder, QDir(home.filePath("runs")).absolutePath());
    QCOMPARE(message.title, QString("Файл не сохранён"));
    QVERIFY2(message.texts.contains("Закрыть") && !message.texts.join(' ').contains("OK"),
             qPrintable(message.texts.join(" | ")));
}

QTEST_MAIN(TestPageExport)
#include "tst_pageexport.moc"
