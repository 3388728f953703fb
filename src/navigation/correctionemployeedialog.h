#pragma once

#include "correctionemployeedata.h"

#include <QDialog>
#include <QList>
#include <QModelIndex>
#include <QString>

class CorrectionEmployeeAddDialog;
class CorrectionEmployeeModel;
class DataManager;
class QPushButton;
class QTableView;

// The modal window listing the employee corrections of one object, with "Добавить",
// "Удалить" and "Закрыть". Every addition and deletion is written to the database through the
// given data manager at once; the table changes only after the database accepted it.
class CorrectionEmployeeDialog : public QDialog
{
    Q_OBJECT
public:
    CorrectionEmployeeDialog(DataManager *dataManager, const QString &mainObjectId,
                             QWidget *parent = nullptr);
    ~CorrectionEmployeeDialog() override;

    QString mainObjectId() const { return m_mainObjectId; }

    // The widgets, for the owner's tests and screenshots.
    CorrectionEmployeeModel *model() const { return m_correctionModel; }
    QTableView *table() const { return m_correctionTable; }
    QPushButton *addButton() const { return m_addButton; }
    QPushButton *deleteButton() const { return m_deleteButton; }
    QPushButton *closeButton() const { return m_closeButton; }
    // The add dialog while showAddDialog() runs it; null otherwise.
    CorrectionEmployeeAddDialog *addDialog() const { return m_addDialog; }

public slots:
    void setCorrectionEmployeeData(const QList<CorrectionEmployeeData> &list);
    void showAddDialog();
    void deleteCorrectionEmployee();
    void buttonEnabled(const QModelIndex &index);

private:
    void showWarning(const QString &text);

    DataManager *m_dataManager = nullptr;
    QString m_mainObjectId;
    QTableView *m_correctionTable = nullptr;
    CorrectionEmployeeModel *m_correctionModel = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    CorrectionEmployeeAddDialog *m_addDialog = nullptr;
};
