#ifndef SAMPLEHISTORY_H
#define SAMPLEHISTORY_H

#include <cstdint>
#include <functional>
#include <vector>

#include "SampleRow.h"

// Every sample of a run, in order, packed without loss for a page left running for days.
// Each sample is kept as its difference from what the samples before it predict, in as few
// bytes as that difference needs: the speeds as the bits that differ from the previous
// sample's, the time as the bits that differ from the time its two predecessors' spacing
// predicts, the counts as their growth. Read back, every sample is exactly the one appended.
class SampleHistory
{
public:
    void append(const SampleRow &row);
    void clear();

    size_t size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    // Calls visit for every sample, in the order appended.
    void forEach(const std::function<void(const SampleRow &row)> &visit) const;

private:
    // What the next sample is told apart from: the last two times, the last sample.
    struct Predictor
    {
        double earlierTime = 0.0;
        SampleRow last{};

        SampleRow next() const;
        void follow(const SampleRow &row);
    };

    static constexpr size_t ChunkBytes = 65536;
    // A nibble a real's length; at most 8 bytes a real and 10 a count.
    static constexpr size_t LengthBytes = (sampleColumnsOf(SampleColumn::Kind::Real) + 1) / 2;
    static constexpr size_t MaxSampleBytes = LengthBytes
        + 8 * sampleColumnsOf(SampleColumn::Kind::Real) + 10 * sampleColumnsOf(SampleColumn::Kind::Count);

    std::vector<std::vector<std::uint8_t>> m_chunks;  // whole samples, each within one chunk
    size_t m_size = 0;
    Predictor m_predictor;
};

#endif // SAMPLEHISTORY_H
