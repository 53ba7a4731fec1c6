#ifndef SAMPLEHISTORY_H
#define SAMPLEHISTORY_H

#include <deque>

#include "SampleRow.h"

// Every sample of a run, in order: one flat record each, kept in blocks, so that a long
// run grows by the record's size per sample and is never copied to grow.
class SampleHistory
{
public:
    void append(const SampleRow &row) { m_rows.push_back(row); }
    void clear() { m_rows = std::deque<SampleRow>(); }

    size_t size() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.empty(); }
    const SampleRow &at(size_t i) const { return m_rows[i]; }

    using const_iterator = std::deque<SampleRow>::const_iterator;
    const_iterator begin() const { return m_rows.begin(); }
    const_iterator end() const { return m_rows.end(); }

private:
    std::deque<SampleRow> m_rows;
};

#endif // SAMPLEHISTORY_H
