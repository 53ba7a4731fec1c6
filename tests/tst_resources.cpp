#include <QFile>
#include <QImage>
#include <QResource>
#include <QtEndian>
#include <QtTest>

#include <cctype>

// The compiled-in pictures and the theory document built beside the program.
class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void pictures_data();
    void pictures();
    void theoryDocument();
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

QTEST_GUILESS_MAIN(TestResources)
#include "tst_resources.moc"
