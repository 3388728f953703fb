/*
 * Shows a fixed-size dialog of eighteen check boxes whose states live in Settings and are reached
 * through a table of getter and setter pointers that is indexed like the boxes. The level and
 * period set before exec decide which boxes are hidden. Ok writes every box back, and Cancel
 * reloads the stored states.
 */
#include "selecttablecolumnwidget.h"

#include "settings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QVBoxLayout>

namespace {

using Getter = bool (Settings::*)() const;
using Setter = void (Settings::*)(bool);

// The getter and setter of one box's Settings flag, called through a Settings pointer with ->*.
struct BoxKey
{
    Getter get;
    Setter set;
};

// Settings of the boxes 1 to 18 (table columns 2 to 19).
const BoxKey kKeys[] = {
    {&Settings::inputColumnCheck, &Settings::setInputColumnCheck},
    {&Settings::outputColumnCheck, &Settings::setOutputColumnCheck},
    {&Settings::avgColumnCheck, &Settings::setAvgColumnCheck},
    {&Settings::inputChangeColumnCheck, &Settings::setInputChangeColumnCheck},
    {&Settings::outputChangeColumnCheck, &Settings::setOutputChangeColumnCheck},
    {&Settings::avgChangeColumnCheck, &Settings::setAvgChangeColumnCheck},
    {&Settings::cashColumnCheck, &Settings::setCashColumnCheck},
    {&Settings::sumCheckColumnCheck, &Settings::setSumCheckColumnCheck},
    {&Settings::avgCheckColumnCheck, &Settings::setAvgCheckColumnCheck},
    {&Settings::percentBuyersColumnCheck, &Settings::setPercentBuyersColumnCheck},
    {&Settings::ssfColumnCheck, &Settings::setSsfColumnCheck},
    {&Settings::veColumnCheck, &Settings::setVeColumnCheck},
    {&Settings::beColumnCheck, &Settings::setBeColumnCheck},
    {&Settings::marketingColumnCheck, &Settings::setMarketingColumnCheck},
    {&Settings::mVisitorsColumnCheck, &Settings::setMVisitorsColumnCheck},
    {&Settings::mBuyersColumnCheck, &Settings::setMBuyersColumnCheck},
    {&Settings::effectMarketingColumnCheck, &Settings::setEffectMarketingColumnCheck},
    {&Settings::commentColumnCheck, &Settings::setCommentColumnCheck},
};

} // namespace

SelectTableColumnWidget::SelectTableColumnWidget(QWidget *parent)
    : QDialog(parent)
{
    setModal(true);
    setWindowTitle(tr("Параметры"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    // The texts must keep the order and count of kKeys, because loadStates and accept index both
    // by the same position.
    const QStringList texts{tr("Вход"), tr("Выход"), tr("Среднее"), tr("Вх. изм."),
                            tr("Вых. изм"), tr("Ср. изм."), tr("Выручка"), tr("Сумма чеков"),
                            tr("Средний чек"), tr("Покупатели"), tr("SSF"), tr("V/E"),
                            tr("B/E"), tr("Маркетинг"), tr("М/V"), tr("M/B"),
                            tr("Эффек. Маркетинга"), tr("Комментарий")};
    auto *group = new QGroupBox(tr("Столбцы:"));
    auto *groupLayout = new QVBoxLayout(group);
    for (const QString &text : texts) {
        auto *box = new QCheckBox(text);
        m_boxes << box;
        groupLayout->addWidget(box);
    }

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &SelectTableColumnWidget::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SelectTableColumnWidget::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addSpacing(5);
    layout->addWidget(buttons);
    // A fixed size lets the dialog shrink when prepare hides boxes.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    loadStates();
}

void SelectTableColumnWidget::loadStates()
{
    const Settings *settings = Settings::instance();
    for (int i = 0; i < m_boxes.size(); ++i)
        m_boxes.at(i)->setChecked((settings->*kKeys[i].get)());
}

// Box numbers count from 1 and include both ends, so boxes 7 to 10 are m_boxes[6] to m_boxes[9].
void SelectTableColumnWidget::setBoxesVisible(int first, int last, bool visible)
{
    for (int box = first; box <= last; ++box)
        m_boxes.at(box - 1)->setVisible(visible);
}

void SelectTableColumnWidget::prepare(DataBaseConnector::EntityType type,
                                      DataBaseConnector::DateFormat format)
{
    // Boxes 1 to 6 are never hidden here. For an object or device only the comment box may stay,
    // and the ten-minute and hour rule below can still hide it.
    if (type == DataBaseConnector::Object || type == DataBaseConnector::Device) {
        setBoxesVisible(7, 17, false);
        // Subobjects keep comments of their own; sensors have none.
        setBoxesVisible(18, 18, type == DataBaseConnector::Object);
    } else {
        setBoxesVisible(7, 18, true);
        if (format == DataBaseConnector::Day) {
            // At day level, boxes 7 to 13 depend on the cash entry mode, and mode 1 hides them.
            setBoxesVisible(7, 13, Settings::instance()->modeEnter() != 1);
            setBoxesVisible(14, 17, false);
            return;
        }
    }
    // For example, an organization at hour level keeps only boxes 1 to 6 and 11 visible, while
    // month and year leave 7 to 18 as set above.
    if (format == DataBaseConnector::TenMinutes || format == DataBaseConnector::Hour) {
        setBoxesVisible(7, 10, false);
        setBoxesVisible(12, 18, false);
    }
}

int SelectTableColumnWidget::exec()
{
    prepare(m_entityType, m_dateFormat);
    return QDialog::exec();
}

void SelectTableColumnWidget::accept()
{
    Settings *settings = Settings::instance();
    // Hidden boxes are written as well. The user cannot toggle them, and the last accept or reject
    // left them at their stored values, so those values stay.
    for (int i = 0; i < m_boxes.size(); ++i)
        (settings->*kKeys[i].set)(m_boxes.at(i)->isChecked());
    QDialog::accept();
}

void SelectTableColumnWidget::reject()
{
    // Reloading drops unsaved ticks, so the next exec shows the stored states.
    loadStates();
    QDialog::reject();
}
