#pragma once

#include <utility>

// The hold on a plot's replots: while held, a replot is only noted as due; every release tells
// whether one is due, to be carried out then.
class ReplotGate
{
public:
    void hold() { ++m_holds; }
    // True when a replot asked for now is to be carried out now; false notes it as due.
    bool pass()
    {
        if (m_holds == 0)
            return true;
        m_due = true;
        return false;
    }
    // Ends one hold; true when a replot is due, also while an outer hold lasts.
    bool release()
    {
        if (m_holds > 0)
            --m_holds;
        return std::exchange(m_due, false);
    }

private:
    int m_holds = 0;
    bool m_due = false;
};
