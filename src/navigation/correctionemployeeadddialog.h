#pragma once

#include <QDate>
#include <QDialog>
#include <QLocale>

class QComboBox;
class QDateEdit;
class QLineEdit;

// The modal window in which the user enters a new employee correction: the value, its unit
// (entry 0 "человек", entry 1 "процент") and the first day on which it applies. A value with a
// decimal comma is always a percentage. A percentage outside 0.001..100 keeps the window open.
class CorrectionEmployeeAddDialog : public QDialog
{
    Q_OBJECT
public:
    enum Unit {
        PersonsUnit = 0,
        PercentUnit = 1
    };

    explicit CorrectionEmployeeAddDialog(QWidget *parent = nullptr);

    // True only after accept() closed the window as accepted.
    bool isAccepted() const { return m_acceptedFlag; }
    QDate date() const;
    // The value text as a number (see toNumber); 0 when it cannot be read.
    double count() const;
    bool usePercent() const;

    // Reads a value text by the rules of `locale`, then by the C rules, and last with a comma
    // taken as the decimal point; digit grouping is never accepted. 0 when all fail.
    static double toNumber(const QString &text, const QLocale &locale = QLocale());

    // The widgets, for the owner's tests and screenshots.
    QDateEdit *dateEdit() const { return m_dateEdit; }
    QLineEdit *valueEdit() const { return m_valueEdit; }
    QComboBox *unitBox() const { return m_unitBox; }

public slots:
    void accept() override;

private slots:
    void updateMeasure(const QString &text);

private:
    QDateEdit *m_dateEdit = nullptr;
    QLineEdit *m_valueEdit = nullptr;
    QComboBox *m_unitBox = nullptr;
    bool m_acceptedFlag = false;
};
