#include "reportsaver.h"

ReportSaver::ReportSaver(DataManager *dataManager, QWidget *parent)
    : QDialog(parent)
    , m_dataManager(dataManager)
{
    setModal(true);
}
