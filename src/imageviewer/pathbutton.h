#pragma once

#include <QPushButton>
#include <QSize>
#include <QString>

class QPaintEvent;

// A push button that shows a display path, which may be far longer than the room there is
// (names from the server, a hand-edited setting). Its size hint is that of a short text, so
// the path never widens the window; the path is drawn elided in the middle to the button's
// width, exactly as it stands (an "&" is no mnemonic), and the whole of it is the tooltip.
class PathButton : public QPushButton
{
    Q_OBJECT
public:
    explicit PathButton(QWidget *parent = nullptr);

    // Hides QPushButton::setText: the text is the whole path, also in the tooltip.
    void setText(const QString &text);
    // The text as drawn in the present width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int textRoom() const;
};
