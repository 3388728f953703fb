#pragma once

#include <QDate>
#include <QModelIndex>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QWidget>

// The video tab's filter and navigation panel.
// Minimal form: the signals and slots the main window wires.
class ViewImageControlPanel : public QWidget
{
    Q_OBJECT
public:
    explicit ViewImageControlPanel(QWidget *parent = nullptr);

    int slideShowStops() const { return m_slideShowStops; }

signals:
    void setFileList(const QString &dir, const QDate &beginDate, const QDate &endDate,
                     const QTime &beginTime, const QTime &endTime, const QString &type,
                     const QString &camera);
    void sendIndex(int index);
    void loopSwitched(bool loop);
    void prevImage();
    void nextImage();
    void slideShowSwitched(bool run);
    void sendSpeed(int speed);
    void pressed();
    void pressed(int value);
    void pressed(const QDate &date);
    void pressed(const QModelIndex &index);

public slots:
    void disableAll();
    void disable();
    void enableAll();
    void setCameraList(const QStringList &cameras);
    void setList(const QStringList &files);
    void setIndex(int index);
    void setNext();
    void stopSlideShow();
    void stopSlideShow(int);
    void setCurrentDir(const QString &dir);
    void saveCurrentDir(const QString &dir);
    void setDefaultBeginDate();

private:
    int m_slideShowStops = 0;
};
