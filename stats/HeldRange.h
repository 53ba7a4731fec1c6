#ifndef HELDRANGE_H
#define HELDRANGE_H

// An axis' range that stays where it is while the data stay inside it and span at least half
// of it, so that the axis does not rescale at every sample. Where the data leave it or shrink
// below half, it moves to the data widened by a quarter of their span on each side, never
// below 0 (speeds and counts are not negative), so that they then fill two thirds of it.
class HeldRange
{
public:
    // Fits the range to data from lower to upper; true where it moved.
    bool fit(double lower, double upper);
    // No range yet: the next fit() sets one.
    void clear() { m_set = false; }

    bool isSet() const { return m_set; }
    double lower() const { return m_lower; }
    double upper() const { return m_upper; }

private:
    bool holds(double lower, double upper) const;

    bool m_set = false;
    double m_lower = 0.0;
    double m_upper = 0.0;
};

#endif // HELDRANGE_H
