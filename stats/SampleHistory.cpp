/*
 * Packs samples into byte chunks by storing only where a running prediction was wrong, and unpacks
 * them by repeating the same prediction. append() and forEach() must mirror each other step for
 * step: both start from a zero Predictor and call follow() after each row. Each row builds on
 * those before it, across chunk borders too, so reading has to start from the first.
 */
#include "SampleHistory.h"

#include <cstring>

namespace {

constexpr int DoubleCount = 5;  // time, mean, lowest, highest, rms

// Copies the bit pattern rather than the value, so even 0.0 and -0.0 stay distinct.
std::uint64_t bitsOf(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

double fromBits(std::uint64_t bits)
{
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// 0 needs no bytes, 0xff one, 0x100 two. The most is 8, which fits in a nibble. Doubles close to
// each other usually share their top bits, so their XOR is short.
int significantBytes(std::uint64_t bits)
{
    int bytes = 0;
    for (; bits != 0; bits >>= 8)
        ++bytes;
    return bytes;
}

// The row's doubles against the predicted ones: the bits that differ.
void differences(const SampleRow &row, const SampleRow &predicted, std::uint64_t (&out)[DoubleCount])
{
    const double values[DoubleCount] = {row.time, row.mean, row.lowest, row.highest, row.rms};
    const double guesses[DoubleCount] = {predicted.time, predicted.mean, predicted.lowest, predicted.highest,
                                         predicted.rms};
    for (int i = 0; i < DoubleCount; ++i)
        out[i] = bitsOf(values[i]) ^ bitsOf(guesses[i]);
}

// Low groups come first, with the top bit set on all but the last byte: 300 becomes 0xac 0x02. A
// 64-bit value takes at most 10 bytes.
void writeVarint(std::vector<std::uint8_t> &out, std::uint64_t value)
{
    for (; value >= 0x80; value >>= 7)
        out.push_back(std::uint8_t(value | 0x80));
    out.push_back(std::uint8_t(value));
}

std::uint64_t readVarint(const std::uint8_t *&in)
{
    std::uint64_t value = 0;
    for (int shift = 0;; shift += 7) {
        const std::uint8_t byte = *in++;
        value |= std::uint64_t(byte & 0x7f) << shift;
        if (!(byte & 0x80))
            return value;
    }
}

}

void SampleHistory::Predictor::follow(const SampleRow &row)
{
    // Must come before last is overwritten. After times 1.0 and 1.5, time() predicts 2.0.
    earlierTime = last.time;
    last = row;
}

// A sample: three bytes with the length of each double's difference in a nibble, the
// differences' low bytes, then the growth of the two counts in 7-bit groups.
void SampleHistory::append(const SampleRow &row)
{
    // A new chunk is begun when fewer than 63 bytes (3 + 40 + 20) are left, so a sample is never
    // split and the reserved buffer never has to grow.
    if (m_chunks.empty() || ChunkBytes - m_chunks.back().size() < MaxSampleBytes) {
        m_chunks.emplace_back();
        m_chunks.back().reserve(ChunkBytes);
    }
    std::vector<std::uint8_t> &out = m_chunks.back();
    SampleRow predicted = m_predictor.last;
    predicted.time = m_predictor.time();
    std::uint64_t bits[DoubleCount];
    differences(row, predicted, bits);
    std::uint8_t lengths[3] = {0, 0, 0};
    // Even positions take the low nibble, odd ones the high: lengths 2 and 8 make the byte 0x82.
    // The fifth length leaves the last high nibble 0.
    for (int i = 0; i < DoubleCount; ++i)
        lengths[i / 2] |= std::uint8_t(significantBytes(bits[i]) << (4 * (i % 2)));
    out.insert(out.end(), lengths, lengths + 3);
    for (int i = 0; i < DoubleCount; ++i) {
        for (std::uint64_t rest = bits[i]; rest != 0; rest >>= 8)
            out.push_back(std::uint8_t(rest));
    }
    writeVarint(out, row.centreCollisions - predicted.centreCollisions);
    writeVarint(out, row.wallReflections - predicted.wallReflections);
    m_predictor.follow(row);
    ++m_size;
}

void SampleHistory::clear()
{
    m_chunks = std::vector<std::vector<std::uint8_t>>();
    m_size = 0;
    // Reset together with the chunks, since forEach() decodes the first row against a zero
    // Predictor.
    m_predictor = Predictor();
}

void SampleHistory::forEach(const std::function<void(const SampleRow &row)> &visit) const
{
    // Declared outside the chunk loop because the prediction carries over from one chunk to the
    // next.
    Predictor predictor;
    for (const std::vector<std::uint8_t> &chunk : m_chunks) {
        const std::uint8_t *in = chunk.data();
        const std::uint8_t *end = in + chunk.size();
        while (in < end) {
            const std::uint8_t *lengths = in;
            in += 3;
            std::uint64_t bits[DoubleCount];
            for (int i = 0; i < DoubleCount; ++i) {
                const int length = (lengths[i / 2] >> (4 * (i % 2))) & 0x0f;
                bits[i] = 0;
                for (int k = 0; k < length; ++k)
                    bits[i] |= std::uint64_t(*in++) << (8 * k);
            }
            const SampleRow &last = predictor.last;
            // Braces evaluate their items from left to right, so the two readVarint() calls take
            // the counts in the order append() wrote them; a call with parentheses would not
            // promise that.
            const SampleRow row{fromBits(bits[0] ^ bitsOf(predictor.time())),
                                fromBits(bits[1] ^ bitsOf(last.mean)),
                                fromBits(bits[2] ^ bitsOf(last.lowest)),
                                fromBits(bits[3] ^ bitsOf(last.highest)),
                                fromBits(bits[4] ^ bitsOf(last.rms)),
                                last.centreCollisions + readVarint(in),
                                last.wallReflections + readVarint(in)};
            // visit must not change this history, as the loop holds pointers into its chunks.
            visit(row);
            predictor.follow(row);
        }
    }
}
