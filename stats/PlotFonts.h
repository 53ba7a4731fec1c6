#ifndef PLOTFONTS_H
#define PLOTFONTS_H

#include <QFont>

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

    QFont title;      // plot title: two points larger, bold
    QFont axisTitle;  // axis titles: same size, bold
    QFont scale;      // tick labels: two points smaller
};

#endif // PLOTFONTS_H
