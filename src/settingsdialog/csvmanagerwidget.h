#pragma once

#include <QWidget>

// The export page of the settings dialog.
// Minimal form: the progress slots and the saved signal.
class CSVManagerWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CSVManagerWidget(QWidget *parent = nullptr);

    int progressMinimum() const { return m_minimum; }
    int progressMaximum() const { return m_maximum; }
    int progressValue() const { return m_value; }

signals:
    void settingsSaved();

public slots:
    void setProgressBarRange(int minimum, int maximum);
    void setProgressBarCurrentProgress(int value);
    void initProgressBar();

private:
    int m_minimum = 0;
    int m_maximum = 1;
    int m_value = 0;
};
