#include "pathbutton.h"

#include "literaltooltip.h"

#include <QKeySequence>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

// The text whose room a path button asks for, whatever it shows.
const QString ShortText = QStringLiteral("XXXX");

} // namespace

PathButton::PathButton(QWidget *parent)
    : QPushButton(parent)
{
}

void PathButton::setText(const QString &text)
{
    QPushButton::setText(text);
    // A path is no label with a mnemonic: no "&" in it becomes a shortcut.
    setShortcut(QKeySequence());
    setToolTip(text.isEmpty() ? QString() : LiteralToolTip::from(text));
    update();
}

int PathButton::textRoom() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).width();
}

QString PathButton::shownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, qMax(0, textRoom()));
}

QSize PathButton::sizeHint() const
{
    QSize hint = QPushButton::sizeHint();
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text = ShortText;
    const QSize contents = fontMetrics().size(Qt::TextShowMnemonic, ShortText);
    hint.setWidth(qMin(hint.width(), style()->sizeFromContents(QStyle::CT_PushButton, &option, contents, this).width()));
    return hint;
}

QSize PathButton::minimumSizeHint() const
{
    return sizeHint();
}

void PathButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Doubled, an "&" is drawn as it stands.
    option.text = shownText().replace(QLatin1Char('&'), QStringLiteral("&&"));
    painter.drawControl(QStyle::CE_PushButton, option);
}
