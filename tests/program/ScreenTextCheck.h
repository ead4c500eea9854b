#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

class QWidget;

// Reads what the shown windows put in front of a user: the texts of labels, buttons, check
// boxes, menu entries, tool tips, placeholders, the read-only text of text boxes and the
// titles of top-level windows. It reports every text wider than the part of its widget that
// shows it, measured with the widget's own font (the one its style sheets give it), every
// text cut off by the widgets around it or by its window, and every text that runs into
// another. In the Chinese interface it also reports every text that is a key or a class
// name, English words outside the designed error texts, or a placeholder nobody filled.
// On an X server it also reads the texts where a monitor shows them (Xvfb's framebuffer).
class ScreenTextCheck
{
public:
    enum Language { Chinese, English };

    enum Monitor { ReadTheMonitor, LayoutOnly };

    // One line per fault: where, what, and the text; empty when every text reads well. On an
    // X server, the faults the monitor shows too, unless asked for the layout alone.
    static QStringList faultsOnScreen(Language language = Chinese,
                                      Monitor monitor = ReadTheMonitor);
    // The same for one widget and its shown children.
    static QStringList faultsIn(QWidget* window, Language language = Chinese);

    // What the monitor shows of a shown window's texts, read from the framebuffer of the X
    // server in DISPLAY once it shows them as the window paints them: each text in the part
    // of its room that its parents, the screen and the windows above leave on view, against
    // the ground its own widget gives it there. A text is cut when its ink touches an edge of
    // that part that its laid-out text runs past, or when it is laid out wider than that part
    // (or, wrapped, higher); it runs into another when ink lies where
    // their laid-out texts meet. Texts another window lies over are left to that window.
    static QStringList faultsOnMonitor(QWidget* window);
    // Whether the windows show on an X server, not offscreen.
    static bool onDesktop();

    // What is wrong with a text a user reads; empty when nothing is.
    static QString readingFault(const QString& text);
    // The texts the design gives in English, with the reason each may show.
    static const QList<QPair<QString, QString>>& englishByDesign();

private:
    // Where a widget draws a text of its own: the whole text as it lays it out, and the
    // part of the widget that shows it, both in the widget's coordinates.
    struct TextPlace
    {
        QWidget* widget;
        QString what;
        QString text;
        QRect drawn;
        QRect room;
        bool wraps;
    };

    // The texts of a window and its shown children, with the faults found on the way.
    static QList<TextPlace> placesIn(QWidget* window, Language language, QStringList& faults);

    static void checkWidget(QWidget* widget, Language language, QStringList& faults,
                            QList<TextPlace>& places);
    static void checkText(QWidget* widget, const QString& what, const QString& text,
                          QStringList& faults);
    static void checkWidth(QWidget* widget, const QString& what, const QString& text, int available,
                           QStringList& faults);
    // Texts that the widgets around them or their window cut off, and texts that run into
    // one another.
    static void checkPlaces(const QList<TextPlace>& places, QStringList& faults);
};
