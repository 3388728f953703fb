/*
 * Shows the employee corrections of one main object in a read-only table and lets the user add or
 * delete them. setCorrectionEmployeeData replaces the model's rows. showAddDialog runs a
 * CorrectionEmployeeAddDialog, refuses a date the model already holds, and writes to the database
 * through the DataManager's connector before adding the row. deleteCorrectionEmployee asks for
 * confirmation and removes the selected row only after the database delete succeeds, so the table
 * and the database change together.
 */
#include "correctionemployeedialog.h"

#include "correctionemployeeadddialog.h"
#include "correctionemployeemodel.h"
#include "databaseconnector.h"
#include "datamanager.h"
#include "userdialogs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

CorrectionEmployeeDialog::CorrectionEmployeeDialog(DataManager *dataManager,
                                                   const QString &mainObjectId, QWidget *parent)
    : QDialog(parent)
    , m_dataManager(dataManager)
    , m_mainObjectId(mainObjectId)
{
    setModal(true);
    setWindowTitle(tr("Поправка на сотрудников"));
    setWindowFlags(Qt::WindowCloseButtonHint);
    setFixedSize(275, 250);

    auto *layout = new QVBoxLayout(this);
    auto *buttonRow = new QHBoxLayout;

    m_addButton = new QPushButton(tr("Добавить"), this);
    connect(m_addButton, &QPushButton::clicked, this, &CorrectionEmployeeDialog::showAddDialog);
    m_deleteButton = new QPushButton(tr("Удалить"), this);
    // The button stays disabled until a row is clicked, because deletion acts on the table's
    // current row.
    m_deleteButton->setEnabled(false);
    connect(m_deleteButton, &QPushButton::clicked, this,
            &CorrectionEmployeeDialog::deleteCorrectionEmployee);
    m_closeButton = new QPushButton(tr("Закрыть"), this);
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);
    buttonRow->addWidget(m_addButton);
    buttonRow->addWidget(m_deleteButton);
    buttonRow->addWidget(m_closeButton);

    m_correctionModel = new CorrectionEmployeeModel(this);
    m_correctionTable = new QTableView(this);
    m_correctionTable->horizontalHeader()->setStretchLastSection(true);
    m_correctionTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_correctionTable->horizontalHeader()->setSectionsClickable(false);
    m_correctionTable->verticalHeader()->hide();
    m_correctionTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_correctionTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_correctionTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_correctionTable->setModel(m_correctionModel);
    // Only a click enables deletion; removing the last row is what disables it again.
    connect(m_correctionTable, &QAbstractItemView::clicked, this,
            &CorrectionEmployeeDialog::buttonEnabled);

    layout->addWidget(m_correctionTable);
    layout->addLayout(buttonRow);
}

CorrectionEmployeeDialog::~CorrectionEmployeeDialog() = default;

void CorrectionEmployeeDialog::setCorrectionEmployeeData(const QList<CorrectionEmployeeData> &list)
{
    // Clearing first ensures that rows from an earlier call do not stay. The delete button keeps
    // its state.
    m_correctionModel->clear();
    m_correctionModel->addCorrections(list);
    m_correctionTable->resizeRowsToContents();
    m_correctionTable->resizeColumnsToContents();
}

void CorrectionEmployeeDialog::buttonEnabled(const QModelIndex &index)
{
    if (index.isValid() && index.row() >= 0 && index.column() >= 0 && index.model())
        m_deleteButton->setEnabled(true);
}

void CorrectionEmployeeDialog::showWarning(const QString &text)
{
    UserDialogs::instance()->showMessage(this, QMessageBox::Warning, tr("Сообщение"), text,
                                         QMessageBox::Ok, QMessageBox::Ok);
}

void CorrectionEmployeeDialog::showAddDialog()
{
    // The add dialog runs its own event loop; this dialog may be gone when it returns.
    QPointer<CorrectionEmployeeDialog> self(this);
    // The add dialog has no parent, so the unique_ptr alone owns it and destroys it on every
    // return path, including when this dialog is gone.
    std::unique_ptr<CorrectionEmployeeAddDialog> dialog(new CorrectionEmployeeAddDialog);
    m_addDialog = dialog.get();
    dialog->exec();
    // If this dialog was destroyed during exec(), no member may be touched, so m_addDialog is not
    // reset on this path.
    if (!self)
        return;
    m_addDialog = nullptr;
    if (!dialog->isAccepted())
        return;

    // A date the table already lists is refused before any database call.
    if (m_correctionModel->containsDate(dialog->date())) {
        UserDialogs::instance()->showMessage(this, QMessageBox::Information, tr("Сообщение"),
                                             tr("Поправка уже существует"), QMessageBox::Ok,
                                             QMessageBox::Ok);
        return;
    }

    CorrectionEmployeeData correction;
    correction.setIdMainObject(m_mainObjectId);
    correction.setCount(dialog->count());
    correction.setDate(dialog->date());
    correction.setUsePercent(dialog->usePercent());

    // A missing DataManager or connector is handled like a failed insert: the warning is shown and
    // the table stays unchanged.
    DataBaseConnector *db = m_dataManager ? m_dataManager->dataBaseConnector() : nullptr;
    if (!db
        || !db->insertCorrectionEmployee(correction.idMainObject(), correction.count(),
                                         correction.date(), correction.usePercent())) {
        showWarning(tr("Ошибка добавления записи"));
        return;
    }
    // The row is added only after the insert succeeded, so the table shows only stored
    // corrections.
    m_correctionModel->addCorrection(correction);
    m_correctionTable->resizeRowsToContents();
}

void CorrectionEmployeeDialog::deleteCorrectionEmployee()
{
    QPointer<CorrectionEmployeeDialog> self(this);
    const QMessageBox::StandardButton answer = UserDialogs::instance()->showMessage(
        this, QMessageBox::Question, tr("Сообщение"), tr("Удалить поправку?"),
        QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
    // The message box runs its own loop; a destroyed dialog, or any answer other than Ok, ends the
    // method here.
    if (!self || answer != QMessageBox::Ok)
        return;

    const int row = m_correctionTable->currentIndex().row();
    // With no current row the index gives -1, which is caught here, as is a row beyond the model.
    if (row < 0 || row >= m_correctionModel->rowCount())
        return;
    const CorrectionEmployeeData correction = m_correctionModel->correctionAt(row);

    DataBaseConnector *db = m_dataManager ? m_dataManager->dataBaseConnector() : nullptr;
    // The record is found by the main object and the date, matching the one-correction-per-date
    // rule that showAddDialog keeps.
    if (!db || !db->deleteCorrectionEmployee(m_mainObjectId, correction.date())) {
        showWarning(tr("Ошибка удаления записи"));
        return;
    }
    // The row is removed from the model only after the database delete. The button is then
    // disabled once nothing is left to delete.
    m_correctionModel->removeCorrection(row);
    if (m_correctionModel->isEmpty())
        m_deleteButton->setEnabled(false);
}
