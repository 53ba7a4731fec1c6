#ifndef BATCHPLOTS_H
#define BATCHPLOTS_H

#include <optional>

#include "SpeedDistributionHistogram.h"
#include "SpeedDistributionPlot.h"
#include "SpeedSample.h"

class HeatingEstimate;
class QIODevice;

// The picture of a batch run (--plot): the page panel's two plots side by side, fed with the
// samples the run writes into its CSV, the last one included. The band plot shows every
// sample; the histogram the last one's counts.
class BatchPlots
{
public:
    // The estimates for the run's record, drawn where `theory` asks for them.
    BatchPlots(const HeatingEstimate &estimate, bool theory);

    void add(const SpeedSample &sample);
    // Writes the picture into a device open for writing, in the format of the file's suffix
    // (PlotPicture::formatOf); false where it could not be drawn.
    bool write(QIODevice &device, const QString &path);

    const SpeedDistributionPlot &spreadPlot() const { return m_spread; }
    const SpeedDistributionHistogram &histogramPlot() const { return m_histogram; }

private:
    // Both plots as they stand after the last sample.
    void show();

    SpeedDistributionPlot m_spread;
    SpeedDistributionHistogram m_histogram;
    std::optional<SpeedSample> m_last;
};

#endif // BATCHPLOTS_H
