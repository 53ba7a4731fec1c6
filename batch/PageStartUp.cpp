/*
 * Builds the start-up records cumulatively: each append copies params, which keeps its earlier
 * changes.
 */
#include "PageStartUp.h"

QVector<SimulationParams> PageStartUp::records()
{
    SimulationParams params{50.0, 10, 10, 10.0, 5.0, 3.0, 1, 100.0, 500};
    QVector<SimulationParams> records{params};
    params.electronCount = 1000;
    records.append(params);
    params.ionColumns = 12;
    params.ionRows = 10;
    records.append(params);
    const int sliderValue = 2;
    // (2 + 2.3) * (10 + 5) gives 64.5.
    params.ionDistance = (double(sliderValue) + 2.3) * (params.ionRadius + params.ionAmplitude);
    records.append(params);
    return records;
}
