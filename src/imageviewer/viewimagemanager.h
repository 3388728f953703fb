#pragma once

#include <QDate>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QTime>

// The image list of the video tab with its filters and slide show.
// Minimal form: the signals and slots the main window wires; loading reports an empty list.
class ViewImageManager : public QObject
{
    Q_OBJECT
public:
    explicit ViewImageManager(QObject *parent = nullptr);

    int loadCount() const { return m_loadCount; }

signals:
    void loading(bool busy);
    void dirIsNotExists();
    void fileListIsEmpty();
    void filteredListIsEmpty();
    void filteredListIsNotEmpty();
    void sendCameraList(const QStringList &cameras);
    void sendFilteredList(const QStringList &files);
    void sendPixmap(const QPixmap &pixmap);
    void sendIndex(int index);
    void setNext();
    void slideShowStop();

public slots:
    void setFileList(const QString &dir = QString(), const QDate &beginDate = QDate(),
                     const QDate &endDate = QDate(), const QTime &beginTime = QTime(),
                     const QTime &endTime = QTime(), const QString &type = QString(),
                     const QString &camera = QString());
    void setIndex(int index);
    void decIndex();
    void incIndex();
    void switchLoop(bool loop);
    void switchSlideShow(bool run);
    void setInterval(int speed);
    void setDefaultBeginDate();

private:
    int m_loadCount = 0;
};
