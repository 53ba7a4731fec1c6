/*
 * Keeps the choices in tables built on first use and reads them by index; startUpRecords() applies
 * the start-up choices one after another to firstRecord().
 */
#include "PageSettings.h"

QString PageSettings::Grid::text() const
{
    return QStringLiteral("%1x%2").arg(columns).arg(rows);
}

SimulationParams PageSettings::firstRecord()
{
    return SimulationParams{50.0, 10, 10, 10.0, 5.0, 3.0, 1, 100.0, 500};
}

const QVector<uint32_t> &PageSettings::electronCounts()
{
    static const QVector<uint32_t> counts{10, 100, 1000, 10000};
    return counts;
}

const QVector<PageSettings::Grid> &PageSettings::grids()
{
    static const QVector<Grid> grids{{6, 5}, {12, 10}, {24, 20}};
    return grids;
}

uint32_t PageSettings::electronCountAt(int index)
{
    return electronCounts().value(index, electronCounts()[StartElectronCount]);
}

PageSettings::Grid PageSettings::gridAt(int index)
{
    return grids().value(index, grids()[StartGrid]);
}

double PageSettings::spacingAt(int value, const SimulationParams &params)
{
    // The largest disc is 2 (R + A) across, so from value 0 on the factor of at least 2.3 leaves a
    // gap.
    return (double(value) + 2.3) * (params.ionRadius + params.ionAmplitude);
}

QVector<SimulationParams> PageSettings::startUpRecords()
{
    SimulationParams params = firstRecord();
    // Each record is a copy of params, which keeps the earlier choices: 500 electrons, then 1000,
    // then 12 x 10 centres, then spacing 4.3 * 15 = 64.5.
    QVector<SimulationParams> records{params};
    params.electronCount = electronCountAt(StartElectronCount);
    records.append(params);
    const Grid grid = gridAt(StartGrid);
    params.ionColumns = grid.columns;
    params.ionRows = grid.rows;
    records.append(params);
    params.ionDistance = spacingAt(StartSpacing, params);
    records.append(params);
    return records;
}
