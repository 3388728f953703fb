#pragma once

#include "databaseconnector.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVector>

class OrderTableModel;
class QDialogButtonBox;
class QGroupBox;
class QListView;
class QPushButton;
class QRadioButton;
class QStringListModel;
class Settings;
class SortFilterProxyModel;
class ToolBox;

// The report dialog: the user picks which of the table's columns go into a report and in which
// order, a format, and a file name whose ending chooses the writer: an HTML page in colour or
// black and white (".html", also for any other ending), a CSV file (".csv") or a PDF printed from
// the HTML page (".pdf"). The writers read the rows in the order the table view shows them and
// leave out hidden rows. Texts from data are escaped in HTML and quoted by the CSV field rule;
// HTML and CSV are written in CP-1251 with line feeds, characters outside it as numeric
// character references. Every format goes through a file that replaces an existing one only
// when it was written completely. In colour, a dark cell colour gets light text.
class ReportSaver : public QDialog
{
    Q_OBJECT

public:
    explicit ReportSaver(QWidget *parent = nullptr);
    ~ReportSaver() override;

    // The table model (titles, request parameters, rows); rebuilds both lists.
    void setModel(OrderTableModel *model);
    // The view's proxy (row order of the report).
    void setProxyModel(SortFilterProxyModel *proxy);
    // Rebuilds the model column numbers of the chosen titles, in report order.
    void chosenColumns();

    // The writers, each with the full file name; a failure shows the error box.
    void saveHtml(const QString &fileName);
    void saveCsv(const QString &fileName);
    void printPdf(const QString &fileName);

    // The whole HTML page and the whole CSV text as the writers produce them.
    QString htmlDocument();
    QString csvDocument();

    // For the main window and the tests.
    QStringList availableTitles() const;
    QStringList chosenTitles() const;
    QVector<int> columns() const { return m_columns; }
    bool isBlackAndWhite() const { return m_blackAndWhite; }
    QString fileFilter() const { return m_fileFilter; }
    QListView *availableView() const { return m_availableView; }
    QListView *chosenView() const { return m_chosenView; }
    QRadioButton *colorHtmlRadio() const { return m_colorHtmlRadio; }
    QRadioButton *bwHtmlRadio() const { return m_bwHtmlRadio; }
    QRadioButton *csvRadio() const { return m_csvRadio; }

    // The report path stored for a chosen file name: the name without its file's suffix.
    static QString reportPathOf(const QString &fileName);
    // The names selected in a tool box at the levels above `level` (organization first), as the
    // table model keeps them for the reports.
    static QStringList selectedNames(const ToolBox &toolBox, DataBaseConnector::EntityType level);

public slots:
    void accept() override;

protected slots:
    void slotL2r();
    void slotR2l();
    void slotA2r();
    void slotA2l();
    void slotUp();
    void slotDown();
    void setFormat();

private:
    QString htmlPage(bool head) const;
    QString htmlFilterBlock() const;
    QString htmlLegendRows(QString firstRow) const;
    QString htmlHeaderRow() const;
    QString htmlDataRow(int row) const;
    QString csvHeader() const;
    QString csvLegendRows(QString firstLabel) const;
    QString csvHeaderRow() const;
    QString csvRow(int row) const;

    QString intervalName() const;
    // The date of the range line "С ..." (`end` false) or "По ..." (true), by the table's period.
    QString rangeDate(bool end) const;
    QString upperName(int level) const;
    bool isShownRow(int proxyRow) const;
    // (name, colour) of every legend entry.
    QList<QPair<QString, QString>> legendEntries() const;
    void showSaveError() const;
    bool writeFile(const QString &fileName, const QString &text) const;
    void moveCurrent(QListView *from, QStringListModel *fromModel, QStringListModel *toModel);

    QPushButton *m_l2rButton = nullptr;
    QPushButton *m_r2lButton = nullptr;
    QPushButton *m_a2rButton = nullptr;
    QPushButton *m_a2lButton = nullptr;
    QPushButton *m_upButton = nullptr;
    QPushButton *m_downButton = nullptr;
    QListView *m_chosenView = nullptr;
    QListView *m_availableView = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;
    OrderTableModel *m_tableModel = nullptr;
    QStringListModel *m_chosenModel = nullptr;
    QStringListModel *m_availableModel = nullptr;
    SortFilterProxyModel *m_proxyModel = nullptr;
    QRadioButton *m_colorHtmlRadio = nullptr;
    QRadioButton *m_bwHtmlRadio = nullptr;
    QRadioButton *m_csvRadio = nullptr;
    QGroupBox *m_formatGroup = nullptr;
    QString m_fileFilter;
    QVector<int> m_columns;
    bool m_blackAndWhite = false;
    Settings *m_settings = nullptr;
};
