/*
 * Builds the window for entering a new employee correction and reads its text as a number. The
 * constructor lays out the value field, the unit box and the start date. Each user edit of the
 * value runs updateMeasure, which sets the unit by whether the text holds a comma. count() reads
 * the text through toNumber, and accept() checks a percentage against MinPercent..MaxPercent
 * before closing.
 */
#include "correctionemployeeadddialog.h"

#include "userdialogs.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
// Five characters are enough for values such as "100" or "0,001".
constexpr int MaxValueLength = 5;
constexpr int MaxValueWidth = 90;
constexpr double MinPercent = 0.001;
constexpr double MaxPercent = 100.0;
} // namespace

CorrectionEmployeeAddDialog::CorrectionEmployeeAddDialog(QWidget *parent)
    : QDialog(parent)
{
    setModal(true);
    setWindowTitle(tr("Новая поправка"));
    setWindowFlags(Qt::WindowCloseButtonHint);

    auto *layout = new QVBoxLayout(this);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CorrectionEmployeeAddDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CorrectionEmployeeAddDialog::reject);

    m_dateEdit = new QDateEdit(this);
    m_dateEdit->setCalendarPopup(true);
    m_dateEdit->setToolTip(tr("Дата, с которой начинается учет"));
    m_dateEdit->setDate(QDate::currentDate());

    m_valueEdit = new QLineEdit(this);
    m_valueEdit->setToolTip(
        tr("Среднее количество входов сотрудников, на объекте, в течение дня"));
    m_valueEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^[0-9//,]+")), m_valueEdit));
    m_valueEdit->setMaxLength(MaxValueLength);
    m_valueEdit->setMaximumWidth(MaxValueWidth);
    // textEdited fires only when the user types, not on setText, so only the user's input changes
    // the unit.
    connect(m_valueEdit, &QLineEdit::textEdited, this,
            &CorrectionEmployeeAddDialog::updateMeasure);

    m_unitBox = new QComboBox(this);
    m_unitBox->addItem(tr("человек"));
    m_unitBox->addItem(tr("процент"));
    m_unitBox->setCurrentIndex(PersonsUnit);
    m_unitBox->setEnabled(true);

    auto *valueRow = new QHBoxLayout;
    valueRow->addWidget(m_valueEdit);
    valueRow->addWidget(m_unitBox);
    valueRow->addStretch(5);

    layout->addLayout(valueRow);
    layout->addWidget(m_dateEdit);
    layout->addWidget(buttons);

    // The size is taken after every widget is in the layout, so the fixed size fits them all and
    // the window cannot be resized.
    setFixedSize(sizeHint());
    m_acceptedFlag = false;
}

QDate CorrectionEmployeeAddDialog::date() const
{
    return m_dateEdit->date();
}

double CorrectionEmployeeAddDialog::count() const
{
    return toNumber(m_valueEdit->text());
}

bool CorrectionEmployeeAddDialog::usePercent() const
{
    return m_unitBox->currentIndex() == PercentUnit;
}

// With an English locale and the text "2,5", the locale reading fails because the comma is a group
// separator, which is rejected. The C reading fails the same way. The single comma then becomes
// "2.5", giving 2.5. Under a Russian locale the first reading already gives 2.5.
double CorrectionEmployeeAddDialog::toNumber(const QString &text, const QLocale &locale)
{
    QLocale system(locale);
    system.setNumberOptions(system.numberOptions() | QLocale::RejectGroupSeparator);
    QLocale c(QLocale::C);
    c.setNumberOptions(c.numberOptions() | QLocale::RejectGroupSeparator);

    bool ok = false;
    double value = system.toDouble(text, &ok);
    if (ok)
        return value;
    value = c.toDouble(text, &ok);
    if (ok)
        return value;
    // The field accepts only the comma as a separator; where the locale's decimal point is
    // another character, the comma still means the decimal point.
    if (text.count(QLatin1Char(',')) == 1) {
        QString pointed = text;
        pointed.replace(QLatin1Char(','), QLatin1Char('.'));
        value = c.toDouble(pointed, &ok);
        if (ok)
            return value;
    }
    // Empty text, or text with two or more commas, ends here as 0.
    return 0.0;
}

void CorrectionEmployeeAddDialog::updateMeasure(const QString &text)
{
    // Any edit without a comma resets the unit to persons, even if the user had chosen percent.
    // With a comma the box is locked on percent.
    if (text.contains(QLatin1Char(','))) {
        m_unitBox->setCurrentIndex(PercentUnit);
        m_unitBox->setEnabled(false);
    } else {
        m_unitBox->setCurrentIndex(PersonsUnit);
        m_unitBox->setEnabled(true);
    }
}

void CorrectionEmployeeAddDialog::accept()
{
    if (usePercent()) {
        const double value = count();
        // Unreadable text counts as 0 and fails the lower bound; "150" as a percentage fails the
        // upper one.
        if (value > MaxPercent || value < MinPercent) {
            UserDialogs::instance()->showMessage(
                this, QMessageBox::Warning, tr("Внимание"),
                tr("Вы ввели некорректное значение в процентах.\nВведите значение от 0,001 до 100"),
                QMessageBox::Ok, QMessageBox::Ok);
            return;
        }
    }
    // The flag is set before QDialog::accept(), so isAccepted() is already true when exec()
    // returns.
    m_acceptedFlag = true;
    QDialog::accept();
}
