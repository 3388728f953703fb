#pragma once

#include <QDate>
#include <QModelIndex>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QWidget>

class QAction;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QShortcut;
class QSpinBox;
class Settings;

// The narrow panel beside the picture viewer.
//
// Its Range group holds the filters of the image list (date window, hour window, picture type,
// camera) and the Show button; the player group the repeat, previous, play/stop, next and
// speed buttons; the Data group the list of pictures that pass the filters, with the time and
// date of the current one. Every filter step and player button also has a key.
//
// A filter change ends in the request setFileList(), which makes the image list list, filter
// and sort the directory again; the image list answers with setCameraList(), setList() and
// the enabled-state slots. Each of the four pressed() signals says only that the user touched
// the panel (the viewer tab closes its path table on them).
class ViewImageControlPanel : public QWidget
{
    Q_OBJECT
public:
    explicit ViewImageControlPanel(QWidget *parent = nullptr);
    ~ViewImageControlPanel() override;

    // Width of the panel and of its three groups.
    static constexpr int GroupWidth = 272;
    static constexpr int PanelWidth = 290;

    QString currentDir() const { return m_currentDir; }
    QStringList imageList() const { return m_imageList; }
    int currentIndex() const { return m_currentIndex; }
    bool isLoopOn() const { return m_loopSwitch; }
    bool isSlideShowOn() const { return m_slideShowSwitch; }

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void setFileList(QString dir, QDate beginDateFilter, QDate endDateFilter,
                     QTime beginTimeFilter, QTime endTimeFilter, QString typeFilter,
                     QString cameraFilter);
    void loopSwitched(bool loopSwitch);
    void prevImage();
    void slideShowSwitched(bool slideShowSwitch);
    void nextImage();
    void sendSpeed(int speed);
    void sendIndex(int index);
    void pressed();
    void pressed(int);
    void pressed(const QDate &);
    void pressed(const QModelIndex &);

public slots:
    // Filters, dates and hours
    void saveCurrentDir(QString dir);
    void setCurrentDir(QString dir);
    // The mirror moved the folder `from` to `to`: a current directory there moves with it.
    void followMovedFolder(const QString &from, const QString &to);
    void setCameraList(QStringList list);
    void setDefaultBeginDate();
    void setDateTimeFilters();
    void setTypeFilter();
    void setCameraFilter(int index);
    void setDefaultDateTimeFilters();
    void resetDateTimeFilters();
    void prevBeginDate();
    void nextBeginDate();
    void editBeginDate(QDate date);
    void editEndDate(QDate date);
    void prevEndDate();
    void nextEndDate();
    void editBeginTime(QString text);
    void prevBeginTime();
    void nextBeginTime();
    void editEndTime(QString text);
    void prevEndTime();
    void nextEndTime();
    void switchType();
    void prevCamera();
    void nextCamera();

    // Image list, playback and enabled states
    void switchLoop();
    void setPrev();
    void switchSlideShow();
    void setNext();
    void setSpeed(QAction *action);
    void stopSlideShow();
    void stopSlideShow(int);
    void setList(QStringList names);
    void setIndex(int index);
    void disable();
    void disableAll();
    void enableAll();

private:
    void buildRangeGroup();
    void buildShortcuts();
    void buildPlayerGroup();
    void buildDataGroup();
    void readInitialValues();
    void makeConnections();

    // The filter request with what the widgets show; `camera` is the two-digit number.
    void requestFileList(const QString &camera);
    QString shownCamera() const;
    QString shownType() const;
    QTime shownBeginTime() const;
    QTime shownEndTime() const;

    void showLoopState();
    void showPlayState();
    void markRow(int row, const QColor &color);
    void showImageTime(const QString &name);
    // Status text as the list's only row, selection off, labels cleared.
    void showListStatus(const QString &text);

    void connectListRow();
    void disconnectListRow();
    void connectCameraBox();
    void disconnectCameraBox();

    QGroupBox *m_rangeGroupBox = nullptr;
    QLabel *m_beginDateLabel = nullptr;
    QLabel *m_endDateLabel = nullptr;
    QDateEdit *m_beginDateEdit = nullptr;
    QDateEdit *m_endDateEdit = nullptr;
    QLabel *m_timeSpanLabel = nullptr;
    QLabel *m_beginTimeLabel = nullptr;
    QLabel *m_endTimeLabel = nullptr;
    QSpinBox *m_beginTimeSpinBox = nullptr;
    QSpinBox *m_endTimeSpinBox = nullptr;
    QLabel *m_typeLabel = nullptr;
    QRadioButton *m_densityRadioButton = nullptr;
    QRadioButton *m_trackDensityRadioButton = nullptr;
    QLabel *m_cameraLabel = nullptr;
    QComboBox *m_cameraComboBox = nullptr;
    QPushButton *m_showButton = nullptr;
    QShortcut *m_defaultFiltersShortcut = nullptr;
    QShortcut *m_resetFiltersShortcut = nullptr;
    QShortcut *m_prevBeginDateShortcut = nullptr;
    QShortcut *m_nextBeginDateShortcut = nullptr;
    QShortcut *m_prevEndDateShortcut = nullptr;
    QShortcut *m_nextEndDateShortcut = nullptr;
    QShortcut *m_prevBeginTimeShortcut = nullptr;
    QShortcut *m_nextBeginTimeShortcut = nullptr;
    QShortcut *m_prevEndTimeShortcut = nullptr;
    QShortcut *m_nextEndTimeShortcut = nullptr;
    QShortcut *m_switchTypeShortcut = nullptr;
    QShortcut *m_prevCameraShortcut = nullptr;
    QShortcut *m_nextCameraShortcut = nullptr;
    QGroupBox *m_playerGroupBox = nullptr;
    QPushButton *m_loopButton = nullptr;
    QPushButton *m_prevButton = nullptr;
    QPushButton *m_playButton = nullptr;
    QPushButton *m_nextButton = nullptr;
    QPushButton *m_speedButton = nullptr;
    QMenu *m_speedMenu = nullptr;
    QGroupBox *m_dataGroupBox = nullptr;
    QListWidget *m_imageListWidget = nullptr;
    QLabel *m_timeLabel = nullptr;
    QLabel *m_dateLabel = nullptr;
    Settings *m_settings = nullptr;
    QString m_currentDir;
    QDate m_defaultBeginDate;
    QDate m_defaultEndDate;
    QTime m_defaultBeginTime;
    QTime m_defaultEndTime;
    QStringList m_imageList;
    int m_currentIndex = -1;
    bool m_loopSwitch = true;
    bool m_slideShowSwitch = false;

    QMetaObject::Connection m_listRowConnection;
    QMetaObject::Connection m_cameraBoxConnection;
};
