#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

// One entity of the hierarchy (organization down to sensor) as the entity tables, the views and
// the queries see it. Also carries one entry of an analytics display palette.
class EntityInfo
{
public:
    EntityInfo() = default;

    QString id() const { return m_id; }
    void setId(const QString &id) { m_id = id; }

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

    // Colour name of the form #rrggbb; empty when none is stored.
    QString color() const { return m_color; }
    void setColor(const QString &color) { m_color = color; }

    // The sensor's address; empty for the levels above the sensors.
    QString address() const { return m_address; }
    void setAddress(const QString &address) { m_address = address; }

    // False for a locked sensor and for the objects and subobjects above it.
    bool isCounted() const { return m_counted; }
    void setCounted(bool counted) { m_counted = counted; }

    // Whether the entity is shown (the first check column of its table).
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    // Check states of the in, out and average columns: 1 on, 0 off.
    int inCheck() const { return m_inCheck; }
    void setInCheck(int state) { m_inCheck = state; }
    int outCheck() const { return m_outCheck; }
    void setOutCheck(int state) { m_outCheck = state; }
    int averageCheck() const { return m_averageCheck; }
    void setAverageCheck(int state) { m_averageCheck = state; }

private:
    QString m_id;
    QString m_name;
    QString m_color;
    QString m_address;
    bool m_counted = true;
    bool m_enabled = true;
    int m_inCheck = 0;
    int m_outCheck = 0;
    int m_averageCheck = 0;
};

Q_DECLARE_METATYPE(EntityInfo)
