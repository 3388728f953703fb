#pragma once

#include <QDate>
#include <QModelIndex>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class QAction;
class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QLineEdit;
class QMenu;
class PathButton;
class QResizeEvent;
class QShortcut;
class QStandardItemModel;
class QTableView;
class Settings;

// The video tab: camera pictures of one registered image directory.
//
// From top to bottom: the filter row (the search word), the data row (a button that shows the
// display path of the directory being viewed, elided to its room, never widening the window)
// and the picture, stretched to the view. The
// button drops down a table of the registered directories that pass the search word, laid
// over the picture; a double click chooses a directory, the context menu switches its download
// off and on or forgets it. Rows of directories whose download is off are red.
//
// The register itself lives in the settings; every change the tab makes to it is one locked
// read-modify-write, so registrations from the synchronisation thread never interleave.
class ViewImageTab : public QWidget
{
    Q_OBJECT
public:
    explicit ViewImageTab(QWidget *parent = nullptr);
    ~ViewImageTab() override;

    // The slots resize(int), setDisabled() and setEnabled() below hide QWidget's members of
    // those names: reach them through QWidget (e.g. QWidget::resize(w, h)).

    // Background of the picture view: a vertical gradient from `color` at the top to white at
    // the bottom of the view's present height.
    void setBackgroundColor(const QColor &color);
    // Display path of table row `i`; empty outside the rows.
    QString pathAt(int i) const;
    int rowCount() const { return m_rowPaths.size(); }
    QStringList rowPaths() const { return m_rowPaths; }

    // Table rows: one appended with its display path and directory; all removed; one removed
    // (a row outside the table removes nothing, the table is sized to its rows in every case).
    void fillTable(QString path, QString dir);
    void clearTable();
    void removeRow(int row);

signals:
    void sendNameOfDir(QString);
    void sendDir(QString);
    void noDirs();
    void isOpen();

public slots:
    void editSearch(QString text);
    void showHideTableView();
    void hideTableView();
    void hideTableView(int);
    void hideTableView(const QDate &);
    void hideTableView(const QModelIndex &);
    void setPath(QModelIndex index);
    void addPath(QString path);
    // The mirror moved a registered folder: the rows' tool tips name where they are now.
    void followMovedFolder(const QString &from, const QString &to);
    void slotCustomMenuRequested(QPoint pos);
    void isDownload();
    void deletePath();
    void setPixmap(QPixmap pixmap);
    // In place of a picture that is too large to show: a short notice with its size.
    void showRefusedPicture(QSize size);
    void clearScene();
    void setDisabled();
    void setEnabled();
    void resize(int);
    void resizeEvent(QResizeEvent *event = nullptr) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void appendRow(const QString &path, const QString &dir);
    void sizeTable();
    void setLastRowHeight();
    void recolourRows();
    int currentRow() const;
    int rowHeight() const;
    // The largest picture view that keeps the window within the screen.
    QSize pictureRoom() const;
    void clearPicture();

    QTableView *m_tableView = nullptr;
    QMenu *m_contextMenu = nullptr;
    QAction *m_downloadAction = nullptr;
    QAction *m_deleteAction = nullptr;
    QLabel *m_filterLabel = nullptr;
    QLabel *m_dataLabel = nullptr;
    QLineEdit *m_searchLineEdit = nullptr;
    QShortcut *m_searchShortcut = nullptr;
    QGraphicsScene *m_scene = nullptr;
    QGraphicsView *m_graphicsView = nullptr;
    QLabel *m_pictureNotice = nullptr;
    PathButton *m_pathButton = nullptr;
    std::unique_ptr<QStandardItemModel> m_model;
    Settings *m_settings = nullptr;
    QStringList m_rowPaths;
};
