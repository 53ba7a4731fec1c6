#include "PageSettings.h"

namespace {

// The choice at the index, the start-up choice where the index lies outside the list.
template <typename Choice>
Choice choiceAt(const std::vector<Choice> &choices, int index, int startIndex)
{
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
    return (double(value) + 2.3) * (params.ionRadius + params.ionAmplitude);
}

std::vector<SimulationParams> PageSettings::startUpRecords()
{
    SimulationParams params = firstRecord();
    std::vector<SimulationParams> records{params};
    params.electronCount = electronCountAt(StartElectronCount);
    records.push_back(params);
    const Grid grid = gridAt(StartGrid);
    params.ionColumns = grid.columns;
    params.ionRows = grid.rows;
    records.push_back(params);
    params.ionDistance = spacingAt(StartSpacing, params);
    records.push_back(params);
    return records;
}

void PageSettings::replayStartUp(const std::function<void(const SimulationParams &record)> &setUp)
{
    const std::vector<SimulationParams> records = startUpRecords();
    for (size_t i = 1; i < records.size(); ++i)
        setUp(records[i]);
}
