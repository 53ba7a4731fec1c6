#ifndef PAGESETTINGS_H
#define PAGESETTINGS_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "SimulationParams.h"

// The demonstration page's settings: the record it builds its model from first, the choices
// its controls offer and where each control stands at start-up. The page, the batch command
// (its defaults and its help) and the tests read them here.
class PageSettings
{
public:
    struct Grid
    {
        int32_t columns;
        int32_t rows;

        // As the page lists it: "12x10".
        std::string text() const;
    };

    // The record before the controls are set: 500 electrons among 10 x 10 centres at
    // spacing 50; radius 10, amplitude 5, frequency 3, shuffled phases, speed 100.
    static SimulationParams firstRecord();

    // The choices of the electrons' list, of the grids' list and of the spacing slider
    // (0 to SpacingSteps), and the start-up index or value of each.
    static const std::vector<uint32_t> &electronCounts();
    static const std::vector<Grid> &grids();
    static constexpr int SpacingSteps = 4;
    static constexpr int StartElectronCount = 2;  // 1000
    static constexpr int StartGrid = 1;           // 12 x 10
    static constexpr int StartSpacing = 2;        // 64.5

    // The choice at an index; an index outside the list gives the start-up choice.
    static uint32_t electronCountAt(int index);
    static Grid gridAt(int index);
    // The spacing at slider value v for the record's radius R and amplitude A: (v + 2.3)(R + A),
    // so that neighbouring discs never touch.
    static double spacingAt(int value, const SimulationParams &params);
    // The record with one control's choice made: the electrons' list or the grids' list at
    // an index, the slider at a value.
    static SimulationParams withElectronCount(SimulationParams params, int index);
    static SimulationParams withGrid(SimulationParams params, int index);
    static SimulationParams withSpacing(SimulationParams params, int value);

    // The records the page builds its model from at start-up, in order: the first record,
    // then one for each control set to its start-up choice. The model draws from one
    // generator for all of them, so only the same sequence of set-ups gives the page's
    // electrons.
    static std::vector<SimulationParams> startUpRecords();
    // The record the page runs with at the end of its start-up.
    static SimulationParams startUpRecord() { return startUpRecords().back(); }
    // Takes a model built from the first record through the page's start-up: `setUp` is
    // called with each later record, in order. The page and the batch command both start so.
    static void replayStartUp(const std::function<void(const SimulationParams &record)> &setUp);
};

#endif // PAGESETTINGS_H
