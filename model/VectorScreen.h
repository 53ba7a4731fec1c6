#ifndef VECTORSCREEN_H
#define VECTORSCREEN_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "CentreTerms.h"
#include "Electron.h"
#include "SimulationParams.h"
#include "StepGeometry.h"
#include "Wall.h"

// EventScreen's screen over a prepared step, four electrons at a time. For every electron it
// decides exactly what EventScreen::mayMeetEvent() decides, with the same operations in the
// same order: it tests the sides ahead, and the centres of the cells a segment spans where it
// ends in the cell it starts in or in a neighbouring one. An electron whose segment goes
// farther, or whose flight would end outside the box, is left undecided: the scalar step
// screens it. Where the processor lacks the instructions (offered() is false) it is not used
// at all.
class VectorScreen
{
public:
    // The most electrons one flyCleared() takes.
    static constexpr size_t BlockSize = 256;
    // Marks an electron of the rest that the screen found may meet an event: the search is
    // next for it. Without the mark it is undecided.
    static constexpr std::uint32_t MayMeetEvent = 1u << 31;

    // Whether this build and processor run the vector screen (AVX2 on x86-64, 128-bit
    // vectors in WebAssembly); tested once.
    static bool offered();
    // Whether the steps use it: where it is offered, unless LORENTZ_SCALAR_SCREEN is set in
    // the environment at start; read once.
    static bool chosen();

    // The same set-up as EventScreen's, for a box of width x height; only where EventScreen
    // applies.
    void setUp(const SimulationParams &params, const Wall (&walls)[4], double width, double height);

    // The electrons from first, count of them (at most BlockSize): moves each electron the
    // screen clears straight over the step, as the scalar step would, and writes the offsets
    // from first of all the others to rest, in order; returns how many it wrote. Needs
    // offered() and a set-up to which EventScreen applies; rest must have room for count + 3.
    size_t flyCleared(Electron *first, size_t count, const CentreTerms::Step &step, std::uint32_t *rest) const;

private:
    // The electrons whose segment ends in the cell it starts in, then the undecided ones of
    // rest whose segment ends in a neighbouring cell.
    size_t flyClearedInOneCell(Electron *first, size_t count, const CentreTerms::Step &step, std::uint32_t *rest) const;
    size_t flyClearedAcrossCells(Electron *first, const CentreTerms::Step &step, std::uint32_t *rest,
                                 size_t left) const;

    CellGrid m_grid;
    double m_left = 0.0;  // the box's sides as EventScreen takes them
    double m_right = 0.0;
    double m_bottom = 0.0;
    double m_top = 0.0;
    double m_width = 0.0;  // the box [0, width] x [0, height] an electron must end in
    double m_height = 0.0;
    std::vector<double> m_columnBounds;  // as cellBounds() gives them
    std::vector<double> m_rowBounds;
};

#endif // VECTORSCREEN_H
