/*
 * Lays plots out in a row and renders them through one paint() into a raster image, an SVG or a
 * PDF page. The parts and the height are set first; size() derives the canvas from them, and each
 * writer starts from it. save() settles the format from the path, then passes an opened file to
 * write(), which picks the writer; commit() is reached only after a successful drawing.
 */
#include "PlotPicture.h"

#include "FontStep.h"
#include "OutputFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <qwt_plot.h>
#include <qwt_plot_renderer.h>

namespace {

constexpr int DotsPerInch = 96;
constexpr double InchesPerMetre = 1.0 / 0.0254;

}

// Only the text after the last dot counts, so "a.b.PNG" gives Png. On false *format is left unset,
// so the result must be checked before it is used.
bool PlotPicture::formatOf(const QString &path, Format *format)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png"))
        *format = Png;
    else if (suffix == QLatin1String("svg"))
        *format = Svg;
    else if (suffix == QLatin1String("pdf"))
        *format = Pdf;
    else
        return false;
    return true;
}

void PlotPicture::addPlot(QwtPlot *plot, int width)
{
    m_parts.append(Part{plot, width});
}

QSize PlotPicture::size() const
{
    int width = 0;
    for (const Part &part : m_parts)
        width += part.width;
    return QSize(width, m_height);
}

bool PlotPicture::write(QIODevice &device, Format format) const
{
    switch (format) {
    case Png:
        return writePng(device);
    case Svg:
        return writeSvg(device);
    case Pdf:
        return writePdf(device);
    }
    return false;
}

bool PlotPicture::save(const QString &path, QString *error) const
{
    Format format;
    if (!formatOf(path, &format)) {
        *error = QStringLiteral("ожидается файл .png, .svg или .pdf");
        return false;
    }
    OutputFile file(path);
    if (!file.openForWriting()) {
        *error = file.errorString();
        return false;
    }
    const bool drawn = write(file, format);
    if (drawn && file.commit())
        return true;
    *error = drawn || !file.flush() ? file.errorString() : QStringLiteral("изображение не удалось построить");
    return false;
}

void PlotPicture::paint(QPainter &painter) const
{
    const QwtPlotRenderer renderer;
    int left = 0;
    for (const Part &part : m_parts) {
        renderer.render(part.plot, &painter, QRectF(left, 0, part.width, m_height));
        left += part.width;
    }
}

bool PlotPicture::writePng(QIODevice &device) const
{
    QImage image(size(), QImage::Format_ARGB32);
    // QImage keeps its density per metre: 96 / 0.0254 = 3779.5, rounded to 3780.
    image.setDotsPerMeterX(qRound(DotsPerInch * InchesPerMetre));
    image.setDotsPerMeterY(qRound(DotsPerInch * InchesPerMetre));
    // A new QImage holds uninitialised pixels, so the background has to be filled before painting.
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter);
    painter.end();
    // Encoded in memory first: libpng prints its own line when the file's write fails, and the
    // file's owner reports that failure anyway.
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    // A short write counts as a failure too: write() returns the bytes accepted, or -1.
    return image.save(&buffer, "PNG") && device.write(encoded) == encoded.size();
}

bool PlotPicture::writeSvg(QIODevice &device) const
{
    QSvgGenerator generator;
    generator.setOutputDevice(&device);
    generator.setSize(size());
    // With the view box equal to the size, one SVG user unit is one plot pixel and paint() needs
    // no scaling.
    generator.setViewBox(QRect(QPoint(0, 0), size()));
    generator.setResolution(DotsPerInch);
    QPainter painter;
    if (!painter.begin(&generator))
        return false;
    paint(painter);
    return painter.end();
}

bool PlotPicture::writePdf(QIODevice &device) const
{
    QPdfWriter writer(&device);
    writer.setResolution(DotsPerInch);
    const QSizeF points = QSizeF(size()) * (PointsPerInch / DotsPerInch);
    // Set before begin(), which starts the first page. ExactMatch keeps Qt from substituting a
    // nearby standard size, and empty margins leave the plots the whole page.
    writer.setPageLayout(QPageLayout(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                     QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    paint(painter);
    return painter.end();
}
