#pragma once

#include <utility>

// Holds a plot's replots while a fill adds its items, so that the plot is laid out and painted
// once at the end: replotting after every item let every later repaint of the window (the
// progress bar's, the events let through between periods) paint all items added so far.
template <typename Plot>
class ReplotHold
{
public:
    explicit ReplotHold(Plot *plot) : m_plot(plot) { m_plot->holdReplots(); }
    ~ReplotHold() { release(); }
    ReplotHold(const ReplotHold &) = delete;
    ReplotHold &operator=(const ReplotHold &) = delete;
    // Carries out the held replot now (at most once).
    void release()
    {
        if (m_plot)
            std::exchange(m_plot, nullptr)->releaseReplots();
    }

private:
    Plot *m_plot;
};
