#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QResource>
#include <QtEndian>
#include <QtTest>

#include <algorithm>
#include <cctype>

// The compiled-in pictures and the theory document built beside the program.
class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void pictures_data();
    void pictures();
    void theoryDocument();
    void theoryFormulasStayOnOneLine();
    void theoryTablesStayOnOnePage();
    void theoryCaptionsStayWithTheirTables();
    void theoryFontsNamedAndEmbedded();
    void rendererRefusesAMissingGlyph_data();
    void rendererRefusesAMissingGlyph();
};

namespace {

const int pngColourRgb = 2;
const int pngColourRgba = 6;

quint32 bigEndian32(const QByteArray &bytes, int offset)
{
    return qFromBigEndian<quint32>(bytes.constData() + offset);
}

template <typename T>
T littleEndian(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<T>(bytes.constData() + offset);
}

// Signature, IHDR size, 8 bits per channel and the colour type of a PNG file.
void checkPng(const QByteArray &bytes, int width, int height, int colourType)
{
    QVERIFY(bytes.size() > 33);
    QCOMPARE(bytes.left(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    QCOMPARE(bytes.mid(12, 4), QByteArray("IHDR"));
    QCOMPARE(bigEndian32(bytes, 16), quint32(width));
    QCOMPARE(bigEndian32(bytes, 20), quint32(height));
    QCOMPARE(int(quint8(bytes.at(24))), 8);
    QCOMPARE(int(quint8(bytes.at(25))), colourType);
}

// Header of an uncompressed 24-bit Windows bitmap.
void checkBmp(const QByteArray &bytes, int width, int height)
{
    QVERIFY(bytes.size() > 54);
    QCOMPARE(bytes.left(2), QByteArray("BM"));
    QCOMPARE(littleEndian<qint32>(bytes, 18), qint32(width));
    QCOMPARE(qAbs(littleEndian<qint32>(bytes, 22)), qint32(height));
    QCOMPARE(littleEndian<quint16>(bytes, 28), quint16(24));
    QCOMPARE(littleEndian<quint32>(bytes, 30), quint32(0));
    const int rowBytes = (3 * width + 3) / 4 * 4;
    QVERIFY(bytes.size() >= 54 + rowBytes * height);
}

// The number of page objects ("/Type /Page", not the page tree's "/Type /Pages").
int pageCount(const QByteArray &pdf)
{
    const QByteArray key("/Type /Page");
    int pages = 0;
    for (int at = pdf.indexOf(key); at >= 0; at = pdf.indexOf(key, at + 1)) {
        const int next = at + key.size();
        if (next < pdf.size() && !std::isalpha(static_cast<unsigned char>(pdf.at(next))))
            ++pages;
    }
    return pages;
}

// The theory document's source and its text as pdftotext reads the PDF (pages end with '\f').
QString theorySource()
{
    QFile file(QStringLiteral(THEORY_HTML));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString theoryText()
{
    QProcess pdftotext;
    pdftotext.start("pdftotext", {QStringLiteral(THEORY_PDF), "-"});
    if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0)
        return QString();
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// The plain text of a piece of the source, spaces collapsed as the PDF's text has them.
QString plainText(const QString &html)
{
    QString text = html;
    text.remove(QRegularExpression("<[^>]*>"));
    text.remove(QChar(0x2060));  // a word joiner keeps a formula whole after a slash; it prints as nothing
    text.replace("&lt;", "<").replace("&gt;", ">").replace("&nbsp;", " ").replace("&amp;", "&");
    return text.simplified();
}

QStringList matches(const QString &text, const QString &pattern)
{
    QStringList found;
    const QRegularExpression expression(pattern, QRegularExpression::DotMatchesEverythingOption);
    for (auto it = expression.globalMatch(text); it.hasNext();)
        found << it.next().captured(1);
    return found;
}

} // namespace

void TestResources::pictures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("pngColourType"); // 0 for a bitmap
    QTest::addColumn<bool>("zlibInTree");

    QTest::newRow("play") << ":/img/play.png" << 256 << 256 << pngColourRgba << false;
    QTest::newRow("stop") << ":/img/stop.png" << 256 << 256 << pngColourRgba << false;
    QTest::newRow("go-back") << ":/img/go-back.png" << 256 << 256 << pngColourRgba << false;
    QTest::newRow("left logo") << ":/img/ruxa.bmp" << 208 << 226 << 0 << true;
    QTest::newRow("right logo") << ":/img/phys.bmp" << 208 << 234 << 0 << true;
    for (int i = 1; i <= 5; ++i) {
        const QString path = QString(":/img/author%1.png").arg(i);
        QTest::newRow(qPrintable(path)) << path << 222 << 326 << pngColourRgb << false;
    }
    QTest::newRow("program icon") << ":/icons/lorentz-gas.png" << 256 << 256 << pngColourRgba << false;
}

void TestResources::pictures()
{
    QFETCH(QString, path);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, pngColourType);
    QFETCH(bool, zlibInTree);

    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    const QByteArray bytes = file.readAll();
    if (pngColourType != 0)
        checkPng(bytes, width, height, pngColourType);
    else
        checkBmp(bytes, width, height);
    if (QTest::currentTestFailed())
        return;

    const QResource resource(path);
    QCOMPARE(resource.compressionAlgorithm(),
             zlibInTree ? QResource::ZlibCompression : QResource::NoCompression);

    const QImage image(path);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), QSize(width, height));
    QCOMPARE(image.hasAlphaChannel(), pngColourType == pngColourRgba);
}

void TestResources::theoryDocument()
{
    QFile file(QStringLiteral(THEORY_PDF));
    QVERIFY2(file.open(QIODevice::ReadOnly), THEORY_PDF);
    const QByteArray pdf = file.readAll();
    QVERIFY(pdf.startsWith("%PDF-"));
    QVERIFY(pdf.trimmed().endsWith("%%EOF"));
    QVERIFY2(pageCount(pdf) > 1, qPrintable(QString("%1 page(s)").arg(pageCount(pdf))));
}

// Every inline formula of the source (a span of class "f") is printed on one line.
void TestResources::theoryFormulasStayOnOneLine()
{
    const QStringList formulas = matches(theorySource(), "<span class=\"f\">(.*?)</span>");
    QVERIFY(!formulas.isEmpty());
    QStringList lines;
    for (const QString &line : theoryText().split('\n'))
        lines << line.simplified();
    QVERIFY(lines.size() > 1);

    QStringList broken;
    for (const QString &formula : formulas) {
        const QString text = plainText(formula);
        if (!std::any_of(lines.cbegin(), lines.cend(),
                         [&text](const QString &line) { return line.contains(text); }))
            broken << text;
    }
    QVERIFY2(broken.isEmpty(), qPrintable("broken across lines: " + broken.join(" | ")));
}

// Every table is printed on one page: its header and its last row are on the same page.
void TestResources::theoryTablesStayOnOnePage()
{
    const QStringList tables = matches(theorySource(), "<table[^>]*>(.*?)</table>");
    QVERIFY(!tables.isEmpty());
    const QString text = theoryText();
    QVERIFY(!text.isEmpty());

    for (const QString &table : tables) {
        const QString header = plainText(matches(table, "<t[hd][^>]*>(.*?)</t[hd]>").first());
        const QString lastCell = plainText(matches(table, "<t[hd][^>]*>(.*?)</t[hd]>").last());
        // A table that starts a page has the page's form feed before its header.
        const QRegularExpressionMatch headerLine =
            QRegularExpression("^\\f?(" + QRegularExpression::escape(header) + ")$",
                               QRegularExpression::MultilineOption).match(text);
        QVERIFY2(headerLine.hasMatch(), qPrintable(header));
        const int headerAt = headerLine.capturedStart(1);
        const int lastAt = text.indexOf(QRegularExpression("^" + QRegularExpression::escape(lastCell) + "$",
                                                           QRegularExpression::MultilineOption),
                                        headerAt);
        QVERIFY2(lastAt >= 0, qPrintable(lastCell));
        QVERIFY2(!text.mid(headerAt, lastAt - headerAt).contains('\f'),
                 qPrintable(QString("table \"%1\" is cut by a page break").arg(header)));
    }
}

// A table's caption, the note just before it, is printed on the page of the table's header.
void TestResources::theoryCaptionsStayWithTheirTables()
{
    const QStringList numbers = matches(theorySource(), "<p class=\"note\">Таблица (\\d+)\\.");
    QVERIFY(numbers.size() >= 10);
    const QString text = theoryText();
    for (const QString &number : numbers) {
        const int captionAt = text.indexOf(QStringLiteral("Таблица %1.").arg(number));
        QVERIFY2(captionAt >= 0, qPrintable(number));
        // The caption's table is the next one in the source; its first header cell follows
        // the caption in the text.
        const QString afterCaption = theorySource().section(QStringLiteral("Таблица %1.").arg(number), 1);
        const QString header = plainText(matches(afterCaption, "<th[^>]*>(.*?)</th>").first());
        const int headerAt = text.indexOf(header, captionAt);
        QVERIFY2(headerAt > captionAt, qPrintable(header));
        QVERIFY2(!text.mid(captionAt, headerAt - captionAt).contains('\f'),
                 qPrintable(QString("table %1 is on another page than its caption").arg(number)));
    }
}

// Every face of the document is one that its source names, and each is embedded in the file,
// so the document looks the same on a machine without those fonts.
void TestResources::theoryFontsNamedAndEmbedded()
{
    QProcess pdffonts;
    pdffonts.start("pdffonts", {QStringLiteral(THEORY_PDF)});
    QVERIFY(pdffonts.waitForFinished(30000));
    QCOMPARE(pdffonts.exitCode(), 0);
    // A heading, a rule, then: name, type (two words), encoding, emb, sub, uni, object id.
    const QStringList rows = QString::fromUtf8(pdffonts.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).mid(2);
    QVERIFY(rows.size() >= 3);
    const QRegularExpression namedFace("^(Liberation(Serif|Sans|Mono)|DejaVu(Serif|Sans|SansMono))(-\\w+)? ");
    for (const QString &row : rows) {
        QVERIFY2(namedFace.match(row).hasMatch(), qPrintable(row));
        QCOMPARE(row.split(' ', Qt::SkipEmptyParts).value(4), QString("yes"));
    }
}

void TestResources::rendererRefusesAMissingGlyph_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("line");

    QTest::newRow("body text") << "<p>⟨v⟩ and \U00010000</p>"
                               << "no glyph for U+10000 “\U00010000” in Liberation Serif or DejaVu Serif";
    QTest::newRow("one face only") << "<p style=\"font-family: 'Liberation Mono'\">⟨v⟩</p>"
                                   << "no glyph for U+27E8 “⟨” in Liberation Mono";
    QTest::newRow("face not installed") << "<p style=\"font-family: 'No Such Face'\">v</p>"
                                        << "the font No Such Face is not installed";
}

// The build stops with one line that names the character and the faces, and writes no document.
void TestResources::rendererRefusesAMissingGlyph()
{
    QFETCH(QString, html);
    QFETCH(QString, line);

    QTemporaryDir dir;
    QFile source(dir.filePath("source.html"));
    QVERIFY(source.open(QIODevice::WriteOnly));
    source.write(("<html><body>" + html + "</body></html>").toUtf8());
    source.close();
    QProcess render;
    render.start(QStringLiteral(RENDER_THEORY), {source.fileName(), dir.filePath("out.pdf")});
    QVERIFY(render.waitForFinished(30000));
    QCOMPARE(render.exitCode(), 1);
    const QStringList errors = QString::fromUtf8(render.readAllStandardError()).split('\n', Qt::SkipEmptyParts)
        .filter(QRegularExpression("^render_theory: "));
    QCOMPARE(errors, QStringList("render_theory: source.html: " + line));
    QVERIFY(!QFile::exists(dir.filePath("out.pdf")));
}

QTEST_GUILESS_MAIN(TestResources)
#include "tst_resources.moc"
