/*
 * Sets up the shared title-bar base in one of two looks and one of three widths, chosen by integer
 * kinds. The constructor fixes margins, icon geometry and the two buttons once. setBarStyle then
 * applies the width and the look, in that order. setBarLook sets the bar height, background, icon,
 * title and button style sheets from resource pictures. Kinds without a case leave the current
 * width or look unchanged.
 */
#include "DovTopBarWidget.h"

#include "VokResourcePixmap.h"

#include <QIcon>

namespace {

// Style of a title-bar button drawn from two pictures, named by the button's object name.
QString buttonStyle(const QString& objectName, const QString& normal, const QString& hover)
{
    // Example: for toolBtnClose with pictures n and h, this gives a normal rule using border-image
    // n and a :hover rule using h; %1 appears twice and both are filled. The selector matches only
    // a QToolButton with exactly that object name.
    return QStringLiteral("QToolButton#%1{border-image:url(%2);}\n"
                          "QToolButton#%1:hover{border-image:url(%3);}")
        .arg(objectName, normal, hover);
}

const VokTopBarWidget::eButtonFlags kMinimiseAndClose = VokTopBarWidget::MinimizeButton
                                                        | VokTopBarWidget::CloseButton;

} // namespace

DovTopBarWidget::DovTopBarWidget(QWidget* parent, int widthKind, int lookKind)
    : VokTopBarWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setBarStyle(widthKind, lookKind);
    setToolBarSpace(0);
    setToolBarrightMargin(10);
    setTitleTopMargin(6);
    setTitleLeftMargin(12);
    setIconTopMargin(6);
    setIconWidth(26);
    setIconLeftMargin(20);
    // Clears both button icons, so the pictures come only from each look's style sheets.
    setButtonIcon(kMinimiseAndClose, QIcon());
    setButtonFlags(kMinimiseAndClose);
}

void DovTopBarWidget::setBarStyle(int widthKind, int lookKind)
{
    setBarWidth(widthKind);
    setBarLook(lookKind);
}

void DovTopBarWidget::setBarWidth(int widthKind)
{
    switch (widthKind) {
    case 0:
        setFixedWidth(1000);
        break;
    case 1:
        setFixedWidth(580);
        break;
    case 2:
        setFixedWidth(340);
        break;
    default:
        break;
    }
}

void DovTopBarWidget::setBarLook(int lookKind)
{
    const QString closeButton = QStringLiteral("toolBtnClose");
    switch (lookKind) {
    case 0:
        setFixedHeight(48);
        setBackgroundPixmap(
            VokResourcePixmap::load(QStringLiteral(":/image/image/general_top_bg48.png")));
        setIcon(VokResourcePixmap::load(QStringLiteral(":/image/image/logo.png")));
        setButtonFixedSize(kMinimiseAndClose, QSize(36, 36));
        setTitle(tr("Lumadock"));
        setBtnStyleSheet(CloseButton,
                         buttonStyle(closeButton,
                                     QStringLiteral(":/image/image/general_close_normal.png"),
                                     QStringLiteral(":/image/image/general_close_hover.png")));
        setBtnStyleSheet(MinimizeButton,
                         buttonStyle(QStringLiteral("toolBtnMinimine"),
                                     QStringLiteral(":/image/image/general_minimize_normal.png"),
                                     QStringLiteral(":/image/image/general_minimize_hover.png")));
        break;
    case 1:
        setFixedHeight(26);
        setBackgroundPixmap(
            VokResourcePixmap::load(QStringLiteral(":/image/image/general_top_bg26.png")));
        setIcon(QPixmap());
        setButtonFixedSize(kMinimiseAndClose, QSize(34, 20));
        setTitle(QString());
        // Only the close button gets a style in this look; the minimise button keeps whatever
        // style it already had.
        setBtnStyleSheet(CloseButton,
                         buttonStyle(closeButton,
                                     QStringLiteral(":/image/image/pop_close_normal.png"),
                                     QStringLiteral(":/image/image/pop_close_hover.png")));
        break;
    default:
        break;
    }
}
