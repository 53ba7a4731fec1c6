#ifndef PLOTFONTS_H
#define PLOTFONTS_H

#include <QFont>
#include <QString>

#include <qwt_plot.h>
#include <qwt_text.h>

#include "FontStep.h"

// The three fonts of a statistics plot, derived from the plot's own font in steps of
// two points (pixels where the font has no point size, at the plot's logical dpi).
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

    QFont title;      // plot title: two points larger, bold
    QFont axisTitle;  // axis titles: same size, bold
    QFont scale;      // tick labels: two points smaller
};

#endif // PLOTFONTS_H
