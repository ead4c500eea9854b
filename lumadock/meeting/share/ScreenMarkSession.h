#pragma once

#include "app/DovServices.h"

#include "VokPaasMarkInfo.h"

#include <QBrush>
#include <QList>
#include <QObject>
#include <QPen>

#include <functional>

class QGraphicsItem;

namespace Vok {
class VokGraphicsMark;
}

// The marks on a shared screen, on the annotation canvas that covers the desktop (a
// window of its own, owned here): the tool and colour the palette chose, each finished
// stroke sent to the meeting as a mark record, erasing, and the records the other
// terminals send drawn as items. One counter numbers the marks of both tables: those
// drawn here while projecting and those received.
class ScreenMarkSession : public QObject
{
    Q_OBJECT

public:
    // Where this terminal's mark operations go: the meeting SDK's addScreenLabel.
    using MarkSender = std::function<void(int termId, const VokPaas::VokPaasMarkInfo& mark)>;

    // What the palette chose. Mode 0 none, 1 line, 2 rectangle, 3 text, 4 arrow, and the
    // canvas item type of that tool, -1 when none.
    struct Tool
    {
        int mode = 0;
        int itemType = -1;
        QPen pen{Qt::red, 2, Qt::SolidLine};
        QBrush brush;
    };

    explicit ScreenMarkSession(const DovServices& services, QObject* parent = nullptr);
    ~ScreenMarkSession() override;

    Vok::VokGraphicsMark* canvas() const;
    const Tool& tool() const;
    // A tool is chosen (the mode is not 0), also while the canvas is closed.
    bool toolChosen() const;
    // An empty sender sends to the meeting SDK again.
    void setMarkSender(MarkSender sender);

    // Tool 1 line, 2 rectangle, 3 text, 4 arrow; another value keeps the tool. Either way
    // a chosen tool draws on with the pen.
    void chooseTool(int tool);
    // Colour 1 red, 2 blue, 3 green, 4 yellow, 5 pink, drawn solid; another value keeps
    // the pen.
    void chooseColor(int color);
    // No tool: the canvas lets the pointer through again; the marks stay.
    void stopMarking();
    // The overlay steps away from the canvas: the mark in progress goes, the canvas
    // closes and draws nothing more; the mode stays as it was.
    void leaveCanvas();
    // No tool: the pointer erases the mark it presses on.
    void takeRubber();
    // Code 1 the last own mark, 2 all marks, 3 the other terminals' marks, 4 the rubber;
    // what goes and what is sent depend on whether this terminal projects.
    void erase(int code, bool projecting);
    // Operation 1 an item was drawn, 2 undo, 3 clear all, 4 an item was erased, 5 clear
    // the other terminals' marks.
    void send(int operation, QGraphicsItem* item);
    void receive(const VokPaas::VokPaasMarkInfo& mark);
    // Drops the oldest stroke this terminal sent while watching; received marks stay.
    void dropSentStroke();
    // A new projector's screen starts without marks, numbered from 0.
    void clearForNewScreen();
    // The overlay went: the marks but the one being drawn go with it, the pen is red again
    // and no mode is chosen.
    void putAway();
    // Adds item to the canvas, which takes it; an arrow (polygon) gets its outline from
    // the two points first.
    void addItem(const QPoint& leftUp, const QPoint& rightDown, QGraphicsItem* item);

signals:
    // The canvas came up over the desktop: the overlay's controls belong above it.
    void signal_canvasRaised();

private:
    void applyPenAndDraw();
    // Every mark leaves the canvas, the numbers with them.
    void dropAllMarks();

    DovServices m_services;
    Vok::VokGraphicsMark* m_canvas = nullptr;
    MarkSender m_markSender;
    Tool m_tool;
    // Numbers only: the canvas deletes its items itself.
    int m_markCounter = 0;
    QList<int> m_localMarks;
    QList<int> m_receivedMarks;
};
