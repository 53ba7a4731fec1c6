/*
 * Packs samples into byte chunks as differences from a prediction, and unpacks them by making the
 * same predictions again. append() and forEach() each run a Predictor from the same zero state
 * over the same rows, so any change to the prediction, the column order or the byte layout must be
 * made on both sides. A sample can be decoded only after all those before it, across chunk borders
 * too.
 */
#include "SampleHistory.h"

#include "DoubleBits.h"

namespace {

constexpr std::size_t RealCount = sampleColumnsOf(SampleColumn::Kind::Real);

// Counts up to the highest non-zero byte: 0 gives 0, 0x1234 gives 2. The most is 8, which fits a
// nibble.
int significantBytes(std::uint64_t bits)
{
    int bytes = 0;
    for (; bits != 0; bits >>= 8)
        ++bytes;
    return bytes;
}

// The row's reals against the predicted ones, in the columns' order: the bits that differ.
void differences(const SampleRow &row, const SampleRow &predicted, std::uint64_t (&out)[RealCount])
{
    std::size_t i = 0;
    for (const SampleColumn &column : sampleColumns) {
        if (column.kind == SampleColumn::Kind::Real)
            out[i++] = bitsOf(row.*column.real) ^ bitsOf(predicted.*column.real);
    }
}

// Low 7-bit group first, the top bit marking that more follow: 300 becomes 0xAC, 0x02, read back
// as 44 + (2 << 7).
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
    earlierTime = last.time;
    last = row;
}

// The sample the predictor expects next: the last one, at the time its spacing predicts.
SampleRow SampleHistory::Predictor::next() const
{
    SampleRow predicted = last;
    // After times 1 and 2 this predicts 3, and an evenly spaced sample then costs no time bytes.
    // Both sides must evaluate the same expression, as the decoded bits depend on its exact
    // rounding.
    predicted.time = last.time + (last.time - earlierTime);
    return predicted;
}

// A sample: a nibble for each real's difference with its length in bytes, the differences'
// low bytes, then the growth of each count in 7-bit groups; the columns in their order.
void SampleHistory::append(const SampleRow &row)
{
    // Room for the largest sample, 3 + 5 * 8 + 2 * 10 = 63 bytes, is required up front, so no
    // sample is split and the reserved chunk never reallocates.
    if (m_chunks.empty() || ChunkBytes - m_chunks.back().size() < MaxSampleBytes) {
        m_chunks.emplace_back();
        m_chunks.back().reserve(ChunkBytes);
    }
    std::vector<std::uint8_t> &out = m_chunks.back();
    const SampleRow predicted = m_predictor.next();
    std::uint64_t bits[RealCount];
    differences(row, predicted, bits);
    std::uint8_t lengths[LengthBytes] = {};
    // Even reals take the low nibble, odd ones the high: lengths 2 and 5 give 0x52.
    for (std::size_t i = 0; i < RealCount; ++i)
        lengths[i / 2] |= std::uint8_t(significantBytes(bits[i]) << (4 * (i % 2)));
    out.insert(out.end(), lengths, lengths + LengthBytes);
    for (std::size_t i = 0; i < RealCount; ++i) {
        for (std::uint64_t rest = bits[i]; rest != 0; rest >>= 8)
            out.push_back(std::uint8_t(rest));
    }
    for (const SampleColumn &column : sampleColumns) {
        // Unsigned subtraction wraps if a count drops, and the reader's addition wraps it back.
        if (column.kind == SampleColumn::Kind::Count)
            writeVarint(out, row.*column.count - predicted.*column.count);
    }
    m_predictor.follow(row);
    ++m_size;
}

void SampleHistory::clear()
{
    // Assigning a new vector releases the chunks' memory. The predictor restarts as well, because
    // forEach() begins from a fresh one.
    m_chunks = std::vector<std::vector<std::uint8_t>>();
    m_size = 0;
    m_predictor = Predictor();
}

void SampleHistory::forEach(const std::function<void(const SampleRow &row)> &visit) const
{
    // Kept outside the chunk loop, as predictions carry over from chunk to chunk. `visit` must not
    // append or clear: the loop holds pointers into the chunks.
    Predictor predictor;
    for (const std::vector<std::uint8_t> &chunk : m_chunks) {
        const std::uint8_t *in = chunk.data();
        const std::uint8_t *end = in + chunk.size();
        while (in < end) {
            const std::uint8_t *lengths = in;
            in += LengthBytes;
            SampleRow row = predictor.next();
            std::size_t i = 0;
            for (const SampleColumn &column : sampleColumns) {
                if (column.kind != SampleColumn::Kind::Real)
                    continue;
                const int length = (lengths[i / 2] >> (4 * (i % 2))) & 0x0f;
                std::uint64_t bits = 0;
                for (int k = 0; k < length; ++k)
                    bits |= std::uint64_t(*in++) << (8 * k);
                // The field still holds the predicted value here, and a second XOR with it
                // restores the original bits.
                row.*column.real = fromBits(bits ^ bitsOf(row.*column.real));
                ++i;
            }
            for (const SampleColumn &column : sampleColumns) {
                if (column.kind == SampleColumn::Kind::Count)
                    row.*column.count += readVarint(in);
            }
            visit(row);
            predictor.follow(row);
        }
    }
}
