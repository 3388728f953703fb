/*
 * Holds one table row as plain values: text cells, a background colour per cell, identity fields
 * and the shown flag. Value texts pass through their setters untouched, while every colour setter,
 * setColor included, goes through withCellAlpha, so every colour that has been set shares one
 * alpha. Rows are copied whole by the defaulted copy operations and are declared to Qt's meta-type
 * system, so they can travel by value, for instance in a QList through the worker's newDataReady
 * signal.
 */
#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

// One row of the order table: one entity in one period of the requested range, every cell
// already formatted as the text the table shows, the background colour of each cell and whether
// the row is shown. Rows are built on the table worker thread and handed over by value.
class OrderEntityInfo
{
public:
    // Alpha that every colour stored through a setter gets, so the heat map stays readable.
    static constexpr int kCellAlpha = 180;

    OrderEntityInfo();
    // Memberwise copy of QString, QColor, QDateTime and bool fields; Qt's strings are implicitly
    // shared, so copying a row does not duplicate its texts until one side changes.
    OrderEntityInfo(const OrderEntityInfo &) = default;
    OrderEntityInfo &operator=(const OrderEntityInfo &) = default;
    // Virtual so that deleting a derived object through an OrderEntityInfo pointer runs the
    // derived destructor as well.
    virtual ~OrderEntityInfo();

    QString id() const { return m_id; }
    void setId(const QString &id) { m_id = id; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    QString comment() const { return m_comment; }
    void setComment(const QString &comment) { m_comment = comment; }

    // Entity colour, background of the name cell.
    QColor color() const { return m_color; }
    // The given alpha is discarded: setColor(QColor(255, 0, 0)) makes color() return red with
    // alpha 180, and the same holds for a fully transparent colour.
    void setColor(const QColor &color) { m_color = withCellAlpha(color); }

    QDateTime dateTime() const { return m_dateTime; }
    void setDateTime(const QDateTime &dateTime) { m_dateTime = dateTime; }

    bool isShown() const { return m_shown; }
    // Rows start shown, because m_shown defaults to true; only an explicit setShown(false) hides
    // one.
    void setShown(bool shown) { m_shown = shown; }

    // Value texts, stored exactly as given.
    QString input() const { return m_input; }
    // No parsing or formatting happens here; the row builder supplies finished text, including
    // "---" where a value is missing, and the getters return it unchanged.
    void setInput(const QString &value) { m_input = value; }
    QString output() const { return m_output; }
    void setOutput(const QString &value) { m_output = value; }
    QString avg() const { return m_avg; }
    void setAvg(const QString &value) { m_avg = value; }
    QString inputChange() const { return m_inputChange; }
    void setInputChange(const QString &value) { m_inputChange = value; }
    QString outputChange() const { return m_outputChange; }
    void setOutputChange(const QString &value) { m_outputChange = value; }
    QString avgChange() const { return m_avgChange; }
    void setAvgChange(const QString &value) { m_avgChange = value; }
    QString sumCheck() const { return m_sumCheck; }
    void setSumCheck(const QString &value) { m_sumCheck = value; }
    QString cash() const { return m_cash; }
    void setCash(const QString &value) { m_cash = value; }
    QString marketing() const { return m_marketing; }
    void setMarketing(const QString &value) { m_marketing = value; }
    QString avgCheck() const { return m_avgCheck; }
    void setAvgCheck(const QString &value) { m_avgCheck = value; }
    QString percentBuyers() const { return m_percentBuyers; }
    void setPercentBuyers(const QString &value) { m_percentBuyers = value; }
    QString ssf() const { return m_ssf; }
    void setSsf(const QString &value) { m_ssf = value; }
    QString mBuyers() const { return m_mBuyers; }
    void setMBuyers(const QString &value) { m_mBuyers = value; }
    QString effectMarketing() const { return m_effectMarketing; }
    void setEffectMarketing(const QString &value) { m_effectMarketing = value; }
    QString mVisitors() const { return m_mVisitors; }
    void setMVisitors(const QString &value) { m_mVisitors = value; }
    QString be() const { return m_be; }
    void setBe(const QString &value) { m_be = value; }
    QString ve() const { return m_ve; }
    void setVe(const QString &value) { m_ve = value; }

    // Cell backgrounds; a setter stores the colour with alpha kCellAlpha.
    QColor inputColor() const { return m_inputColor; }
    // Like setColor, each cell-colour setter overrides alpha: QColor(0, 128, 0, 0) is stored as
    // QColor(0, 128, 0, 180).
    void setInputColor(const QColor &color) { m_inputColor = withCellAlpha(color); }
    QColor inputChangeColor() const { return m_inputChangeColor; }
    void setInputChangeColor(const QColor &color) { m_inputChangeColor = withCellAlpha(color); }
    QColor outputColor() const { return m_outputColor; }
    void setOutputColor(const QColor &color) { m_outputColor = withCellAlpha(color); }
    QColor outputChangeColor() const { return m_outputChangeColor; }
    void setOutputChangeColor(const QColor &color) { m_outputChangeColor = withCellAlpha(color); }
    QColor avgColor() const { return m_avgColor; }
    void setAvgColor(const QColor &color) { m_avgColor = withCellAlpha(color); }
    QColor avgChangeColor() const { return m_avgChangeColor; }
    void setAvgChangeColor(const QColor &color) { m_avgChangeColor = withCellAlpha(color); }
    QColor cashColor() const { return m_cashColor; }
    void setCashColor(const QColor &color) { m_cashColor = withCellAlpha(color); }
    QColor sumCheckColor() const { return m_sumCheckColor; }
    void setSumCheckColor(const QColor &color) { m_sumCheckColor = withCellAlpha(color); }
    QColor avgCheckColor() const { return m_avgCheckColor; }
    void setAvgCheckColor(const QColor &color) { m_avgCheckColor = withCellAlpha(color); }
    QColor percentBuyersColor() const { return m_percentBuyersColor; }
    void setPercentBuyersColor(const QColor &color) { m_percentBuyersColor = withCellAlpha(color); }
    QColor ssfColor() const { return m_ssfColor; }
    void setSsfColor(const QColor &color) { m_ssfColor = withCellAlpha(color); }
    QColor marketingColor() const { return m_marketingColor; }
    void setMarketingColor(const QColor &color) { m_marketingColor = withCellAlpha(color); }
    QColor beColor() const { return m_beColor; }
    void setBeColor(const QColor &color) { m_beColor = withCellAlpha(color); }
    QColor veColor() const { return m_veColor; }
    void setVeColor(const QColor &color) { m_veColor = withCellAlpha(color); }
    QColor effectMarketingColor() const { return m_effectMarketingColor; }
    void setEffectMarketingColor(const QColor &color) { m_effectMarketingColor = withCellAlpha(color); }
    QColor mBuyersColor() const { return m_mBuyersColor; }
    void setMBuyersColor(const QColor &color) { m_mBuyersColor = withCellAlpha(color); }
    QColor mVisitorsColor() const { return m_mVisitorsColor; }
    void setMVisitorsColor(const QColor &color) { m_mVisitorsColor = withCellAlpha(color); }

private:
    // Takes the colour by value, so the caller's colour keeps its own alpha; only the stored copy
    // changes.
    static QColor withCellAlpha(QColor color)
    {
        color.setAlpha(kCellAlpha);
        return color;
    }

    QString m_id;
    QString m_name;
    QString m_comment;
    QColor m_color;
    // Cell colours that no setter has touched stay default-constructed, that is, invalid QColor
    // values, and their getters return them as they are, with no cell alpha applied.
    QColor m_inputColor;
    QColor m_inputChangeColor;
    QColor m_outputColor;
    QColor m_outputChangeColor;
    QColor m_avgColor;
    QColor m_avgChangeColor;
    QColor m_cashColor;
    QColor m_sumCheckColor;
    QColor m_avgCheckColor;
    QColor m_percentBuyersColor;
    QColor m_ssfColor;
    QColor m_marketingColor;
    QColor m_beColor;
    QColor m_veColor;
    QColor m_effectMarketingColor;
    QColor m_mBuyersColor;
    QColor m_mVisitorsColor;
    // Value texts are empty strings until their setters run; an empty text differs from the "---"
    // a builder writes for a missing value.
    QString m_input;
    QString m_output;
    QString m_avg;
    QString m_inputChange;
    QString m_outputChange;
    QString m_avgChange;
    QString m_sumCheck;
    QString m_cash;
    QString m_marketing;
    QDateTime m_dateTime;
    QString m_avgCheck;
    QString m_percentBuyers;
    QString m_ssf;
    QString m_mBuyers;
    QString m_effectMarketing;
    QString m_mVisitors;
    QString m_be;
    QString m_ve;
    bool m_shown = true;
};

// Declares the type to QMetaType, so a row can be held in a QVariant and named in meta-type-based
// code such as signal arguments.
Q_DECLARE_METATYPE(OrderEntityInfo)
