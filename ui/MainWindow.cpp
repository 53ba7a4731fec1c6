#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "ButtonKeys.h"
#include "DocumentOpener.h"
#include "TheoryDocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QShortcut>

#include <algorithm>

MainWindow::MainWindow(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::MainWindow)
{
    ui->setupUi(this);
    setWindowIcon(QIcon(QStringLiteral(":/icons/lorentz-gas.png")));
    // The stack is as tall as its tallest page, and the authors page with its two rows of
    // portraits needs more than 800 pixels: on a short screen (a 1024 x 768 projector) it, not
    // the demonstration page, gets cut at the bottom.
    for (QWidget *page : {ui->pgTitle, ui->pgAuthors})
        page->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);

    connect(ui->btnStart, &QPushButton::clicked, this, &MainWindow::showPresentation);
    connect(ui->pgPresentation, &Presentation::backClicked, this, &MainWindow::showTitle);
    connect(ui->btnTheory, &QPushButton::clicked, this, &MainWindow::showTheory);
    connect(ui->btnAuthors, &QPushButton::clicked, this, &MainWindow::showAuthors);
    connect(ui->btnAuthorsBack, &QPushButton::clicked, this, &MainWindow::showTitle);
    connect(ui->btnExit, &QPushButton::clicked, this, &QWidget::close);
    addKeys();
    ButtonKeys::install(this);
    for (QLabel *portrait : portraitLabels())
        portraits.append(portrait->pixmap(Qt::ReturnByValue));
    authorsHeight = ui->pgAuthors->layout()->minimumSize().height();
}

QList<QLabel *> MainWindow::portraitLabels() const
{
    return {ui->label_4, ui->label_6, ui->label_8, ui->label_10, ui->label_12};
}

void MainWindow::addKeys()
{
    for (const QKeySequence &back : {QKeySequence(Qt::Key_Backspace), QKeySequence(Qt::AltModifier | Qt::Key_Left),
                                     QKeySequence(Qt::Key_Escape)}) {
        QShortcut *shortcut = new QShortcut(back, ui->pgAuthors);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] { ui->btnAuthorsBack->animateClick(); });
    }
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitPortraits(height());
}

// Each of the two rows gives up half of what the page lacks.
void MainWindow::fitPortraits(int height)
{
    const QList<QLabel *> labels = portraitLabels();
    const int drawn = portraits.first().height();
    const int tall = std::clamp(drawn - (authorsHeight - height + 1) / 2, drawn / 4, drawn);
    if (labels.first()->pixmap(Qt::ReturnByValue).height() == tall)
        return;
    for (int i = 0; i < labels.size(); ++i)
        labels[i]->setPixmap(tall == drawn ? portraits[i] : portraits[i].scaledToHeight(tall, Qt::SmoothTransformation));
}

MainWindow::~MainWindow()
{
    delete ui;
}

void MainWindow::showPresentation()
{
    ui->stack->setCurrentWidget(ui->pgPresentation);
}

void MainWindow::showTitle()
{
    ui->stack->setCurrentWidget(ui->pgTitle);
}

void MainWindow::showAuthors()
{
    ui->stack->setCurrentWidget(ui->pgAuthors);
}

// Some viewers need an absolute file URL. A missing document is not handed over at all,
// so that no desktop can answer it with an error dialog.
void MainWindow::showTheory()
{
    const QString theory = findTheoryDocument(QDir::currentPath(),
                                              QCoreApplication::applicationDirPath());
    if (theory.isEmpty())
        return;
    connect(new DocumentOpener(theory, this), &DocumentOpener::failed, this,
            &MainWindow::sayTheoryNotShown);
}

void MainWindow::sayTheoryNotShown(const QString &theory, bool viewerFound)
{
    const QString what = viewerFound ? tr("Программа просмотра PDF-документов не смогла открыть документ.")
                                     : tr("Не найдена программа для просмотра PDF-документов.");
    QMessageBox::warning(this, tr("Теоретические основы"),
                         what + tr("\nОткройте документ сами: %1").arg(QDir::toNativeSeparators(theory)),
                         QMessageBox::Close);
}
