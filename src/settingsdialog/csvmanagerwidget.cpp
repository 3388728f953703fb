#include "csvmanagerwidget.h"

CSVManagerWidget::CSVManagerWidget(QWidget *parent)
    : QWidget(parent)
{
}

void CSVManagerWidget::setProgressBarRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

void CSVManagerWidget::setProgressBarCurrentProgress(int value)
{
    m_value = value;
}

void CSVManagerWidget::initProgressBar()
{
    m_minimum = 0;
    m_maximum = 1;
    m_value = 0;
}
