#pragma once

#include <QColor>
#include <QDate>
#include <QModelIndex>
#include <QPixmap>
#include <QString>
#include <QWidget>

// The image viewer page of the video tab.
// Minimal form: the signals and slots the main window wires.
class ViewImageTab : public QWidget
{
    Q_OBJECT
public:
    explicit ViewImageTab(QWidget *parent = nullptr);

    void setBackgroundColor(const QColor &color);
    int tableHides() const { return m_tableHides; }

signals:
    void sendDir(const QString &dir);
    void sendNameOfDir(const QString &name);
    void noDirs();
    void isOpen();

public slots:
    void addPath(const QString &path);
    void setPixmap(const QPixmap &pixmap);
    void clearScene();
    void setDisabled();
    void hideTableView();
    void hideTableView(int);
    void hideTableView(const QDate &);
    void hideTableView(const QModelIndex &);
    void resize(int);

private:
    int m_tableHides = 0;
};
