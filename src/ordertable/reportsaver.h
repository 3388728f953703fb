#pragma once

#include <QDialog>

class DataManager;
class OrderTableModel;
class SortFilterProxyModel;

// The report dialog of the order table.
// Minimal form: keeps the model and proxy it is given.
class ReportSaver : public QDialog
{
    Q_OBJECT
public:
    ReportSaver(DataManager *dataManager, QWidget *parent = nullptr);

    void setModel(OrderTableModel *model) { m_model = model; }
    void setProxyModel(SortFilterProxyModel *proxy) { m_proxy = proxy; }
    OrderTableModel *model() const { return m_model; }
    SortFilterProxyModel *proxyModel() const { return m_proxy; }

private:
    DataManager *m_dataManager = nullptr;
    OrderTableModel *m_model = nullptr;
    SortFilterProxyModel *m_proxy = nullptr;
};
