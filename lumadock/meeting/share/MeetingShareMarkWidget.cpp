/*
 * Builds the annotation palette at fixed geometry: four tool buttons and four colour buttons, each
 * paired with a marker label, then the erase buttons laid out by placeEraseButtons. showOnly keeps
 * one marker visible in each group. QMetaObject::connectSlotsByName wires each on_<name>_clicked
 * slot to the child with that object name, so the names given in setupUi must match the slot
 * names. Each tool or colour slot moves its marker and then emits its signal.
 */
#include "MeetingShareMarkWidget.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

// The erase buttons' first row, and the distance from one row to the next.
constexpr int kEraseTop = 190;
constexpr int kEraseRowHeight = 40;

QFrame* addFrame(QWidget* parent, const char* objectName, const QRect& geometry)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(objectName));
    frame->setGeometry(geometry);
    return frame;
}

} // namespace

MeetingShareMarkWidget::MeetingShareMarkWidget(QWidget* parent)
    : QWidget(parent)
{
    // The order matters: setupUi fills the marker lists that reset uses and creates the named
    // children that connectSlotsByName looks for.
    setupUi();
    reset();
    QMetaObject::connectSlotsByName(this);
}

QPushButton* MeetingShareMarkWidget::addButton(QWidget* parent, const char* objectName,
                                               const QRect& geometry, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(objectName));
    button->setGeometry(geometry);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QLabel* MeetingShareMarkWidget::addMarker(QWidget* parent, const char* objectName,
                                          const QRect& geometry)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(objectName));
    label->setGeometry(geometry);
    return label;
}

void MeetingShareMarkWidget::setupUi()
{
    setObjectName(QStringLiteral("MeetingShareMarkWidget"));
    setWindowTitle(QStringLiteral("Form"));
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    resize(242, 404);

    // Tools and colours, each with its marker under it, over their dark frames. The
    // frames' look would cover the buttons' own looks, so the buttons are not theirs.
    addFrame(this, "frame", QRect(0, 0, 242, 90));
    const char* const toolButtons[] = {"MouseBtn", "arrowBtn", "rectangleBtn", "textBtn"};
    const char* const toolMarkers[] = {"mouseLabel", "arrowLabel", "rectLabel", "textLabel"};
    for (int i = 0; i < 4; ++i) {
        // Buttons sit 55 apart starting at x 21 (21, 76, 131, 186). Each marker starts 8 in, so
        // its width of 24 is centred under the 40-wide button.
        const int x = 21 + 55 * i;
        addButton(this, toolButtons[i], QRect(x, 20, 40, 40));
        m_toolMarkers << addMarker(this, toolMarkers[i], QRect(x + 8, 64, 24, 2));
    }
    addFrame(this, "line", QRect(10, 95, 222, 1))->setFrameShape(QFrame::HLine);

    addFrame(this, "frame_2", QRect(0, 100, 242, 70));
    const char* const colourButtons[] = {"redPBtn", "bluePBtn", "yellowBtn", "peachPBtn"};
    const char* const colourMarkers[] = {"redLabel", "blueLabel", "yellowLabel", "peachLabel"};
    for (int i = 0; i < 4; ++i) {
        // Colour buttons are 24 wide like their markers, so each button and its marker share an x,
        // starting at 29 in steps of 55.
        const int x = 29 + 55 * i;
        addButton(this, colourButtons[i], QRect(x, 118, 24, 24));
        m_colorMarkers << addMarker(this, colourMarkers[i], QRect(x, 148, 24, 2));
    }
    addFrame(this, "line_2", QRect(10, 175, 222, 1))->setFrameShape(QFrame::HLine);

    // Erasing: placed by setMode, as many as the mode offers.
    m_rubber = addButton(this, "rubberPBtn", QRect(), tr("橡皮"));
    m_eraserMy = addButton(this, "eraserMyPBtn", QRect(), tr("撤销"));
    m_eraserAll = addButton(this, "eraserallPbtn", QRect(), tr("全部清除"));
    m_eraserOther = addButton(this, "eraserOtherPBtn", QRect(), tr("清除别人画的"));
    m_eraseEnd = addFrame(this, "line_3", QRect());
    m_eraseEnd->setFrameShape(QFrame::HLine);
    // The constructor never calls setMode, so all four erase buttons are offered until a mode is
    // set.
    placeEraseButtons({m_rubber, m_eraserMy, m_eraserAll, m_eraserOther});

    // Buttons that do nothing; they are kept out of sight.
    for (QPushButton* idle : {addButton(this, "eraserBtn", QRect(16, 285, 100, 30), tr("橡皮擦")),
                              addButton(this, "closeBtn", QRect(126, 285, 100, 30), tr("关闭")),
                              addButton(this, "paletteBtn", QRect(16, 325, 100, 30)),
                              addButton(this, "removePBtn", QRect(126, 325, 100, 30))})
        idle->hide();
}

void MeetingShareMarkWidget::showOnly(const QList<QLabel*>& group, int index)
{
    // An index outside the group, such as -1, hides every marker in it.
    for (int i = 0; i < group.size(); ++i)
        group.at(i)->setVisible(i == index);
}

void MeetingShareMarkWidget::reset()
{
    setColorMarker(0);
    setToolMarker(0);
}

void MeetingShareMarkWidget::setToolMarker(int tool)
{
    showOnly(m_toolMarkers, tool);
}

void MeetingShareMarkWidget::setColorMarker(int color)
{
    if (color >= 0 && color < m_colorMarkers.size())
        showOnly(m_colorMarkers, color);
}

void MeetingShareMarkWidget::setMode(int mode)
{
    const bool projecting = mode == 1 || mode == 3;
    // Only the rubber and clear-others buttons are hidden here; placeEraseButtons shows undo and
    // clear all in either case.
    m_rubber->setVisible(projecting);
    m_eraserOther->setVisible(projecting);
    if (projecting)
        placeEraseButtons({m_rubber, m_eraserMy, m_eraserAll, m_eraserOther});
    else
        placeEraseButtons({m_eraserMy, m_eraserAll});
}

// The offered erase buttons fill rows of two from the left, the separator under the last.
void MeetingShareMarkWidget::placeEraseButtons(const QList<QPushButton*>& offered)
{
    // This starting value puts the separator at y 235 when no button is offered.
    int top = kEraseTop;
    for (int i = 0; i < offered.size(); ++i) {
        // Example with four buttons: rubber at (16,190), undo at (126,190), clear all at (16,230),
        // clear others at (126,230), and the separator at y 275. With two buttons, undo and clear
        // all share the row at 190 and the separator goes to 235.
        top = kEraseTop + (i / 2) * kEraseRowHeight;
        offered.at(i)->setGeometry(i % 2 == 0 ? 16 : 126, top, 100, 30);
        offered.at(i)->show();
    }
    m_eraseEnd->setGeometry(10, top + 30 + 15, 222, 1);
}

// The marker index follows the order of the tool arrays in setupUi.
void MeetingShareMarkWidget::on_MouseBtn_clicked()
{
    setToolMarker(0);
    emit signal_MouseBtn_clicked();
}

void MeetingShareMarkWidget::on_arrowBtn_clicked()
{
    setToolMarker(1);
    emit signal_arrowBtn_clicked();
}

void MeetingShareMarkWidget::on_rectangleBtn_clicked()
{
    setToolMarker(2);
    emit signal_rectangleBtn_clicked();
}

void MeetingShareMarkWidget::on_textBtn_clicked()
{
    setToolMarker(3);
    emit signal_textBtn_clicked();
}

void MeetingShareMarkWidget::on_redPBtn_clicked()
{
    setColorMarker(0);
    emit signal_redPBtn_clicked();
}

void MeetingShareMarkWidget::on_bluePBtn_clicked()
{
    setColorMarker(1);
    emit signal_bluePBtn_clicked();
}

void MeetingShareMarkWidget::on_yellowBtn_clicked()
{
    setColorMarker(2);
    emit signal_yellowBtn_clicked();
}

void MeetingShareMarkWidget::on_peachPBtn_clicked()
{
    setColorMarker(3);
    emit signal_peachPBtn_clicked();
}

// Erase buttons have no marker, so their slots only emit.
void MeetingShareMarkWidget::on_rubberPBtn_clicked()
{
    emit signal_rubberPBtn_clicked();
}

void MeetingShareMarkWidget::on_eraserallPbtn_clicked()
{
    emit signal_eraserallPbtn_clicked();
}

void MeetingShareMarkWidget::on_eraserMyPBtn_clicked()
{
    emit signal_eraserMyPBtn_clicked();
}

void MeetingShareMarkWidget::on_eraserOtherPBtn_clicked()
{
    emit signal_eraserOtherPBtn_clicked();
}
