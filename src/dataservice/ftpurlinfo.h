#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>

// One entry of an FTP directory listing: name, size, kind, time and permissions as the
// server reported them. A default-constructed entry is invalid; any setter makes it valid.
class FtpUrlInfo
{
public:
    // Permission bits in the usual octal layout of a Unix listing.
    enum Permission {
        ReadOwner = 0400, WriteOwner = 0200, ExeOwner = 0100,
        ReadGroup = 0040, WriteGroup = 0020, ExeGroup = 0010,
        ReadOther = 0004, WriteOther = 0002, ExeOther = 0001
    };

    FtpUrlInfo() = default;

    bool isValid() const { return m_valid; }

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; m_valid = true; }

    qint64 size() const { return m_size; }
    void setSize(qint64 size) { m_size = size; m_valid = true; }

    bool isDir() const { return m_dir; }
    void setDir(bool dir) { m_dir = dir; m_valid = true; }

    bool isFile() const { return m_file; }
    void setFile(bool file) { m_file = file; m_valid = true; }

    bool isSymLink() const { return m_symLink; }
    void setSymLink(bool symLink) { m_symLink = symLink; m_valid = true; }

    QDateTime lastModified() const { return m_lastModified; }
    void setLastModified(const QDateTime& time) { m_lastModified = time; m_valid = true; }

    QString owner() const { return m_owner; }
    void setOwner(const QString& owner) { m_owner = owner; m_valid = true; }

    QString group() const { return m_group; }
    void setGroup(const QString& group) { m_group = group; m_valid = true; }

    int permissions() const { return m_permissions; }
    void setPermissions(int permissions) { m_permissions = permissions; m_valid = true; }

    bool operator==(const FtpUrlInfo& other) const;
    bool operator!=(const FtpUrlInfo& other) const { return !(*this == other); }

private:
    QString m_name;
    QString m_owner;
    QString m_group;
    QDateTime m_lastModified;
    qint64 m_size = 0;
    int m_permissions = 0;
    bool m_dir = false;
    bool m_file = false;
    bool m_symLink = false;
    bool m_valid = false;
};

Q_DECLARE_METATYPE(FtpUrlInfo)
