#ifndef PLOTFONTS_H
#define PLOTFONTS_H

#include <QFont>
#include <QString>

#include <qwt_plot.h>
#include <qwt_text.h>

// The three fonts of a statistics plot, derived from the plot's own font.
struct PlotFonts
{
    explicit PlotFonts(const QFont &base)
        : title(base), axisTitle(base), scale(base)
    {
        title.setPointSize(base.pointSize() + 2);
        title.setBold(true);
        axisTitle.setBold(true);
        scale.setPointSize(base.pointSize() - 2);
    }

    void setTitle(QwtPlot *plot, const QString &text) const
    {
        QwtText title(text);
        title.setFont(this->title);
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
