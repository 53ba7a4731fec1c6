#ifndef PLOTFONTS_H
#define PLOTFONTS_H

#include <QFont>
#include <QFontMetrics>
#include <QLocale>
#include <QString>

#include <cmath>

#include <qwt_plot.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>
#include <qwt_text.h>

#include "FontStep.h"

// The three fonts of a statistics plot. On the desk they derive from the plot's own font in
// steps of two points (pixels where the font has no point size, at the plot's logical dpi);
// in the hall they are sized by the screen, so that the tick digits can be read from its back
// rows.
struct PlotFonts
{
    explicit PlotFonts(const QwtPlot *plot)
        : title(steppedFont(plot->font(), 2, plot->logicalDpiY())),
          axisTitle(plot->font()),
          scale(steppedFont(plot->font(), -2, plot->logicalDpiY()))
    {
        title.setBold(true);
        axisTitle.setBold(true);
    }

    // Tick labels and axis titles whose digits stand 2.5 % of the screen's height tall
    // (rounded up to whole pixels), the plot's title a little larger; all bold but the ticks.
    static PlotFonts forHall(const QwtPlot *plot, int screenHeight)
    {
        PlotFonts fonts(plot);
        const int pixels = hallScalePixels(plot->font(), screenHeight);
        fonts.scale.setPixelSize(pixels);
        fonts.axisTitle.setPixelSize(pixels);
        fonts.title.setPixelSize(int(std::lround(pixels * 1.1)));
        return fonts;
    }
    // The least pixel size of the font at which its digits are digitHeight(screenHeight) tall.
    static int hallScalePixels(const QFont &font, int screenHeight)
    {
        const int digits = digitHeight(screenHeight);
        QFont sized(font);
        int pixels = digits;
        for (; pixels < 3 * digits; ++pixels) {
            sized.setPixelSize(pixels);
            if (QFontMetrics(sized).tightBoundingRect(QStringLiteral("0123456789")).height() >= digits)
                break;
        }
        return pixels;
    }
    // 2.5 % of the screen's height, rounded up: 20 pixels at 768 rows, 26 at 1024.
    static int digitHeight(int screenHeight) { return int(std::ceil(screenHeight * 0.025)); }

    // The plot's title in the title font, wrapped onto a second line where the width
    // over the canvas is too small for one.
    void setTitle(QwtPlot *plot, const QString &text) const
    {
        QwtText title(text);
        title.setFont(this->title);
        title.setRenderFlags(Qt::AlignCenter | Qt::TextWordWrap);
        plot->setTitle(title);
    }

    // The axis' title in the axis-title font, its tick labels in the scale font.
    void labelAxis(QwtPlot *plot, int axis, const QString &text) const
    {
        QwtText title(text);
        title.setFont(axisTitle);
        plot->setAxisTitle(axis, title);
        plot->setAxisFont(axis, scale);
    }

    // The plot's title, the titles of its left and bottom axes and their tick labels in
    // these fonts, the texts kept.
    void restyle(QwtPlot *plot) const
    {
        setTitle(plot, plot->title().text());
        for (int axis : {QwtPlot::yLeft, QwtPlot::xBottom})
            labelAxis(plot, axis, plot->axisTitle(axis).text());
        keepCanvasInPlace(plot);
    }

    // Room for the widest label the axes are expected to carry ("10 000"), so that the canvas
    // does not move when the labels widen: beside the left axis and beyond the bottom axis'
    // right end, where half of its last label stands out.
    void keepCanvasInPlace(QwtPlot *plot) const
    {
        const int widest = QFontMetrics(scale).horizontalAdvance(QLocale().toString(10000));
        QwtScaleDraw *left = plot->axisScaleDraw(QwtPlot::yLeft);
        left->setMinimumExtent(widest + left->spacing() + left->maxTickLength() + left->penWidth() + 1);
        QwtScaleWidget *bottom = plot->axisWidget(QwtPlot::xBottom);
        bottom->setMinBorderDist(0, widest / 2 + 1);
    }

    QFont title;      // plot title: two points larger, bold
    QFont axisTitle;  // axis titles: same size, bold
    QFont scale;      // tick labels: two points smaller
};

#endif // PLOTFONTS_H
