// Renders the theory document from its rich-text source (and the pictures beside it) into an
// A4 PDF:
//   render_theory <source.html> <output.pdf>
// The same source gives the same bytes: the document's date is SOURCE_DATE_EPOCH where that is
// set (the build sets the commit's).

#include <QAbstractTextDocumentLayout>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRawFont>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFragment>
#include <QTextLayout>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextStream>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace {

bool readSource(const QString &path, QString &html)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    html = QString::fromUtf8(file.readAll());
    return true;
}

// A copy laid out as QTextDocument::print lays out its own copy: on the printer's page, with a
// 2 cm margin given in screen pixels (the layout scales such lengths to the printer); its page
// breaks are those of the printed document.
struct PrintLayout
{
    std::unique_ptr<QTextDocument> document;
    qreal textHeight; // of one page, in the printer's pixels
};

PrintLayout laidOutForPrint(const QTextDocument &document, QPagedPaintDevice &printer)
{
    std::unique_ptr<QTextDocument> copy(document.clone());
    copy->documentLayout()->setPaintDevice(&printer);
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int screenDpiX = qRound(screen->logicalDotsPerInchX());
    const int screenDpiY = qRound(screen->logicalDotsPerInchY());
    const int horizontalMargin = int(2 / 2.54 * screenDpiX);
    const int verticalMargin = int(2 / 2.54 * screenDpiY);
    QTextFrameFormat root = copy->rootFrame()->frameFormat();
    root.setLeftMargin(horizontalMargin);
    root.setRightMargin(horizontalMargin);
    root.setTopMargin(verticalMargin);
    root.setBottomMargin(verticalMargin);
    copy->rootFrame()->setFrameFormat(root);
    copy->setPageSize(QSizeF(printer.width(), printer.height()));
    const qreal margins = 2.0 * verticalMargin * printer.logicalDpiY() / screenDpiY;
    return {std::move(copy), printer.height() - margins};
}

// The tables and the blocks of the top level, in the document's order.
struct Piece
{
    QTextTable *table = nullptr;
    QTextBlock block;
};

std::vector<Piece> piecesOf(const QTextDocument &document)
{
    std::vector<Piece> pieces;
    for (auto it = document.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (auto *table = qobject_cast<QTextTable *>(it.currentFrame()))
            pieces.push_back({table, QTextBlock()});
        else if (it.currentBlock().isValid())
            pieces.push_back({nullptr, it.currentBlock()});
    }
    return pieces;
}

QRectF boundsOf(const Piece &piece, QAbstractTextDocumentLayout *layout)
{
    return piece.table ? layout->frameBoundingRect(piece.table) : layout->blockBoundingRect(piece.block);
}

// Where the piece's first line of text lies: a block's first line may have gone to the next page.
qreal firstLineTop(const Piece &piece, QAbstractTextDocumentLayout *layout)
{
    const qreal top = boundsOf(piece, layout).top();
    if (piece.table || piece.block.layout()->lineCount() == 0)
        return top;
    return top + piece.block.layout()->lineAt(0).y();
}

bool startsNewPage(const Piece &piece)
{
    const QTextFormat format = piece.table ? QTextFormat(piece.table->format())
                                           : QTextFormat(piece.block.blockFormat());
    return format.intProperty(QTextFormat::PageBreakPolicy) & QTextFormat::PageBreak_AlwaysBefore;
}

// A heading goes with what follows it, and so does the paragraph just before a table: its
// caption or the sentence that leads into it.
bool keptWithNext(const Piece &piece, const Piece &next)
{
    if (piece.table)
        return false;
    return piece.block.blockFormat().headingLevel() > 0 || next.table;
}

// The first of the pieces that go with the piece at index i onto its page.
size_t chainStart(const std::vector<Piece> &pieces, size_t i)
{
    while (i > 0 && !startsNewPage(pieces[i]) && keptWithNext(pieces[i - 1], pieces[i]))
        --i;
    return i;
}

// The index of the first piece that a page break spoils: a table cut in two although it fits on
// one page, or a piece that should go with the next left at the foot of a page; -1 if none.
int firstSpoiltPiece(const PrintLayout &laidOut)
{
    QAbstractTextDocumentLayout *layout = laidOut.document->documentLayout();
    const qreal pageHeight = laidOut.document->pageSize().height();
    const auto pageOf = [pageHeight](qreal y) { return int(std::floor(y / pageHeight)); };
    const std::vector<Piece> pieces = piecesOf(*laidOut.document);
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (startsNewPage(pieces[i]))
            continue;
        const QRectF bounds = boundsOf(pieces[i], layout);
        bool spoilt = false;
        if (pieces[i].table) {
            const bool fitsOnePage = bounds.height() < laidOut.textHeight;
            spoilt = fitsOnePage && pageOf(bounds.top()) != pageOf(bounds.bottom() - 1);
        } else if (i + 1 < pieces.size() && keptWithNext(pieces[i], pieces[i + 1])) {
            spoilt = pageOf(firstLineTop(pieces[i + 1], layout)) > pageOf(bounds.top());
        }
        // The pieces that go with it move to the new page too: its caption, its heading.
        const size_t first = chainStart(pieces, i);
        if (spoilt && !startsNewPage(pieces[first]))
            return int(first);
    }
    return -1;
}

void startOnNewPage(const Piece &piece)
{
    if (piece.table) {
        QTextTableFormat format = piece.table->format();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        piece.table->setFormat(format);
    } else {
        QTextBlockFormat format = piece.block.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(piece.block).setBlockFormat(format);
    }
}

// Tables stay whole with their header, and headings, captions and lead-in sentences stay with
// what follows them: each such piece that a page break would spoil starts a new page, one at a time,
// as every move shifts the rest.
void keepPiecesTogether(QTextDocument &document, QPagedPaintDevice &printer)
{
    for (int spoilt = firstSpoiltPiece(laidOutForPrint(document, printer)); spoilt >= 0;
         spoilt = firstSpoiltPiece(laidOutForPrint(document, printer)))
        startOnNewPage(piecesOf(document)[size_t(spoilt)]);
}

bool isMonospaced(const QTextCharFormat &format)
{
    return format.fontFixedPitch() || format.fontFamilies().toStringList().contains(QStringLiteral("Liberation Mono"))
           || format.fontFamily() == QLatin1String("Liberation Mono");
}

// Options and commands stay whole on their line: a word joiner after every hyphen of the
// monospaced text, where a line could otherwise break. It draws nothing, and the PDF's text,
// copied from the viewer, has none.
void keepOptionsWhole(QTextDocument &document)
{
    std::vector<int> joins;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!isMonospaced(fragment.charFormat()))
                continue;
            const QString text = fragment.text();
            for (int i = 0; i < text.size(); ++i) {
                if (text[i] == QLatin1Char('-'))
                    joins.push_back(fragment.position() + i + 1);
            }
        }
    }
    // The monospaced faces have no word joiner; the body's second face has one.
    QTextCursor cursor(&document);
    for (auto join = joins.rbegin(); join != joins.rend(); ++join) {
        cursor.setPosition(*join);
        QTextCharFormat joiner = cursor.charFormat();
        joiner.setFontFixedPitch(false);
        joiner.setFontFamily(QStringLiteral("DejaVu Serif"));
        joiner.setFontFamilies({QStringLiteral("DejaVu Serif")});
        cursor.insertText(QString(QChar(0x2060)), joiner);
    }
}

// Characters that take no glyph: spaces, joiners and the places of pictures.
bool drawsNothing(char32_t character)
{
    switch (QChar::category(character)) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
        return true;
    default:
        return character == QChar::ObjectReplacementCharacter;
    }
}

// Looks characters up in the installed faces, each face (family, weight, slant) loaded once.
class GlyphFinder
{
public:
    bool installed(const QString &family) const { return m_families.contains(family); }

    bool has(const QFont &font, const QString &family, char32_t character)
    {
        const auto key = std::make_tuple(family, font.weight(), font.italic());
        auto face = m_faces.find(key);
        if (face == m_faces.end()) {
            QFont request(family);
            request.setWeight(font.weight());
            request.setItalic(font.italic());
            face = m_faces.emplace(key, QRawFont::fromFont(request)).first;
        }
        return face->second.supportsCharacter(character);
    }

private:
    const QStringList m_families = QFontDatabase().families();
    std::map<std::tuple<QString, int, bool>, QRawFont> m_faces;
};

// Every character is drawn by the first of its text's faces that has it, and by no face that
// the text does not name: the first character that none of them has, or a face that is not
// installed, as one line; empty if the faces have every character.
QString missingGlyph(const QTextDocument &document)
{
    GlyphFinder finder;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QFont font = fragment.charFormat().font().resolve(document.defaultFont());
            const QStringList families = font.families().isEmpty() ? QStringList{font.family()}
                                                                   : font.families();
            for (const QString &family : families) {
                if (!finder.installed(family))
                    return QStringLiteral("the font %1 is not installed").arg(family);
            }
            for (const char32_t character : fragment.text().toUcs4()) {
                if (drawsNothing(character))
                    continue;
                const bool found = std::any_of(families.begin(), families.end(), [&](const QString &family) {
                    return finder.has(font, family, character);
                });
                if (!found) {
                    const QString code = QString::number(uint(character), 16).toUpper();
                    return QStringLiteral("no glyph for U+%1 “%2” in %3")
                        .arg(code.rightJustified(4, QLatin1Char('0')), QString::fromUcs4(&character, 1),
                             families.join(QStringLiteral(" or ")));
                }
            }
        }
    }
    return QString();
}

} // namespace

// Qt's PDF writer dates the document now; with SOURCE_DATE_EPOCH set, that date in place of
// now, written in as many bytes, so that the offsets of the file's objects stay right.
bool dateFromSourceDateEpoch(const QString &pdfPath)
{
    bool isNumber = false;
    const qint64 epoch = qEnvironmentVariable("SOURCE_DATE_EPOCH").toLongLong(&isNumber);
    if (!isNumber)
        return true;
    QFile file(pdfPath);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray pdf = file.readAll();
    const QByteArray key = "/CreationDate (D:";
    const int at = pdf.indexOf(key);
    const QByteArray date = QDateTime::fromSecsSinceEpoch(epoch, Qt::UTC).toString("yyyyMMddHHmmss").toLatin1();
    if (at < 0 || pdf.mid(at + key.size() + date.size(), 2) != "Z)")
        return false;
    pdf.replace(at + key.size(), date.size(), date);
    return file.seek(0) && file.write(pdf) == pdf.size();
}

int main(int argc, char **argv)
{
    // The writer keeps the document's fonts in a hash, and writes them in its order: with the
    // same seed every time, in the same order.
    qSetGlobalQHashSeed(0);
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

    QTextDocument document;
    QFont defaultFont(QStringLiteral("Liberation Serif"), 12);
    defaultFont.setFamilies({QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
    document.setDefaultFont(defaultFont);
    // Pictures are looked up beside the source.
    document.setMetaInformation(QTextDocument::DocumentUrl,
                                QUrl::fromLocalFile(QFileInfo(sourcePath).absoluteFilePath()).toString());
    document.setHtml(html);
    keepOptionsWhole(document);
    const QString missing = missingGlyph(document);
    if (!missing.isEmpty()) {
        QTextStream(stderr) << "render_theory: " << QFileInfo(sourcePath).fileName() << ": " << missing << '\n';
        return 1;
    }

    {
        QPdfWriter writer(pdfPath);
        writer.setTitle(QStringLiteral("Двумерный газ Лоренца: теоретические основы"));
        writer.setCreator(QStringLiteral("Lorentz gas"));
        writer.setResolution(300);
        // QTextDocument::print adds its own 2 cm margin and the page numbers.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(3, 3, 3, 3), QPageLayout::Millimeter));
        keepPiecesTogether(document, writer);
        document.print(&writer);
    }
    if (!dateFromSourceDateEpoch(pdfPath)) {
        QTextStream(stderr) << "render_theory: cannot date " << pdfPath << '\n';
        return 1;
    }
    return 0;
}
