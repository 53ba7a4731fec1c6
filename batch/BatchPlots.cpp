#include "BatchPlots.h"

#include <QAction>

#include "HeatingEstimate.h"
#include "PlotPicture.h"

namespace {

// The two plots side by side, the histogram at its width on the page.
constexpr int PictureHeight = 400;
constexpr int SpreadPlotWidth = 930;

}

BatchPlots::BatchPlots(const HeatingEstimate &estimate, bool theory)
{
    // Its title breaks into lines as on the page.
    m_histogram.setFixedWidth(SpeedDistributionHistogram::PanelWidth);
    m_spread.setEstimate(estimate);
    m_spread.theoryAction()->setChecked(theory);
}

void BatchPlots::add(const SpeedSample &sample)
{
    m_spread.append(sample.row());
    m_last = sample;
}

void BatchPlots::show()
{
    m_spread.showWholeRun();
    m_spread.replot();
    if (m_last)
        m_histogram.showSample(*m_last);
    m_histogram.replot();
}

bool BatchPlots::write(QIODevice &device, const QString &path)
{
    show();
    PlotPicture picture;
    picture.setHeight(PictureHeight);
    picture.addPlot(&m_spread, SpreadPlotWidth);
    picture.addPlot(&m_histogram, SpeedDistributionHistogram::PanelWidth);
    PlotPicture::Format format;
    return PlotPicture::formatOf(path, &format) && picture.write(device, format);
}
