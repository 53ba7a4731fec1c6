#ifndef PLOTPICTURE_H
#define PLOTPICTURE_H

#include <QList>
#include <QSize>
#include <QString>

class QIODevice;
class QPainter;
class QwtPlot;

// A picture of plots side by side, drawn by Qwt's renderer as they look on screen, at
// 96 dots per inch: PNG, SVG or PDF, chosen by the file's suffix.
class PlotPicture
{
public:
    enum Format { Png, Svg, Pdf };

    // The format for the file's suffix (in any case); false where it is not .png, .svg or .pdf.
    static bool formatOf(const QString &path, Format *format);

    // Each plot is drawn at its width, all at one height, from left to right.
    void setHeight(int height) { m_height = height; }
    void addPlot(QwtPlot *plot, int width);
    QSize size() const;

    // Writes the picture into a device open for writing.
    bool write(QIODevice &device, Format format) const;
    // Writes the file whole or leaves it as it was; on failure returns false and sets `error`.
    bool save(const QString &path, QString *error) const;

private:
    struct Part
    {
        QwtPlot *plot;
        int width;
    };

    void paint(QPainter &painter) const;
    bool writePng(QIODevice &device) const;
    bool writeSvg(QIODevice &device) const;
    bool writePdf(QIODevice &device) const;

    QList<Part> m_parts;
    int m_height = 0;
};

#endif // PLOTPICTURE_H
