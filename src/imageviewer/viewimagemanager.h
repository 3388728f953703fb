#pragma once

#include <QDate>
#include <QFileInfo>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTime>

class QTimer;
class Settings;

// The list of camera pictures behind the viewer tab.
//
// setFileList() lists the pictures of one local image directory, keeps those that pass the
// date window, the time-of-day window, the type and the camera, sorts them by the time they
// were taken and announces the cameras, the list and the first picture. The rest of the
// class keeps one position in that list: stepping, the picture at the position and the slide
// show. Empty picture files (transfers that never completed) are passed over, and deleted
// when the directory lies inside the image folder. Everything runs in the GUI thread over
// direct connections.
class ViewImageManager : public QObject
{
    Q_OBJECT
public:
    explicit ViewImageManager(QObject *parent = nullptr);
    ~ViewImageManager() override;

    // Slide-show period in milliseconds for a speed of 1 (slowest) to 9 (fastest); 3000 for
    // any other value.
    static int intervalForSpeed(int speed);

    // State, for the owner's display and for tests.
    const QList<QFileInfo> &fileList() const { return m_fileList; }
    const QList<QFileInfo> &filteredList() const { return m_filteredList; }
    int index() const { return m_index; }
    QDate defaultBeginDate() const { return m_defaultBeginDate; }
    QDate defaultEndDate() const { return m_defaultEndDate; }
    QDate beginDateFilter() const { return m_beginDateFilter; }
    QDate endDateFilter() const { return m_endDateFilter; }
    QTime beginTimeFilter() const { return m_beginTimeFilter; }
    QTime endTimeFilter() const { return m_endTimeFilter; }
    QString typeFilter() const { return m_typeFilter; }
    QString cameraFilter() const { return m_cameraFilter; }
    bool loopSwitch() const { return m_loopSwitch; }
    bool isSlideShowRunning() const;
    int slideShowInterval() const;

public slots:
    // Lists `dir` (the last viewed directory when empty) and filters it. Arguments that fail
    // the checks (invalid dates or times, a type other than "DN"/"TD", a camera number
    // outside 0..99) give the fallback filters: the default date window and the stored time,
    // type and camera filters.
    void setFileList(QString dir = QString(), QDate beginDateFilter = QDate(),
                     QDate endDateFilter = QDate(), QTime beginTimeFilter = QTime(),
                     QTime endTimeFilter = QTime(), QString typeFilter = QString(),
                     QString cameraFilter = QString());
    // The default window starts displayDataFor days before today, today included.
    void setDefaultBeginDate();

    // Shows the picture at position `index` of the filtered list; anything else is ignored.
    void setIndex(int index);
    // One step forward or back, wrapping at the ends when looping is on.
    void incIndex();
    void decIndex();
    void switchLoop(bool loopSwitch);
    void switchSlideShow(bool slideShowSwitch);
    // `speed` is the panel's speed number, 1 to 9.
    void setInterval(int speed);
    // One step of the slide show.
    void slideShow();
    // The mirror moved the folder `from` to `to`: the pictures listed from there are read
    // from their new place, the position stays.
    void followMovedFolder(const QString &from, const QString &to);

signals:
    void loading(bool);
    void dirIsNotExists();
    void fileListIsEmpty();
    void sendCameraList(QStringList);
    void filteredListIsEmpty();
    void filteredListIsNotEmpty();
    void sendFilteredList(QStringList);
    void sendPixmap(QPixmap);
    // The picture at the new position declares more pixels than the viewer shows; its size.
    void pictureRefused(QSize);
    void sendIndex(int);
    void slideShowStop();

private:
    void buildCameraList();
    void applyFilters();
    void sortFilteredList();
    // Reads the picture at `position` of the filtered list and sends it, or its refusal.
    void loadPixmap(int position);
    // Empties the filtered list, so that no step reaches a picture of an earlier listing,
    // and ends a running slide show.
    void forgetFilteredList();

    Settings *m_settings;
    QDate m_defaultBeginDate;
    QDate m_defaultEndDate;
    QList<QFileInfo> m_fileList;
    QList<QFileInfo> m_filteredList;
    int m_index = -1;
    // Position whose picture was sent last; -1 when none of the present list was.
    int m_shownIndex = -1;
    QDate m_beginDateFilter;
    QDate m_endDateFilter;
    QTime m_beginTimeFilter;
    QTime m_endTimeFilter;
    QString m_typeFilter;
    QString m_cameraFilter;
    bool m_loopSwitch = true;
    QTimer *m_timer;
};
