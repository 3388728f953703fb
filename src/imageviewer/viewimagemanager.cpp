/*
 * Lists the picture files of one directory, narrows them to one type, one camera, a date window
 * and a time-of-day window, sorts them by the timestamp in their names, and then holds one
 * position in that list for the panel, which it updates through signals. setFileList() runs the
 * whole chain: it settles the filters and reads the directory, then calls buildCameraList() and
 * applyFilters(), which sorts the list and sends the first picture. Stepping, setIndex() and the
 * timer-driven slide show move m_index within m_filteredList and read pictures through
 * loadPixmap(), which records the sent position in m_shownIndex. forgetFilteredList() resets both
 * positions whenever a listing yields nothing, and moved-folder events rewrite the stored paths in
 * place.
 */
#include "viewimagemanager.h"

#include "imagename.h"
#include "picturefile.h"
#include "settings.h"
#include "textcodec.h"
#include "viewerclock.h"
#include "viewimagetree.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <utility>
#include <vector>

namespace {

// Whether a picture name belongs to the viewer: density or track-density pictures only.
bool isPictureName(const QString &name)
{
    // The prefix test is case-sensitive, so a name starting with "dn" is not taken.
    return name.startsWith(QLatin1String("DN")) || name.startsWith(QLatin1String("TD"));
}

// The camera name of a schedule file: its first tab-separated field, decoded from the local
// code page up to the first zero byte. Null when the file cannot be opened.
QString scheduleCameraName(const QString &filePath)
{
    // A file that cannot be opened gives a null string, which buildCameraList() tells apart from
    // an empty name.
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QByteArray bytes = file.readAll();
    // Only the bytes before the first zero byte are decoded; with no zero byte the whole file is.
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    const QString text = TextCodec::fromCp1251(bytes);
    const int tab = text.indexOf(QLatin1Char('\t'));
    // Without a tab, the whole decoded text is the name.
    const QString name = tab >= 0 ? text.left(tab) : text;
    // Null is kept only for files that could not be opened: a null name from an opened file
    // becomes an empty, non-null string, so the caller shows "<number> " rather than the
    // videocount label.
    return name.isNull() ? QString(QLatin1String("")) : name;
}

} // namespace

ViewImageManager::ViewImageManager(QObject *parent)
    : QObject(parent)
    , m_settings(Settings::instance())
{
    // Settings are loaded before the default window, the loop flag and the interval are read from
    // them.
    m_settings->load();
    const QDate today = ViewerClock::today();
    // A window of displayDataFor days that ends today: with 7, the begin date is six days before
    // today.
    m_defaultBeginDate = today.addDays(1 - m_settings->displayDataFor());
    m_defaultEndDate = today;
    m_loopSwitch = m_settings->loopSwitch();
    // The timer is a child of this object, and each timeout advances the slide show by one step.
    m_timer = new QTimer(this);
    m_timer->setInterval(m_settings->interval());
    connect(m_timer, &QTimer::timeout, this, &ViewImageManager::slideShow);
    connect(ViewImageTree::MirrorEvents::instance(), &ViewImageTree::MirrorEvents::moved, this,
            &ViewImageManager::followMovedFolder);
}

ViewImageManager::~ViewImageManager()
{
    delete m_timer;
}

int ViewImageManager::intervalForSpeed(int speed)
{
    // Speed 3 and any value outside 1..9 both give 3000 ms; higher speeds give shorter periods,
    // down to 250 ms at 9.
    switch (speed) {
    case 1: return 5000;
    case 2: return 4000;
    case 3: return 3000;
    case 4: return 2500;
    case 5: return 2000;
    case 6: return 1500;
    case 7: return 1000;
    case 8: return 500;
    case 9: return 250;
    default: return 3000;
    }
}

bool ViewImageManager::isSlideShowRunning() const
{
    return m_timer->isActive();
}

int ViewImageManager::slideShowInterval() const
{
    return m_timer->interval();
}

void ViewImageManager::setDefaultBeginDate()
{
    // Recomputed on every listing, so the window moves with the current date.
    m_defaultBeginDate = ViewerClock::today().addDays(1 - m_settings->displayDataFor());
}

void ViewImageManager::setFileList(QString dir, QDate beginDateFilter, QDate endDateFilter,
                                   QTime beginTimeFilter, QTime endTimeFilter,
                                   QString typeFilter, QString cameraFilter)
{
    // loading(true) is matched by loading(false) at each end of the chain: a missing directory, no
    // pictures, or either branch of applyFilters().
    emit loading(true);
    setDefaultBeginDate();

    // The dates come from the default window, and the four other filters from the stored settings.
    const auto useFallbackFilters = [this] {
        m_beginDateFilter = m_defaultBeginDate;
        m_endDateFilter = m_defaultEndDate;
        m_beginTimeFilter = m_settings->beginTimeFilter();
        m_endTimeFilter = m_settings->endTimeFilter();
        m_typeFilter = m_settings->typeFilter();
        m_cameraFilter = m_settings->cameraFilter();
    };
    if (dir.isEmpty()) {
        dir = m_settings->lastDir();
        useFallbackFilters();
    } else {
        const int camera = cameraFilter.toInt();   // text that is no number counts as 0
        // All six arguments must pass together; one bad value, such as type "XX" or camera "100",
        // replaces every argument with the fallback filters.
        const bool argumentsValid = beginDateFilter.isValid() && endDateFilter.isValid()
            && beginTimeFilter.isValid() && endTimeFilter.isValid()
            && (typeFilter == QLatin1String("DN") || typeFilter == QLatin1String("TD"))
            && camera >= 0 && camera <= 99;
        if (argumentsValid) {
            m_beginDateFilter = beginDateFilter;
            m_endDateFilter = endDateFilter;
            m_beginTimeFilter = beginTimeFilter;
            m_endTimeFilter = endTimeFilter;
            m_typeFilter = typeFilter;
            m_cameraFilter = cameraFilter;
        } else {
            useFallbackFilters();
        }
    }

    // Cleared before the directory check, so a failed listing leaves no pictures of the previous
    // directory behind.
    m_fileList.clear();
    const QString localDir = dir;
    if (dir.isEmpty() || !QDir(localDir).exists()) {
        // Also stops a running slide show, so no timer step reaches an empty list.
        forgetFilteredList();
        emit dirIsNotExists();
        emit loading(false);
        return;
    }

    // Files only, the pattern matched without regard to case, ordered by suffix and name.
    const QList<QFileInfo> listing = QDir(localDir).entryInfoList(
        QStringList(QStringLiteral("*.jpg")), QDir::Files | QDir::NoDotAndDotDot, QDir::Type);
    // The viewer deletes only inside its image folder; a directory elsewhere (settings edited
    // by hand or left from an earlier image folder) is shown as it is.
    const bool mayDelete = ViewImageTree::liesInImageRoot(localDir, m_settings->viewImageDir());
    m_fileList.reserve(listing.size());
    for (const QFileInfo &info : listing) {
        // Zero-byte files are skipped whether or not they could be deleted.
        if (info.size() == 0) {
            // An empty file is a transfer that never completed: it goes from the disk.
            if (mayDelete)
                QFile::remove(info.absoluteFilePath());
            continue;
        }
        // Other names, even with the .jpg suffix, stay out of both lists.
        if (isPictureName(info.fileName()))
            m_fileList.append(info);
    }

    if (m_fileList.isEmpty()) {
        forgetFilteredList();
        emit fileListIsEmpty();
        emit loading(false);
        return;
    }
    // buildCameraList() may replace m_cameraFilter, so it must run before applyFilters() reads it.
    buildCameraList();
    applyFilters();
}

void ViewImageManager::buildCameraList()
{
    // Seeded with the first file's camera, so the list is never empty; in the loop, that first
    // file is then skipped as a duplicate. Cameras keep the order in which they first appear.
    QStringList numbers(ImageName::camera(m_fileList.first().fileName()));
    bool filterFound = false;
    for (const QFileInfo &info : qAsConst(m_fileList)) {
        const QString number = ImageName::camera(info.fileName());
        if (numbers.contains(number))
            continue;
        numbers.append(number);
        // Only numbers added inside the loop are compared, so a filter equal to the first camera
        // is reset to that same value and written back to the settings.
        if (number == m_cameraFilter)
            filterFound = true;
    }
    // A filter that names no listed camera falls back to the first listed camera, and that choice
    // is stored.
    if (!filterFound) {
        m_cameraFilter = numbers.first();
        m_settings->setCameraFilter(m_cameraFilter);
    }

    // The schedule files are looked up in the directory the viewer keeps as its last one.
    const QString scheduleDir = m_settings->lastDir();
    QStringList entries;
    entries.reserve(numbers.size());
    for (const QString &number : qAsConst(numbers)) {
        // Each entry reads "<number> <name>" from the schedule file vdevice_<number>, or "<number>
        // videocount" when that file cannot be opened.
        const QString name = scheduleCameraName(scheduleDir + QStringLiteral("/vdevice_") + number);
        entries.append(name.isNull() ? number + QStringLiteral(" videocount")
                                     : number + QLatin1Char(' ') + name);
    }
    emit sendCameraList(entries);
}

void ViewImageManager::applyFilters()
{
    m_filteredList.clear();
    // Cameras are compared as integers, so a camera field "03" matches the filter "3".
    const int camera = m_cameraFilter.toInt();
    for (const QFileInfo &info : qAsConst(m_fileList)) {
        const QString name = info.fileName();
        // The type is a case-sensitive prefix of the file name.
        if (!name.startsWith(m_typeFilter) || ImageName::camera(name).toInt() != camera)
            continue;
        const QDate date = ImageName::date(name);
        const QTime time = ImageName::time(name);
        // Names whose date or time cannot be read are left out.
        if (!date.isValid() || !time.isValid())
            continue;
        // Date and time are tested apart: the same hours on every day of the window.
        if (date < m_beginDateFilter || date > m_endDateFilter)
            continue;
        // Both bounds are inclusive: with 08:00 to 18:00, a picture taken at 18:00:00 is kept.
        if (time < m_beginTimeFilter || time > m_endTimeFilter)
            continue;
        m_filteredList.append(info);
    }

    if (m_filteredList.isEmpty()) {
        forgetFilteredList();
        emit filteredListIsEmpty();
        emit loading(false);
        return;
    }

    // Sorted before the names are sent, so position i in the panel's list is position i here.
    sortFilteredList();
    QStringList names;
    names.reserve(m_filteredList.size());
    for (const QFileInfo &info : qAsConst(m_filteredList))
        names.append(info.fileName());
    // The position starts at the earliest picture. loadPixmap() then sets m_shownIndex to 0, so
    // when the panel echoes position 0 through setIndex(), the picture is not read again.
    m_index = 0;
    m_shownIndex = -1;
    loadPixmap(0);
    emit filteredListIsNotEmpty();
    emit sendFilteredList(names);
    emit loading(false);
}

void ViewImageManager::sortFilteredList()
{
    // A comb pass with shrinking gaps, then bubble passes; each entry's timestamp is read
    // from its name once.
    const int n = m_filteredList.size();
    std::vector<std::pair<qint64, QFileInfo>> entries;
    entries.reserve(n);
    for (const QFileInfo &info : qAsConst(m_filteredList)) {
        const QString name = info.fileName();
        entries.emplace_back(ImageName::timestampKey(ImageName::date(name), ImageName::time(name)),
                             info);
    }

    // The comb pass runs only for three or more entries; each pass compares entries a gap apart.
    if (n - 1 >= 2) {
        int gap = n - 1;
        while (gap > 1) {
            for (int i = 0; i + gap < n; ++i) {
                if (entries[i + gap].first < entries[i].first)
                    std::swap(entries[i], entries[i + gap]);
            }
            // The gap shrinks by a factor of 1.24733 and is truncated: for n = 10 the gaps are 9,
            // 7, 5, 4, 3, 2, and the loop ends when the gap reaches 1.
            gap = int(gap / 1.24733);
        }
    }
    if (n >= 2) {
        // Bubble passes finish the order. Each pass leaves its largest key at the end, so the
        // inner bound drops by one, and a pass without a swap ends the sort early.
        for (int pass = 0; pass < n - 1; ++pass) {
            bool swapped = false;
            for (int i = 0; i <= n - 2 - pass; ++i) {
                // Only a strictly smaller key swaps, so this pass does not exchange equal
                // timestamps.
                if (entries[i + 1].first < entries[i].first) {
                    std::swap(entries[i], entries[i + 1]);
                    swapped = true;
                }
            }
            if (!swapped)
                break;
        }
    }

    // The sorted entries are written back in place; the list keeps its size.
    for (int i = 0; i < n; ++i)
        m_filteredList[i] = entries[i].second;
}

void ViewImageManager::forgetFilteredList()
{
    m_filteredList.clear();
    m_index = -1;
    m_shownIndex = -1;
    // slideShowStop is emitted only when a show was actually running.
    if (m_timer->isActive()) {
        m_timer->stop();
        emit slideShowStop();
    }
}

void ViewImageManager::followMovedFolder(const QString &from, const QString &to)
{
    const Qt::CaseSensitivity cs = ViewImageTree::fileNameCase();
    const auto follow = [&](QList<QFileInfo> &list) {
        for (QFileInfo &info : list) {
            // movedPlace() gives an empty string for paths outside the moved folder, and those
            // entries keep their path; the order and m_index are untouched.
            const QString moved = ViewImageTree::movedPlace(info.filePath(), from, to, cs);
            if (!moved.isEmpty())
                info.setFile(moved);
        }
    };
    follow(m_fileList);
    follow(m_filteredList);
}

void ViewImageManager::loadPixmap(int position)
{
    // Recorded before reading, so a picture that is refused or cannot be read still counts as sent
    // and is not read again by setIndex().
    m_shownIndex = position;
    // Nothing larger than the screen can be shown whole: larger pictures are decoded to it.
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen, an invalid size is passed as the limit.
    const PictureFile::Picture picture = PictureFile::read(m_filteredList.at(position).filePath(),
                                                           screen ? screen->availableSize() : QSize());
    if (picture.refused)
        emit pictureRefused(picture.declaredSize);
    else
        emit sendPixmap(QPixmap::fromImage(picture.image));   // null when it cannot be read
}

void ViewImageManager::setIndex(int index)
{
    // Out-of-range positions change nothing; while the list is empty, every position is out of
    // range.
    if (index < 0 || index >= m_filteredList.size())
        return;
    m_index = index;
    // The panel answers every step with the position it was given: the picture is shown.
    if (index != m_shownIndex)
        loadPixmap(index);
}

void ViewImageManager::incIndex()
{
    const int n = m_filteredList.size();
    // With fewer than two pictures there is nowhere to step, and no index is sent.
    if (n < 2)
        return;
    if (m_index == n - 1) {
        // At the end with looping off, the unchanged position is sent back so the panel resyncs,
        // but nothing is read.
        if (!m_loopSwitch) {
            emit sendIndex(m_index);
            return;
        }
        m_index = 0;
    } else {
        ++m_index;
    }
    loadPixmap(m_index);
    emit sendIndex(m_index);
}

void ViewImageManager::decIndex()
{
    const int n = m_filteredList.size();
    if (n < 2)
        return;
    // At the first picture with looping off, no picture is read, though position 0 is still sent.
    if (m_index == 0) {
        if (m_loopSwitch) {
            m_index = n - 1;
            loadPixmap(m_index);
        }
    } else {
        --m_index;
        loadPixmap(m_index);
    }
    emit sendIndex(m_index);
}

void ViewImageManager::switchLoop(bool loopSwitch)
{
    // Stored at once, so the choice is kept in the settings.
    m_settings->setLoopSwitch(loopSwitch);
    m_loopSwitch = loopSwitch;
}

void ViewImageManager::switchSlideShow(bool slideShowSwitch)
{
    const int n = m_filteredList.size();
    // A show that would stop at once is refused, whatever slideShowSwitch asks: with fewer than
    // two pictures, or at the last one with looping off, the timer stops and slideShowStop tells
    // the panel.
    if (n < 2 || (!m_loopSwitch && m_index == n - 1)) {
        m_timer->stop();
        emit slideShowStop();
        return;
    }
    if (slideShowSwitch)
        m_timer->start();
    else
        m_timer->stop();
}

void ViewImageManager::setInterval(int speed)
{
    // The period, not the speed number, is stored: speed 8 stores 500.
    const int period = intervalForSpeed(speed);
    m_settings->setInterval(period);
    m_timer->setInterval(period);
}

void ViewImageManager::slideShow()
{
    // At the last picture with looping off, the timer stops here instead of sending the same
    // position every period.
    if (!m_loopSwitch && m_index == m_filteredList.size() - 1) {
        m_timer->stop();
        emit slideShowStop();
        return;
    }
    incIndex();
}
