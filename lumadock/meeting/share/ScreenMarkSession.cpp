/*
 * Keeps the annotation canvas and the mark bookkeeping for a shared screen. The palette's choices
 * arrive through chooseTool and chooseColor, which update the Tool and push its pen, brush and
 * item type to the canvas. Finished strokes and erase requests go out through send as mark records
 * via the replaceable sender, and records from other terminals come in through receive and become
 * items. One counter numbers both local and received marks: the number is kept in item data slot 0
 * with the group in slot 1, and the two lists hold the numbers so that undo and delete can find
 * the items again.
 */
#include "ScreenMarkSession.h"

#include "common/ProjectedScreen.h"
#include "share/ScreenMarkConverter.h"

#include "controller/DovControl.h"

#include "VokGraphicsMark.h"
#include "VokOverlayLayer.h"

#include <QGraphicsPolygonItem>
#include <QTimer>

namespace {

using Mark = VokPaas::VokPaasMarkInfo;

// How long a stroke drawn while watching stays on this canvas before dropSentStroke removes it.
constexpr int kSentStrokeMs = 2000;
// Item data of a stroke a viewer sent, which the canvas drops again after a while.
constexpr int kSentStroke = -1;

// Marks are drawn and sent in the projected screen's coordinates.
QSize desktopSize()
{
    // Sending and receiving both use this size: the full projected screen, not the canvas's inset
    // geometry.
    return ProjectedScreen::geometry().size();
}

// The pen colour of a palette colour code; false for an unknown code.
bool paletteColor(int code, QColor* color)
{
    // An unknown code leaves color untouched and returns false, so the caller keeps its pen.
    switch (code) {
    case 1:
        *color = Qt::red;
        return true;
    case 2:
        *color = Qt::blue;
        return true;
    case 3:
        *color = Qt::green;
        return true;
    case 4:
        *color = QColor(QStringLiteral("#f8ca14"));
        return true;
    case 5:
        *color = QColor(QStringLiteral("#ff00cc"));
        return true;
    default:
        return false;
    }
}

} // namespace

ScreenMarkSession::ScreenMarkSession(const DovServices& services, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_canvas(new Vok::VokGraphicsMark())
{
    // An empty sender installs the default that forwards to the control's addScreenLabel, so send
    // can call m_markSender without checking it.
    setMarkSender(nullptr);
    m_canvas->setObjectName(QStringLiteral("markCanvas"));
    m_canvas->view()->setObjectName(QStringLiteral("markView"));
    // Layers over the desktop, stacked by the share overlay.
    VokOverlayLayer::adopt(*m_canvas, VokOverlayLayer::Keyboard::Never);
    VokOverlayLayer::adopt(*m_canvas->view(), VokOverlayLayer::Keyboard::Never);
    // The canvas is inset 5 pixels on every side of the projected screen.
    m_canvas->setGeometry(ProjectedScreen::geometry().adjusted(5, 5, -5, -5));
    // The desktop names these windows in its window lists too.
    m_canvas->setWindowTitle(QStringLiteral("Lumadock"));
    m_canvas->view()->setWindowTitle(QStringLiteral("Lumadock"));
}

ScreenMarkSession::~ScreenMarkSession()
{
    // The canvas was created without a Qt parent, so it is deleted here by hand.
    delete m_canvas;
}

Vok::VokGraphicsMark* ScreenMarkSession::canvas() const
{
    return m_canvas;
}

const ScreenMarkSession::Tool& ScreenMarkSession::tool() const
{
    return m_tool;
}

bool ScreenMarkSession::toolChosen() const
{
    return m_tool.mode != 0;
}

void ScreenMarkSession::setMarkSender(MarkSender sender)
{
    if (sender)
        m_markSender = std::move(sender);
    else
        m_markSender = [control = m_services.control()](int termId, const Mark& mark) {
            control->addScreenLabel(termId, mark);
        };
}

void ScreenMarkSession::addItem(const QPoint& leftUp, const QPoint& rightDown, QGraphicsItem* item)
{
    if (!item)
        return;
    // Only polygon items, the arrows, are reshaped; other items keep the geometry they already
    // have.
    if (auto* polygon = qgraphicsitem_cast<QGraphicsPolygonItem*>(item))
        polygon->setPolygon(Vok::VokGraphicsMark::setPolygon(leftUp, rightDown));
    m_canvas->addItem(item);
}

void ScreenMarkSession::applyPenAndDraw()
{
    // With no tool (item type -1, as after stopMarking, leaveCanvas or takeRubber), nothing is
    // pushed to the canvas and it is not raised.
    if (m_tool.itemType < 0)
        return;
    m_canvas->setItemPen(m_tool.pen);
    m_canvas->setItemBrush(m_tool.brush);
    // While a stroke is already being drawn, the canvas only switches item type; otherwise drawing
    // starts afresh.
    if (m_canvas->isDrawing())
        m_canvas->setCurrentItemType(m_tool.itemType);
    else
        m_canvas->startDraw(true, m_tool.itemType);
    m_canvas->show();
    m_canvas->raseView();
    emit signal_canvasRaised();
}

void ScreenMarkSession::chooseTool(int tool)
{
    // The canvas item type of each tool: line, rectangle, text, arrow.
    static const int itemTypes[] = {Vok::VokGraphicsMark::LineType, Vok::VokGraphicsMark::RectType,
                                    8, Vok::VokGraphicsMark::ArrowType};
    // An out-of-range tool keeps the earlier mode and item type but still reapplies the pen, so
    // chooseTool(0) after stopMarking draws nothing.
    if (tool >= 1 && tool <= 4) {
        m_tool.mode = tool;
        m_tool.itemType = itemTypes[tool - 1];
    }
    applyPenAndDraw();
}

void ScreenMarkSession::chooseColor(int color)
{
    QColor chosen;
    // An unknown colour code leaves the pen as it was but still reapplies it.
    if (paletteColor(color, &chosen)) {
        m_tool.pen.setColor(chosen);
        m_tool.pen.setStyle(Qt::SolidLine);
    }
    applyPenAndDraw();
}

void ScreenMarkSession::stopMarking()
{
    // Mode 0 and item type -1 turn later chooseColor calls into no-ops on the canvas until a tool
    // is chosen again.
    m_tool.mode = 0;
    m_tool.itemType = -1;
    m_canvas->startDraw(false, 1);
    m_canvas->stopMark(true);
}

void ScreenMarkSession::leaveCanvas()
{
    // Unlike stopMarking, the mode stays, so toolChosen still reports the earlier choice.
    m_tool.itemType = -1;
    m_canvas->stopMark(false);
}

void ScreenMarkSession::takeRubber()
{
    m_tool.mode = 0;
    m_tool.itemType = -1;
    m_canvas->rubberItems(true);
}

void ScreenMarkSession::erase(int code, bool projecting)
{
    switch (code) {
    case 1:
        // A watcher only asks the meeting to undo (operation 2); the projector removes its newest
        // local mark by number and sends nothing.
        if (!projecting) {
            send(2, nullptr);
        } else if (!m_localMarks.isEmpty()) {
            m_canvas->removeOneItemByGroup(Vok::VokGraphicsMark::OwnGroup, m_localMarks.last());
            m_localMarks.removeLast();
        }
        break;
    case 2:
        // The projector also empties its own lists and canvas; a clear (operation 3) is sent
        // either way.
        if (projecting) {
            dropAllMarks();
        }
        send(3, nullptr);
        break;
    case 3:
        // Only the projector drops the other terminals' marks, then tells the meeting with
        // operation 5.
        if (projecting) {
            m_receivedMarks.clear();
            m_canvas->removeItemByGroup(Vok::VokGraphicsMark::ReceivedGroup);
            send(5, nullptr);
        }
        break;
    case 4:
        if (projecting) {
            m_canvas->rubberItems(true);
            emit signal_canvasRaised();
        }
        break;
    default:
        break;
    }
}

void ScreenMarkSession::send(int operation, QGraphicsItem* item)
{
    // Whether this terminal projects is decided at sending time by comparing its id with the
    // projector's id.
    const DovMeetingState* state = m_services.control()->meetingState();
    const int own = state->ownId();
    const bool projector = own == state->projectorId();
    Mark mark;
    if (item)
        mark = ScreenMarkConverter::fromItem(*item, desktopSize());
    // The number is reset to 0 for every operation; only a delete (4) fills it in.
    mark.setMarkNum(0);
    switch (operation) {
    case 1:
        if (!item)
            return;
        mark.setOperateType(Mark::eOperateType_Add);
        mark.setLabeltermId(own);
        // The projector numbers its stroke with the shared counter, files it for later undo, sends
        // it and only then advances the counter: after receiving marks 0 and 1, its next stroke is
        // number 2.
        if (projector) {
            item->setData(0, m_markCounter);
            item->setData(1, int(Vok::VokGraphicsMark::OwnGroup));
            m_localMarks.append(m_markCounter);
            m_markSender(own, mark);
            ++m_markCounter;
            return;
        }
        // A watcher sends only while the meeting is projecting, but the stroke leaves its own
        // canvas in either case.
        if (m_services.control()->meetingState()->projectingState()
            == VokPaas::eProjectingState_Projecting)
            m_markSender(own, mark);
        // The stroke leaves this canvas again after a while.
        item->setData(0, kSentStroke);
        item->setData(1, int(Vok::VokGraphicsMark::OwnGroup));
        QTimer::singleShot(kSentStrokeMs, this, &ScreenMarkSession::dropSentStroke);
        return;
    case 2:
    case 3:
        mark.setOperateType(operation == 2 ? Mark::eOperateType_Undo : Mark::eOperateType_Clear);
        mark.setLabeltermId(own);
        m_markSender(own, mark);
        return;
    case 4: {
        if (!item)
            return;
        // The erased item's number is read back from data slot 0 and then dropped from whichever
        // list holds it, the local one first.
        const int number = item->data(0).toInt();
        mark.setOperateType(Mark::eOperateType_Delete);
        mark.setMarkNum(number);
        m_markSender(own, mark);
        if (m_localMarks.contains(number))
            m_localMarks.removeOne(number);
        else
            m_receivedMarks.removeOne(number);
        return;
    }
    case 5:
        mark.setOperateType(Mark::eOperateType_KeepTerminal);
        m_markSender(own, mark);
        return;
    default:
        return;
    }
}

void ScreenMarkSession::dropSentStroke()
{
    // Projector strokes carry numbers from 0 upward, so only watcher strokes carry -1.
    m_canvas->removeOneItemByGroup(Vok::VokGraphicsMark::OwnGroup, kSentStroke);
}

void ScreenMarkSession::receive(const VokPaas::VokPaasMarkInfo& mark)
{
    switch (mark.operateType()) {
    case Mark::eOperateType_Add:
        // A record of another shape gives no item and takes no number.
        if (QGraphicsItem* item = ScreenMarkConverter::toItem(mark, desktopSize())) {
            item->setData(0, m_markCounter);
            item->setData(1, int(Vok::VokGraphicsMark::ReceivedGroup));
            m_receivedMarks.append(m_markCounter);
            ++m_markCounter;
            m_canvas->addItem(item);
        }
        break;
    case Mark::eOperateType_Undo:
        // Undo is honoured only for the newest received mark; a record whose number differs from
        // the last received number is ignored.
        if (!m_receivedMarks.isEmpty() && mark.markNum() == m_receivedMarks.last()) {
            m_receivedMarks.removeLast();
            m_canvas->removeOneItemByGroup(Vok::VokGraphicsMark::ReceivedGroup, mark.markNum());
        }
        break;
    case Mark::eOperateType_Clear:
        // A clear from any terminal drops every mark, local ones included.
        dropAllMarks();
        break;
    default:
        break;
    }
}

void ScreenMarkSession::clearForNewScreen()
{
    // With the counter reset, the first mark on the new screen is number 0 again.
    m_markCounter = 0;
    dropAllMarks();
}

void ScreenMarkSession::dropAllMarks()
{
    m_localMarks.clear();
    m_receivedMarks.clear();
    m_canvas->clearExclusiveCurItem();
}

void ScreenMarkSession::putAway()
{
    m_canvas->removeItemByGroup(Vok::VokGraphicsMark::AllButCurrent);
    // The marks' window stays up on its own once marks came while the drawing surface was
    // hidden; it covers the whole desktop, so it goes with the overlay.
    m_canvas->view()->hide();
    // Pen, brush and mode go back to the Tool defaults, but the item type is left as it was.
    m_tool.pen = QPen(Qt::red, 2, Qt::SolidLine);
    m_tool.brush = QBrush();
    m_tool.mode = 0;
}
