// Renders the theory document from its rich-text source (and the pictures beside it) into an
// A4 PDF:
//   render_theory <source.html> <output.pdf>

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextStream>
#include <QUrl>

namespace {

bool readSource(const QString &path, QString &html)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    html = QString::fromUtf8(file.readAll());
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        QTextStream(stderr) << "usage: render_theory <source.html> <output.pdf>\n";
        return 2;
    }
    const QString sourcePath = QString::fromLocal8Bit(argv[1]);
    const QString pdfPath = QString::fromLocal8Bit(argv[2]);

    QString html;
    if (!readSource(sourcePath, html)) {
        QTextStream(stderr) << "cannot read " << sourcePath << '\n';
        return 1;
    }

    QPdfWriter writer(pdfPath);
    writer.setTitle(QStringLiteral("Двумерный газ Лоренца: теоретические основы"));
    writer.setCreator(QStringLiteral("Lorentz gas"));
    writer.setResolution(300);
    // QTextDocument::print adds its own 2 cm margin and the page numbers.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(3, 3, 3, 3), QPageLayout::Millimeter));

    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("Liberation Serif"), 12));
    // Pictures are looked up beside the source.
    document.setMetaInformation(QTextDocument::DocumentUrl,
                                QUrl::fromLocalFile(QFileInfo(sourcePath).absoluteFilePath()).toString());
    document.setHtml(html);
    document.print(&writer);
    return 0;
}
