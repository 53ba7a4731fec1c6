/*
 * Turns control positions into simulation records. Single choices and formulas feed functions that
 * change one setting in a copy of a record, and the start-up sequence chains those copies, so each
 * record keeps the choices made before it.
 */
#include "PageSettings.h"

namespace {

// The choice at the index, the start-up choice where the index lies outside the list.
template <typename Choice>
Choice choiceAt(const std::vector<Choice> &choices, int index, int startIndex)
{
    // The sign is tested before the conversion, as a negative index would become a huge size_t.
    const bool inList = index >= 0 && size_t(index) < choices.size();
    return choices[size_t(inList ? index : startIndex)];
}

} // namespace

std::string PageSettings::Grid::text() const
{
    return std::to_string(columns) + "x" + std::to_string(rows);
}

SimulationParams PageSettings::firstRecord()
{
    return SimulationParams{50.0, 10, 10, 10.0, 5.0, 3.0, 1, 100.0, 500};
}

const std::vector<uint32_t> &PageSettings::electronCounts()
{
    static const std::vector<uint32_t> counts{10, 100, 1000, 10000};
    return counts;
}

const std::vector<PageSettings::Grid> &PageSettings::grids()
{
    static const std::vector<Grid> grids{{6, 5}, {12, 10}, {24, 20}};
    return grids;
}

uint32_t PageSettings::electronCountAt(int index)
{
    return choiceAt(electronCounts(), index, StartElectronCount);
}

PageSettings::Grid PageSettings::gridAt(int index)
{
    return choiceAt(grids(), index, StartGrid);
}

double PageSettings::spacingAt(int value, const SimulationParams &params)
{
    // Two neighbours at their widest need 2(R + A), so value 0 still leaves a gap of 0.3(R + A).
    // With R = 10 and A = 5, value 2 gives 4.3 * 15 = 64.5.
    return (double(value) + 2.3) * (params.ionRadius + params.ionAmplitude);
}

SimulationParams PageSettings::withElectronCount(SimulationParams params, int index)
{
    params.electronCount = electronCountAt(index);
    return params;
}

SimulationParams PageSettings::withGrid(SimulationParams params, int index)
{
    const Grid grid = gridAt(index);
    params.ionColumns = grid.columns;
    params.ionRows = grid.rows;
    return params;
}

SimulationParams PageSettings::withSpacing(SimulationParams params, int value)
{
    params.ionDistance = spacingAt(value, params);
    return params;
}

std::vector<SimulationParams> PageSettings::startUpRecords()
{
    std::vector<SimulationParams> records{firstRecord()};
    records.push_back(withElectronCount(records.back(), StartElectronCount));
    records.push_back(withGrid(records.back(), StartGrid));
    records.push_back(withSpacing(records.back(), StartSpacing));
    return records;
}

void PageSettings::replayStartUp(const std::function<void(const SimulationParams &record)> &setUp)
{
    const std::vector<SimulationParams> records = startUpRecords();
    // Starts at 1 because the caller's model is already built from record 0, and a second set-up
    // would draw further random numbers.
    for (size_t i = 1; i < records.size(); ++i)
        setUp(records[i]);
}
